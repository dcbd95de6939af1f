/*
 * Checks the race manager's work during and after a race: the order in which racers are driven,
 * the tick and the race time, finishes, the clock and speed texts, and leaving the race. Tests set
 * raceStatus, raceTick or raceTime directly, so a rule can be tried at an exact moment without
 * running a whole race, and then let a step or a call act on it. FinishLineTest goes the other
 * way: it switches the manager off and lets physics carry a racer over the line.
 */
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "game/core/TaskIds.h"

namespace {

using game::RaceManager;
using Kind = game::RaceManager::DriveEntry::Kind;

class RaceLoopTest : public race_test::RaceFixture {};

TEST_F(RaceLoopTest, DrivesThePlayerThenBotsThenGhostsInListOrder) {
    // The ghost is entered first and the player between the two bots, so a schedule that merely
    // followed racers would fail.
    game::PlayerAnimationV2& ghost = enter("Ghost", 1);
    game::PlayerAnimationV2& botA = enter("Bot", 2);
    game::PlayerAnimationV2& player = enter("Player", 4);
    game::PlayerAnimationV2& botB = enter("Bot", 3);
    const auto schedule = rm->driveSchedule();
    ASSERT_EQ(schedule.size(), 4U);
    EXPECT_EQ(schedule[0].anim, &player);
    EXPECT_EQ(schedule[1].anim, &botA);
    EXPECT_EQ(schedule[2].anim, &botB);
    EXPECT_EQ(schedule[3].anim, &ghost);
    EXPECT_EQ(schedule[3].kind, Kind::Ghost);
    EXPECT_EQ(schedule[3].tc, nullptr) << "ghosts are not recorded";

    // In a replay the player is not put at the head of the schedule, so the first bot opens it.
    rm->raceMode = RaceManager::RACE_MODE_REPLAY;
    EXPECT_EQ(rm->driveSchedule().front().anim, &botA);
}

TEST_F(RaceLoopTest, TickStaysZeroThroughSetAndTheFirstStepAfterTheGun) {
    game::PlayerAnimationV2& player = enter("Player", 4);
    steps(3);
    EXPECT_EQ(rm->raceTick, 0);
    rm->raceStatus = RaceManager::STATUS_SET;
    steps(3);
    EXPECT_EQ(rm->raceTick, 0);
    // Slot 0 is written during set although the tick stands still, with the position rounded to
    // two decimals.
    const auto& posZ = *rm->playerAtt->posPathZ;
    EXPECT_EQ(posZ[0],
              game::TimerController::RoundDecimal2Places(player.gameObject().position().z));

    // The first step after the gun drives tick 0 once more.
    player.gameObject().setPosition(player.gameObject().position() +
                                    engine::Vec3{0.0f, 0.0f, 1.5f});
    const float movedZ = player.gameObject().position().z;
    rm->raceStatus = RaceManager::STATUS_GO;
    steps(1);
    EXPECT_EQ(rm->raceTick, 1);
    // The shift of 1.5 is far larger than the tolerance, so this holds only if slot 0 was written
    // again after the gun.
    EXPECT_NEAR(posZ[0], movedZ, 0.02f);
    EXPECT_TRUE(rm->playerAtt->isRacing);
    steps(2);
    EXPECT_EQ(rm->raceTick, 3);
}

TEST_F(RaceLoopTest, AnInputInTheSetPositionIsAFalseStart) {
    enter("Player", 4);
    rm->raceStatus = RaceManager::STATUS_SET;
    steps(1);
    controls->OnRightPress();
    steps(1);
    EXPECT_TRUE(rm->fStart);
    EXPECT_EQ(rm->playerAnim->mode, game::PlayerAnimationV2::Run);
}

TEST_F(RaceLoopTest, FinishedInTheStepAfterTheLastFinishAndResultsAfterThePlayers) {
    enter("Player", 4);
    std::vector<game::PlayerAnimationV2*> bots{&enter("Bot", 3), &enter("Bot", 5),
                                               &enter("Bot", 6)};
    rm->raceStatus = RaceManager::STATUS_GO;
    steps(2);
    rm->addFinisher(bots[0]->gameObject());
    rm->addFinisher(*rm->player);
    // The screen does not come from addFinisher itself but from the step that follows the player's
    // finish.
    EXPECT_EQ(flow.resultsScreens, 0);
    steps(1);
    EXPECT_EQ(flow.resultsScreens, 1);
    rm->addFinisher(bots[1]->gameObject());
    rm->addFinisher(bots[2]->gameObject());
    // All four racers are in, yet the status changes only when the next step runs.
    EXPECT_EQ(rm->raceStatus, RaceManager::STATUS_GO);
    steps(1);
    EXPECT_EQ(rm->raceStatus, RaceManager::STATUS_FINISHED);
    EXPECT_EQ(flow.resultsScreens, 1);
    // Time stops, the tick runs on and finished racers are still driven.
    const float time = rm->raceTime;
    const int tick = rm->raceTick;
    steps(2);
    EXPECT_EQ(rm->raceTime, time);
    EXPECT_EQ(rm->raceTick, tick + 2);
}

TEST_F(RaceLoopTest, FinishTimesByRacerKind) {
    game::PlayerAnimationV2& player = enter("Player", 4);
    game::PlayerAnimationV2& bot = enter("Bot", 3);
    game::PlayerAnimationV2& ghost = enter("Ghost", 5);
    ghost.attributes->personalBests[game::RaceManager::RACE_EVENT_100M] = 9.87f;
    rm->raceStatus = RaceManager::STATUS_GO;
    // Tick and clock disagree here, 10.51 s against 10.5337 s, so each finish time below shows
    // which of them it came from.
    rm->raceTick = 1051;
    rm->raceTime = 10.5337f;
    rm->addFinisher(bot.gameObject());
    rm->addFinisher(ghost.gameObject());
    rm->addFinisher(player.gameObject());
    // A bot's time is its tick count in hundredths, 1051 / 100 = 10.51. A ghost takes its stored
    // best for the event, and the player the race time unrounded.
    EXPECT_FLOAT_EQ(bot.attributes->finishTime, 10.51f);
    EXPECT_FLOAT_EQ(ghost.attributes->finishTime, 9.87f);
    EXPECT_FLOAT_EQ(player.attributes->finishTime, 10.5337f);
    EXPECT_EQ(bot.attributes->pathLength, 1051);
    // Places follow the order of the addFinisher calls, not the times: the ghost's 9.87 comes
    // second, behind the bot's 10.51.
    EXPECT_EQ(results.lines,
              (std::vector<std::pair<int, float>>{{1, 10.51f}, {2, 9.87f}, {3, 10.5337f}}));
    EXPECT_EQ(results.userFinishes, (std::vector<float>{10.5337f}));
    ASSERT_EQ(results.clocks.size(), 1U);
    EXPECT_EQ(results.clocks[0].second, "Ana");
    EXPECT_TRUE(bot.finished);
    EXPECT_EQ(camera.target, rm->finishPlaceHolder);
    EXPECT_TRUE(bot.isRoutineRunning("pop"));
}

TEST_F(RaceLoopTest, ReplayFinishesCountNothingAndTheCameraGoesBackToTheUser) {
    rm->raceMode = RaceManager::RACE_MODE_REPLAY;
    game::PlayerAnimationV2& user = enter("Ghost", 4);
    game::PlayerAnimationV2& other = enter("Ghost", 3);
    // The user of a replay runs as a ghost, and enter sets player only for the Player tag, so it
    // is set by hand.
    rm->player = &user.gameObject();
    camera.target = &other.gameObject();
    rm->raceTick = 900;
    rm->addFinisher(other.gameObject());
    // A replay leaves the finish time at -1 and adds no result line. The camera was on the racer
    // that finished, so it has to move to the user.
    EXPECT_EQ(other.attributes->finishTime, -1.0f);
    EXPECT_TRUE(results.lines.empty());
    EXPECT_EQ(camera.target, &user.gameObject());
    EXPECT_EQ(camera.mode, camera.replayCameraMode());
}

struct FinishCase {
    const char* tag;
    float metresBefore;
    float raceTime;
    int counted;
};

class FinishLineTest : public race_test::RaceFixture,
                       public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishLineTest, CountsOnlyAfterFiveSecondsAndThePlayerOnlyAfterTheCheckpoint) {
    const FinishCase& c = GetParam();
    game::PlayerAnimationV2& anim = enter(c.tag, 4, c.metresBefore);
    track.finishLine->init();
    rm->raceStatus = RaceManager::STATUS_GO;
    rm->raceTime = c.raceTime;
    // One racer is entered but two are counted, so this crossing is not the last finish of the
    // race.
    rm->racerCount = 2;
    // The race clock is held still so that the 5 s rule sees the tested time, and the racer
    // is a plain body carried through the lines at speed.
    rm->setEnabled(false);
    anim.mode = 0;
    // Metres are doubled into units, then divided by the speed of 20 units/s and the step of 0.01
    // s, with 20 steps to spare. From 25 m that is 50 / 20 / 0.01 = 250, so 270 steps.
    const int frames = static_cast<int>(c.metresBefore * 2.0f / 20.0f / 0.01f) + 20;
    for (int i = 0; i < frames; ++i) {
        // The velocity is set again before each step so that nothing met on the way can slow the
        // racer down.
        anim.rb->setVelocity({0.0f, 0.0f, 20.0f});
        steps(1);
    }
    // A bot at exactly 5 s is not counted, so the limit itself is still too early. A player
    // entered 3 m out is already past the checkpoint and never crosses it, while one entered 25 m
    // out crosses both lines.
    EXPECT_EQ(track.finishLine->finishers, c.counted);
    EXPECT_EQ(rm->racersFinished, c.counted);
}

