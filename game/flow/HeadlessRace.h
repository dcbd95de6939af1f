#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RaceVocabulary.h"
#include "game/flow/FixedClock.h"
#include "game/flow/LegControls.h"

namespace game {

class RaceManager;

/// A race without a window, built exactly as a played one (a race session: race setup, the
/// countdown with its set phase and gun, the finish), run at the fixed headless frame time.
struct HeadlessRaceSettings {
    /// A run that has not finished after this many frames (90 s) is stopped.
    static constexpr int MAX_FRAMES = 60 * 90;
    /// False starts after which the run gives up rather than restart again.
    static constexpr int MAX_FALSE_STARTS = 3;

    RaceEvent raceEvent = RaceVocabulary::RACE_EVENT_100M;
    /// Bots in the field, 0 to 7.
    int bots = 3;
    /// Without a player the field is bots only.
    bool withPlayer = true;
    /// The bots' difficulty; unset, it comes from the player's record and the setting below
    /// (without a player, from no record: the event's floor).
    std::optional<float> botDifficulty;
    /// Seeds the bots' stats; the same settings give the same race bit for bit.
    std::int32_t seed = 1;
    /// The clock's seconds field at every lane draw.
    int clockSecond = 0;
    /// The lane of the field's first racer (the player, or the first bot), 1 to 8, whatever
    /// the draw; unset, the lanes are drawn.
    std::optional<int> firstLane;
    /// Frames the session runs before the race is set up (a game's menus before its race).
    int framesBefore = 0;
    /// Opponent-difficulty setting, 0 to 1.
    float opponentDifficulty = 0.5f;
    std::string playerName = "Player";
    /// Gives the player's new racer its body, stats and arm swing (the daily challenge's
    /// racer, say); unset, the default custom racer's.
    std::function<void(PlayerAttributes&)> playerRacer;
    /// The user's records and first-time keys (the race starts from its first-time flags);
    /// null uses a fresh in-memory store.
    engine::PreferenceStore* store = nullptr;
    /// The player's legs for a frame, counted from the gun (negative before it). Unset:
    /// the scripted player (scriptedPlayer).
    LegScript input;
    /// The player's hurdle drag (on the right button) for the distance its racer has run
    /// along its lane since the gun, in metres. Unset: never.
    std::function<bool(float metresRun)> hurdleInput;
    /// A bot drawn from a seed of its own, whatever the race: its name, flag, look, stats and
    /// arm swing come from `seed`, its strength from `difficulty`; `id`, when given, is its
    /// id. Raced after the random bots; the field holds at most 8 racers.
    struct SeededBot {
        std::int32_t seed = 0;
        float difficulty = 1.0f;
        std::string id;
    };
    std::vector<SeededBot> seededBots;
    /// Ghost texts (another race's finishers) to race as opponents, at most MAX_GHOSTS; each
    /// is untrusted: one that does not decode is skipped and its reason kept in the result.
    static constexpr int MAX_GHOSTS = 7;
    std::vector<std::string> ghostTexts;
    /// Called after every frame with the race (tests watch the racers through it).
    std::function<void(const RaceManager&)> onFrame;
    /// Draws what only shows (the racers' drawn pose, their name tags) as the app does; the
    /// results are the same either way.
    bool shown = false;
    /// Writes each finisher's ghost text into the result (a whole recorded run a finisher);
    /// off, every `ghostText` stays empty and the race costs less to sum up.
    bool encodeGhosts = true;
};

/// A hurdle script that drags from `before` metres ahead of each hurdle of `event` until
/// `after` metres past it; never in a flat event.
std::function<bool(float metresRun)> hurdleScript(RaceEvent event, float before, float after);

/// One racer's line of a finished headless race.
struct HeadlessRacerResult {
    std::string name;
    /// The racer's id (empty for the headless player).
    std::string id;
    /// "Player" or "Bot".
    std::string kind;
    int lane = 0;
    /// Finish time in seconds, or -1 for a racer that did not finish.
    float time = -1.0f;
    /// Energy left at the end, 0 to 100.
    float energy = 0.0f;
    /// Race time of the tick the racer crossed the line (ticks of 0.01 s), or -1. For a ghost
    /// `time` shows the recorded run; this is when it really crossed.
    float crossingTime = -1.0f;
    /// A finisher's ghost text for the race's event, its best there being this run; empty
    /// for a racer that did not finish, or when the settings leave ghosts out.
    std::string ghostText;
};

struct HeadlessRaceResult {
    /// The three parts of the result sheet as shown (rich text), header first.
    std::string sheet;
    /// The same with the tags stripped, for a terminal.
    std::string plainSheet;
    bool playerFinished = false;
    /// The player's finish time, or -1.
    float playerTime = -1.0f;
    int falseStarts = 0;
    /// Frames run, countdowns included.
    int frames = 0;
    /// Fixed steps the race ran from the gun, and how many racers each one drove.
    std::int64_t raceSteps = 0;
    int racerCount = 0;
    /// The player's clean clearances and touched hurdles (each touch counts once per box
    /// collider of the hurdle, as the flashes do).
    int hurdlesCleared = 0;
    int hurdleHits = 0;
    /// Every racer of the field in lane order.
    std::vector<HeadlessRacerResult> racers;
    /// Why each skipped ghost text was refused, in the order given.
    std::vector<std::string> refusedGhosts;
};

class FlashCounter;
class RaceSession;

/// One race as set out, in a race session of its own, advanced a frame at a time; several
/// can run side by side in one thread (each has its own input channel and store).
class HeadlessRace {
  public:
    /// Builds the session and the field and starts the countdown. `settings` must outlive
    /// the race.
    explicit HeadlessRace(const HeadlessRaceSettings& settings);
    ~HeadlessRace();
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    /// Plays the player's legs for this frame and runs it; false once every racer has
    /// finished, MAX_FRAMES have passed or the false starts ran out (nothing is run then).
    bool step();
    /// The race as it stands: the result sheet, the field in lane order; each finisher's
    /// ghost text takes this run as its best of the event.
    HeadlessRaceResult result();
    const RaceSession& session() const { return *session_; }

  private:
    const HeadlessRaceSettings& settings_;
    std::unique_ptr<engine::PreferenceStore> ownStore_;
    std::unique_ptr<FixedClock> clock_;
    std::unique_ptr<RaceSession> session_;
    std::unique_ptr<FlashCounter> flashes_;
    LegScript legs_;
    int frames_ = 0;
    int falseStarts_ = 0;
    bool falseStartSeen_ = false;
    int gunFrame_ = -1;
    std::int64_t stepsAtGun_ = 0;
    float metresRun_ = 0.0f;
    engine::Vec3 lastPlayerPosition_{0.0f};
    std::vector<std::string> refusedGhosts_;
};

/// Runs one race as set out, until every racer has finished or MAX_FRAMES have passed, and
/// returns its result sheet.
HeadlessRaceResult runHeadlessRace(const HeadlessRaceSettings& settings);

}  // namespace game
