#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/core/RaceVocabulary.h"
#include "game/scene/HeadlessRace.h"
#include "game/scene/RaceHud.h"

namespace engine {
class AudioSource;
class PreferenceStore;
}  // namespace engine

namespace game {

class RaceManager;
class RaceStage;

/// The scripted player of sprintline-race: the first press 10 frames after the gun, then
/// the legs in turn, 6 frames each.
ScriptedLegs scriptedPlayer(int framesSinceGun);

/// How the one playable race is set up.
struct PlayableRaceSettings {
    /// The bots beside the player: the full field of eight lanes.
    static constexpr int BOTS = 7;

    RaceEvent raceEvent = RaceVocabulary::RACE_EVENT_100M;
    int bots = BOTS;
    /// Seeds the bots' stats and the lane draw.
    std::int32_t seed = 1;
    /// The clock's seconds field at every lane draw.
    int clockSecond = 0;
    /// Opponent-difficulty setting, 0 to 1.
    float opponentDifficulty = 0.5f;
    std::string playerName = "Player";
    /// The user's records and first-time keys; owned by the caller, who keeps it alive for
    /// the race's lifetime. Null uses a fresh in-memory store.
    engine::PreferenceStore* store = nullptr;
    /// A scripted player: its legs for each frame, counted from the gun (negative before it),
    /// pressed through the leg buttons. Unset: the person at the keyboard or screen plays.
    std::function<ScriptedLegs(int framesSinceGun)> script;
};

/// One playable race loop, headless: the straight, the race manager, the player's racer and
/// the bots, the countdown, the HUD and the two leg buttons bound to Controls. Keys are read
/// from `input()` each frame (see RaceKeys); R restarts, Escape asks to quit, the event
/// buttons and digit keys 1 to 6 choose the event and restart.
class PlayableRace {
  public:
    enum class Phase { Countdown, Racing, Results };

    explicit PlayableRace(const PlayableRaceSettings& settings);
    ~PlayableRace();
    PlayableRace(const PlayableRace&) = delete;
    PlayableRace& operator=(const PlayableRace&) = delete;

    engine::Scene& scene() { return *scene_; }
    const engine::Scene& scene() const { return *scene_; }
    /// Fed by the app (or a test) between frames; read at the start of each frame.
    engine::Input& input() { return input_; }
    RaceManager& raceManager() { return *rm_; }
    const RaceManager& raceManager() const { return *rm_; }
    const RaceHud& hud() const { return hud_; }
    /// The source of the race's one-shot sounds (RaceSounds); the mixer takes its queue.
    engine::AudioSource& effects() { return *effects_; }

    /// Advances one frame of `seconds` (measured; the scene caps it).
    void runFrame(double seconds);
    /// Builds the field anew for the current event and starts its countdown.
    void restart();
    /// Switches to `raceEvent` and restarts.
    void chooseEvent(RaceEvent raceEvent);
    RaceEvent currentEvent() const;
    Phase phase() const;
    /// Escape was pressed: the shell should close.
    bool quitRequested() const;
    /// False starts since the last restart.
    int falseStarts() const;
    /// What the camera follows (the race manager moves it to the stand-in at the player's
    /// finish): the player's racer, or the stand-in once it has finished.
    const engine::GameObject* cameraTarget() const;

  private:
    engine::Input input_;
    std::unique_ptr<engine::PreferenceStore> ownStore_;
    std::unique_ptr<engine::Scene> scene_;
    RaceManager* rm_ = nullptr;
    RaceStage* stage_ = nullptr;
    engine::AudioSource* effects_ = nullptr;
    RaceHud hud_;
};

}  // namespace game