// The checkpoint stands 20 m before the finish.
INSTANTIATE_TEST_SUITE_P(Crossings, FinishLineTest,
                         ::testing::Values(FinishCase{"Bot", 3.0f, 6.0f, 1},
                                           FinishCase{"Bot", 3.0f, 5.0f, 0},
                                           FinishCase{"Player", 3.0f, 6.0f, 0},
                                           FinishCase{"Player", 25.0f, 6.0f, 1}));

TEST_F(RaceLoopTest, GhostSaveIsCancelledOnceTheRaceReachesSeventySeconds) {
    enter("Player", 4);
    rm->raceStatus = RaceManager::STATUS_GO;
    // Close enough to the limit for a single frame of 1/60 s to carry the race time to seventy
    // seconds.
    rm->raceTime = 69.99f;
    scene.runFrame(1.0 / 60.0);
    EXPECT_TRUE(rm->cancelSaveGhost);
}

TEST(RaceClockTest, ClockAndSpeedTexts) {
    struct ClockCase {
        float time;
        const char* text;
    };
    // Below a minute the text is plain seconds with a unit; from 60 s on it is minutes and padded
    // seconds. 65.3 s is one minute and 5.3 s, written 1:05.30.
    for (const ClockCase c :
         {ClockCase{9.05f, "9.05 s"}, ClockCase{65.3f, "1:05.30"}, ClockCase{0.0f, "0.00 s"},
          ClockCase{60.0f, "1:00.00"}, ClockCase{125.07f, "2:05.07"}}) {
        EXPECT_EQ(RaceManager::ClockText(c.time), c.text) << c.time;
    }
    struct SpeedCase {
        double mph;
        const char* text;
    };
    // A tie goes to the even digit: 12.25 becomes 12.2 and 12.35 becomes 12.4. A zero decimal is
    // dropped, so 20.04 rounds to 20.0 and prints as 20.
    for (const SpeedCase c :
         {SpeedCase{12.25, "12.2"}, SpeedCase{12.35, "12.4"}, SpeedCase{0.0, "0"},
          SpeedCase{20.04, "20"}, SpeedCase{27.36, "27.4"}}) {
        EXPECT_EQ(RaceManager::FormatShortest(RaceManager::RoundOneDecimal(c.mph)), c.text);
    }
    // 10 units/s is 5 m/s: 11.18468 mph.
    EXPECT_EQ(RaceManager::SpeedText(10.0f), "11.2");
}

