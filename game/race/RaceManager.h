#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/ExecutionOrder.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RaceVocabulary.h"
#include "game/core/WorldMeasures.h"
#include "game/race/FinishLineController.h"
#include "game/race/RaceHooks.h"
#include "game/race/SetupHooks.h"
#include "game/race/SplitsController.h"
#include "game/sim/Bot_AI.h"
#include "game/sim/EnergyMeterController.h"
#include "game/sim/OrientationController.h"
#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/RaceContext.h"
#include "game/sim/StartingBlockController.h"
#include "game/sim/TimerController.h"

namespace game {

class Controls;
class HurdleManager;

/// Runs the one race that exists at a time: each frame the race time, clock and
/// speedometer; each fixed step the tick and the driving of every racer in a fixed order
/// (the player, then the bots, then the ghosts); finishes in crossing order.
class RaceManager : public engine::Component, public RaceVocabulary, public RaceContext {
  public:
    /// The most bots and the most ghosts a race holds.
    static constexpr int MAX_RACERS_PER_KIND = 8;
    /// A race that reaches this time saves no ghost.
    static constexpr float GHOST_SAVE_CUTOFF_SECONDS = 70.0f;
    /// Finishes in the first seconds of a race are not counted.
    static constexpr float MINIMUM_FINISH_RACE_TIME = 5.0f;

    // Links to the parts around the race; each may be null (nothing is then called).
    RaceFlow* gc = nullptr;
    RaceCamera* cameraController = nullptr;
    RaceResults* results = nullptr;
    FinishLineController* finishLineController = nullptr;
    CheckpointController* checkpointController = nullptr;

    engine::Text* speedText = nullptr;
    engine::Text* clockText = nullptr;
    /// Stands in for the player once it has finished, so the view coasts past the line.
    engine::GameObject* finishPlaceHolder = nullptr;

    // Race setup: the parts it reads and drives (each may be null) and the track's starting
    // lines and blocks per event, by lane − 1. The 400 m hurdles use the 400 m ones.
    /// The user's records and first-time keys; owned by the game.
    engine::PreferenceStore* store = nullptr;
    RaceScreens* screens = nullptr;
    TipsWindow* tipsWindow = nullptr;
    DeviceClock* deviceClock = nullptr;
    SetupChoices* setupChoices = nullptr;
    SoundPlayer* sound = nullptr;
    /// Masks the names shown over the racers; may be null.
    const engine::ProfanityCensor* censor = nullptr;
    SplitsController* splitsController = nullptr;
    /// The race's input channel, handed to every racer at setup (the player reads it).
    Controls* controls = nullptr;
    /// Puts up the hurdles of a hurdle race once the field stands in its lanes.
    HurdleManager* hurdleManager = nullptr;
    /// Makes a racer object from the racer template (installed by the scene layer, which
    /// owns the template); setup copies each template racer through it.
    std::function<engine::GameObject&(engine::Scene&, const std::string& name,
                                      const std::string& tag)>
        racerFactory;
    engine::GameObject* RacersFieldParent = nullptr;
    /// The centres of the two bends, handed to each racer's bend controller.
    engine::GameObject* curve1_sphere = nullptr;
    engine::GameObject* curve2_sphere = nullptr;
    engine::GameObject* cameraButton = nullptr;
    engine::GameObject* racerViewCycleButtonLeft = nullptr;
    engine::GameObject* racerViewCycleButtonRight = nullptr;
    engine::GameObject* skipReplayButton = nullptr;
    static constexpr int LANE_COUNT = measures::kLaneCount;
    using LaneLines = std::array<engine::GameObject*, LANE_COUNT>;
    using LaneBlocks = std::array<StartingBlockController*, LANE_COUNT>;
    LaneLines startingLines_60m{}, startingLines_100m{}, startingLines_200m{}, startingLines_400m{},
        startingLines_110mH{}, startingLines_current{};
    LaneBlocks startingBlocks_60m{}, startingBlocks_100m{}, startingBlocks_200m{},
        startingBlocks_400m{}, startingBlocks_110mH{}, startingBlocks_current{};
    /// Strength handed to every bot's AI.
    float botDifficulty = 0.0f;
    /// Fixes the bots' difficulty instead of deriving it from the player's record (headless
    /// tools, calibration, races without a player).
    std::optional<float> fixedBotDifficulty;
    /// Bots that run at a difficulty of their own, by their hidden template; before
    /// fixedBotDifficulty.
    std::map<const engine::GameObject*, float> fixedBotDifficulties;
    /// Puts the field's first racer in this lane (1 to 8) whatever the draw or the first-race
    /// rule; the others draw among the field's lanes left. A run raced again from its
    /// recording runs in the lane it was run in.
    std::optional<int> fixedFirstLane;
    /// Runs the live player again from these recorded inputs instead of the controls (a run
    /// being verified); null: the controls. Must outlive the races it is set for.
    const InputRecording* recordedPlayerInputs = nullptr;
    /// Bots run again from their recordings: no input generator, each bot reads the inputs
    /// in its record and locks its lean at the record's leanLockTick, as its generator did.
    bool botsFromRecordings = false;

