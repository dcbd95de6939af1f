#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/ProfanityCensor.h"
#include "game/flow/CreationHooks.h"
#include "game/flow/FlowServices.h"
#include "game/flow/MusicControl.h"
#include "game/flow/screens/Screens.h"
#include "game/race/RecordLookups.h"
#include "game/race/SetupHooks.h"
#include "game/scene/Stadium.h"

namespace game {

class CameraFocus;
class Controls;
class GameCamera;
class GameEnvironment;
class MenuNavigator;
class SettingsManager;
class TipsManager;
class CountdownController;
class GlobalController;
class HurdleManager;
class OfflineServices;
class RaceManager;
class ResultSheet;
class SetupManager;

struct RaceSessionSettings {
    /// Everything the game keeps: records, racers, settings. Must outlive the session.
    engine::PreferenceStore* store = nullptr;
    /// Dates records and seeds the lane draws. Must outlive the session.
    DeviceClock* clock = nullptr;
    /// Identity, score sending and other players' ghosts; null: the store's identity and
    /// no backend. Must outlive the session.
    FlowServices* services = nullptr;
    /// Seeds the shared generator once the session is built, so a session's draws follow
    /// from its seed and what is done in it; unset, a seed from the system's entropy.
    std::optional<std::int32_t> seed;
    /// Transitions raise and lower their cover over frames (a shell that shows the screens);
    /// off, they switch at once.
    bool coverTransitions = true;
    /// The first-time tips show before races (and the countdown waits for them); off for
    /// tools that run races with nobody to read them.
    bool showTips = true;
    /// Reads the packaged texts of the screens (the censor's word list, the credits); off
    /// for races nobody watches (a run raced again to verify it), which then read no file.
    bool readTexts = true;
};

/// The one builder of a race and of the game around it: one scene holding the stadium, the
/// race manager, the result sheet, the countdown, the race's input channel, the screens and
/// the main controller with its managers, all wired together. The main controller
/// implements the race's hooks (flow, screens, hurdle feedback), the setup manager its
/// setup choices; the clock and the services come from the settings. Sessions share
/// nothing: several can run in one process, each with its own controls.
class RaceSession {
  public:
    explicit RaceSession(const RaceSessionSettings& settings);
    ~RaceSession();
    RaceSession(const RaceSession&) = delete;
    RaceSession& operator=(const RaceSession&) = delete;

    engine::Scene& scene() { return *scene_; }
    const engine::Scene& scene() const { return *scene_; }
    /// Fed by the shell (or a test) between frames; read at the start of each frame.
    engine::Input& input() { return input_; }
    GlobalController& gc() { return *gc_; }
    const GlobalController& gc() const { return *gc_; }
    RaceManager& raceManager() { return *rm_; }
    const RaceManager& raceManager() const { return *rm_; }
    Controls& controls() { return *controls_; }
    CountdownController& countdown() { return *countdown_; }
    ResultSheet& resultSheet() { return *sheet_; }
    SetupManager& setup() { return *setup_; }
    const SetupManager& setup() const { return *setup_; }
    /// The race camera: a stand-in that only keeps its target and modes until a camera is
    /// installed.
    GameCamera& camera() { return *camera_; }
    const GameCamera& camera() const { return *camera_; }
    SettingsManager& settings() { return *settings_; }
    TipsManager& tips() { return *tips_; }
    MenuNavigator& navigator() { return *navigator_; }
    HurdleManager& hurdles() { return *hurdles_; }
    const HurdleManager& hurdles() const { return *hurdles_; }
    const ScreenSet& screens() const;
    const Stadium& stadium() const { return stadium_; }
    engine::PreferenceStore& store() { return store_; }
    /// The profanity censor of names shown to other players; null when its list is missing.
    const engine::ProfanityCensor* censor() const { return censor_ ? &*censor_ : nullptr; }

    /// Makes `sound` the player of every sound the race, the countdown, the results and the
    /// hurdles ask for; it must outlive the session.
    void installSound(SoundPlayer& sound);
    /// Makes `camera` the race camera of the race, the main controller and the setup screen;
    /// it must outlive the session. Before the game starts.
    void installCamera(GameCamera& camera);
    /// Makes `environment` the stadium's theme, shown from start-up on; it must outlive the
    /// session. Before the game starts.
    void installEnvironment(GameEnvironment& environment);
    /// Makes `creator` and `flags` the character creator screen and the flag chooser of the
    /// main controller, and `previewRacer` the creator's preview racer; all must outlive the
    /// session (they live in its scene). Before startGame.
    void installCharacterCreation(CharacterCreatorScreen& creator, FlagChooserWindow& flags,
                                  engine::GameObject& previewRacer);
    /// Makes `music` the music and volume setting that start-up and the settings drive; it
    /// must outlive the session.
    void installMusic(MusicControl& music);
    /// Makes `services` the identity, scores, ghosts and daily challenge of the game in place
    /// of those the session was built with; it must outlive the session. Before startGame.
    void installServices(FlowServices& services);
    /// Makes `lookups` the backend session and record lookups the result sheet's header
    /// waits on; it must outlive the session.
    void installRecordLookups(RecordLookups& lookups);
    /// Makes `clock` the date service and lane-draw clock of the race and the main
    /// controller; it must outlive the session.
    void installClock(DeviceClock& clock);

    /// The game's start-up: store upkeep, settings, then the setup screen or, on a first
    /// start, the name window.
    void startGame();
    /// Advances one frame of `seconds` (measured; the scene caps it).
    void runFrame(double seconds);
    /// The player asked to close the game.
    bool quitRequested() const;

  private:
    /// The managers of the interface: settings, tips, guidance windows, menus, preview.
    void buildInterfaceManagers(const RaceSessionSettings& settings);
    void bindButtons();
    void bindNavigation();

    engine::PreferenceStore& store_;
    engine::Input input_;
    std::unique_ptr<OfflineServices> offline_;
    std::optional<engine::ProfanityCensor> censor_;
    std::unique_ptr<engine::Scene> scene_;
    Stadium stadium_;
    GlobalController* gc_ = nullptr;
    RaceManager* rm_ = nullptr;
    Controls* controls_ = nullptr;
    CountdownController* countdown_ = nullptr;
    ResultSheet* sheet_ = nullptr;
    SetupManager* setup_ = nullptr;
    SettingsManager* settings_ = nullptr;
    TipsManager* tips_ = nullptr;
    MenuNavigator* navigator_ = nullptr;
    GameCamera* camera_ = nullptr;
    HurdleManager* hurdles_ = nullptr;
};

}  // namespace game