TEST_F(RaceLoopTest, SpeedometerFollowsTheCameraTargetAndTurnsRed) {
    game::PlayerAnimationV2& player = enter("Player", 4);
    rm->raceStatus = RaceManager::STATUS_GO;
    // Runs the speed conversion backwards: a unit is half a metre and 1 m/s is 2.236936 mph, so
    // this is the speed that reads 40.
    player.speedHoriz = 40.0f / (0.5f * 2.236936f);
    rm->updateSpeedometer();
    EXPECT_EQ(rm->speedText->text, "40    ");
    EXPECT_EQ(rm->speedText->color, (glm::vec4{1.0f, 0.0f, 0.0f, 1.0f}));
    player.speedHoriz = 0.0f;
    rm->updateSpeedometer();
    EXPECT_EQ(rm->speedText->color, (glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}));
    camera.target = nullptr;
    // The player is moving, but with no camera target the text must fall back to 0.
    player.speedHoriz = 10.0f;
    rm->updateSpeedometer();
    EXPECT_EQ(rm->speedText->text, "0    ");
}

TEST_F(RaceLoopTest, QuitAndExitLeaveForTheSetupScreen) {
    enter("Player", 4);
    enter("Bot", 3);
    rm->fStart = true;
    rm->quitRace();
    EXPECT_FALSE(rm->fStart);
    EXPECT_EQ(flow.tasks, (std::vector<int>{game::TaskIds::SAVE_DEFAULT_CAMERA_MODES}));
    EXPECT_EQ(flow.cleared.size(), 2U);
    EXPECT_EQ(flow.setupScreens, 1);

    // The task list is emptied so that it shows what ExitRace adds. The count of setup screens is
    // kept and goes on from 1 to 2.
    flow.tasks.clear();
    engine::GameObject& bot = enter("Bot", 5).gameObject();
    rm->userPB = true;
    rm->userPB_time = 9.9f;
    RaceManager::DAILY_CHALLENGE = true;
    rm->ExitRace();
    // With a new personal best and no review requested so far, a store review request follows the
    // camera save; the quit above added none.
    EXPECT_EQ(flow.tasks, (std::vector<int>{game::TaskIds::SAVE_DEFAULT_CAMERA_MODES,
                                            game::TaskIds::REQUEST_STORE_REVIEW}));
    EXPECT_EQ(bot.position(), (engine::Vec3{5000.0f, 5000.0f, 5000.0f}));
    // The flag is static and would outlast this race if ExitRace left it set.
    EXPECT_FALSE(RaceManager::DAILY_CHALLENGE);
    EXPECT_EQ(flow.setupScreens, 2);
}

}  // namespace