    RaceEvent raceEvent = RACE_EVENT_100M;
    RaceMode raceMode = RACE_MODE_LIVE;
    RaceStatus raceStatus = STATUS_INACTIVE;
    RaceStatus raceStatus_last = STATUS_INACTIVE;
    std::string raceEventString;

    float raceTime = 0.0f;
    std::int32_t raceTick = 0;
    bool fStart = false;
    bool raceStarted = false;
    bool cancelSaveGhost = false;
    bool playerFinished = false;
    bool allRacersFinished = false;

    // Records and results of the user's finish.
    bool userPB = false, userDPB = false, playerWR = false, playerDWR = false;
    float userPB_time = 0.0f, userDPB_time = 0.0f;
    std::string userPB_date;
    /// World record and daily record of the event, filled once the backend has answered;
    /// until then nothing beats them.
    float wr_time = -std::numeric_limits<float>::max();
    std::string wr_name, wr_date;
    std::int32_t wr_flag = 73;
    float dwr_time = -std::numeric_limits<float>::max();
    std::string dwr_name;
    std::int32_t dwr_flag = 73;

    // Racers.
    engine::GameObject* player_backEnd = nullptr;
    std::vector<engine::GameObject*> racers_backEnd;
    std::vector<engine::GameObject*> racers_laneOrder;
    engine::GameObject* player = nullptr;
    std::int32_t playerLane = 0;
    std::vector<engine::GameObject*> racers;
    std::vector<engine::GameObject*> bots;
    std::vector<engine::GameObject*> ghosts;
    std::int32_t racerCount = 0, playerCount = 0, opponentAddedCount = 0, ghostCount = 0;
    std::int32_t racersFinished = 0;

    // Per-kind component tables, so that the loop never searches a scene object.
    PlayerAttributes* playerAtt = nullptr;
    PlayerAnimationV2* playerAnim = nullptr;
    engine::RigidBody* playerRb = nullptr;
    TimerController* playerTc = nullptr;
    OrientationController* playerOc = nullptr;
    EnergyMeterController* playerEmc = nullptr;
    template <class T>
    using KindTable = std::array<T*, MAX_RACERS_PER_KIND>;
    KindTable<PlayerAttributes> botAtts{}, ghostAtts{};
    KindTable<PlayerAnimationV2> botAnims{}, ghostAnims{};
    KindTable<engine::RigidBody> botRbs{}, ghostRbs{};
    KindTable<TimerController> botTcs{}, ghostTcs{};
    KindTable<OrientationController> botOcs{}, ghostOcs{};
    KindTable<EnergyMeterController> botEmcs{}, ghostEmcs{};
    KindTable<Bot_AI> botAIs{};

    // Clock parts of the last refresh.
    std::int32_t minutes = 0, seconds = 0, milliseconds = 0;

    /// One racer as the loop drives it in a tick.
    struct DriveEntry {
        enum class Kind { Player, Bot, Ghost };
        Kind kind = Kind::Player;
        PlayerAnimationV2* anim = nullptr;
        TimerController* tc = nullptr;
        /// The bot's input generator; null for the player, ghosts and a bot without one.
        Bot_AI* ai = nullptr;
    };

    int executionOrder() const override { return ExecutionOrder::RACE_MANAGER; }

    /// Per frame: race time, clock and speedometer, the ghost-save cut-off.
    void update() override;
    /// Per fixed step: status changes, driving the racers, the tick.
    void fixedUpdate() override;
    void setRacerModes(RaceStatus status);
    void manageRace();
    /// The racers the loop drives this tick, in its fixed order: the player (live races
    /// only), then the bots in list order, then the ghosts in list order. The list is kept
    /// for the next call, which rewrites it.
    const std::vector<DriveEntry>& driveSchedule() const;
    /// What driveSchedule gives, built anew in place every tick.
    mutable std::vector<DriveEntry> schedule_;
    void updateSpeedometer();
    /// Ranks and times a racer whose chest crossed the finish line.
    void addFinisher(engine::GameObject& racer);
    /// Leaves a running race for the setup screen, destroying its racers.
    void quitRace();
    /// Leaves the finish screen for the setup screen.
    void ExitRace();
    /// Moves every racer of the race out of sight.
    void BanishRacers();

