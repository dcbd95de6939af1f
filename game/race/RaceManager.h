#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/core/ExecutionOrder.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RaceVocabulary.h"
#include "game/race/FinishLineController.h"
#include "game/race/RaceHooks.h"
#include "game/sim/Bot_AI.h"
#include "game/sim/EnergyMeterController.h"
#include "game/sim/OrientationController.h"
#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/RaceContext.h"
#include "game/sim/StartingBlockController.h"
#include "game/sim/TimerController.h"

namespace game {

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
    /// The current event's starting blocks, by lane − 1.
    std::vector<StartingBlockController*> startingBlocks;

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

    // Racers.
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
    /// only), then the bots in list order, then the ghosts in list order.
    std::vector<DriveEntry> driveSchedule() const;
    void updateSpeedometer();
    /// Ranks and times a racer whose chest crossed the finish line.
    void addFinisher(engine::GameObject& racer);
    /// Leaves a running race for the setup screen, destroying its racers.
    void quitRace();
    /// Leaves the finish screen for the setup screen.
    void ExitRace();
    /// Moves every racer of the race out of sight.
    void BanishRacers();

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
};

}  // namespace game