    // Race setup (RaceSetup.cpp).
    /// Builds a race from hidden template racers: a visible copy of each, sorted by kind,
    /// in lanes, on the event's starting line with its block; leaves the race at
    /// STATUS_MARKS and returns the copies in template order. In a live race the templates
    /// must hold one "Player" racer.
    std::vector<engine::GameObject*> setupRace(
        const std::vector<engine::GameObject*>& backEndRacers, RaceEvent raceEvent,
        RaceMode raceMode, bool newLanes);
    /// Gives every racer a lane in the middle N lanes (drawn anew only in a live race with
    /// `newLanes`) and puts it and its block on the line.
    void assignLanes(const std::vector<engine::GameObject*>& racers, bool newLanes);
    /// The lanes from the middle of the track outward: 5, 4, 6, 3, 7, 2, 8, 1.
    static std::vector<int> GetNewLanesList();
    /// The starting lines of an event, by lane − 1 (the 400 m hurdles use the 400 m ones).
    const LaneLines& startingLinesOf(RaceEvent raceEvent) const;
    /// Where setup puts a racer of `raceEvent` in `lane` (1 to 8): a little behind the lane's
    /// starting line, higher in the outer lanes. Null when the track has no such line.
    std::optional<engine::Vec3> startingPosition(RaceEvent raceEvent, int lane) const;
    /// Bot strength from the user's best `time` of the event (99999 when none).
    float calculateDifficulty(RaceEvent raceEvent, float time) const;
    /// As calculateDifficulty, with the opponent-difficulty setting given.
    static float Difficulty(RaceEvent raceEvent, float time, float setting);
    /// Makes `racer` the race's player: its components fill the player slots.
    void setPlayer(engine::GameObject& racer);
    /// Hides the blocks of every event.
    void hideStartingBlocks();
    /// Each frame until SET, the block's pedals follow the racer's feet.
    engine::Routine setBlockPedals(StartingBlockController& block, PlayerAnimationV2& racer);
    /// Shows at most one first-time tip.
    void checkTipsConditions();
    /// Zeroes the finisher and racer counters before a new field is loaded.
    void resetCounts();
    /// Drops every link to the field's racers and their parts (the field is being destroyed).
    void forgetRacerLinks();
    void EnableFinishLine(bool enabled);
    void resetClock();
    void setRaceEvent(int e) { raceEvent = e; }

    // Start and false start (FalseStart.cpp).
    /// Slow motion of a false start, and its waits (scaled seconds).
    static constexpr float FALSE_START_TIME_SCALE = 0.15f;
    static constexpr float FALSE_START_RUN_ON = 0.2f;
    static constexpr float FALSE_START_SLOW_REAL_SECONDS = 1.25f;
    void FalseStartStart();
    engine::Routine FalseStart();
    void FalseStartCancel();
    /// At the gun: a clean start unless a false start is under way.
    void setOffRacers();

    /// The clock text of a race time: "9.05 s", "1:05.30".
    static std::string ClockText(float raceTime);
    /// Miles per hour of a horizontal speed in units/s, rounded to one decimal, ties to even.
    static double SpeedMph(float speedHoriz);
    static double RoundOneDecimal(double value);
    /// A number in its shortest decimal form ("12.2", "35", "0").
    static std::string FormatShortest(double value);
    /// The speedometer number of a horizontal speed in units/s: mph to one decimal, ties to
    /// even, in its shortest form.
    static std::string SpeedText(float speedHoriz);

    RaceMode currentRaceMode() const override { return raceMode; }
    RaceEvent currentRaceEvent() const override { return raceEvent; }
    float currentRaceTime() const override { return raceTime; }
    void beginFalseStart() override;
    void kickStartingBlock(int lane) override;
    engine::Vec3 finishLinePosition() const override;
    void playSound(int soundId) override;
    const engine::ProfanityCensor* nameCensor() const override { return censor; }
    bool seenInFirstPerson(const engine::GameObject& racer) const override;
    const HurdleManager* hurdles() const override { return hurdleManager; }
};

}  // namespace game
