/*
 * Checks how setupRace turns a field of hidden templates into the racers that run. Each template
 * is copied, filed by kind in the manager's lists, given a lane and stood on the event's starting
 * line, while the bots' strength comes from the stored best and at most one tip is shown. The
 * setup helper returns the copies, which tests compare with the templates and with the manager's
 * lists. Some inputs sit in statics or in the stage fake, such as the first-race flags and the
 * current second, and must be set before the call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SetupFixture.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/WorldMeasures.h"
#include "game/race/UserRecords.h"

namespace {

using game::RaceManager;
using Tip = game::TipsWindow::Tip;

class RaceSetupTest : public race_test::SetupFixture {
  protected:
    // Defaults to a live 100 m with newly drawn lanes. Mode and newLanes change places between
    // this helper and setupRace, so take care when turning one call into the other.
    std::vector<engine::GameObject*> setup(const std::vector<engine::GameObject*>& field,
                                           int event = RaceManager::RACE_EVENT_100M,
                                           bool newLanes = true,
                                           int mode = RaceManager::RACE_MODE_LIVE) {
        return rm->setupRace(field, event, mode, newLanes);
    }
};

TEST_F(RaceSetupTest, CopiesEveryTemplateIntoTheFieldByKind) {
    std::vector<engine::GameObject*> field = makeField(2);
    field.push_back(&makeTemplate("Ghost", "Echo"));
    const auto racers = setup(field);

    // makeField(2) gives the player and two bots, and the ghost makes four. Copies keep the order
    // of the field, so index i below means the same racer in both lists.
    ASSERT_EQ(racers.size(), 4U);
    EXPECT_EQ(racers[0]->tag, "Player");
    EXPECT_EQ(racers[1]->tag, "Bot");
    EXPECT_EQ(racers[3]->tag, "Ghost");
    for (std::size_t i = 0; i < racers.size(); ++i) {
        EXPECT_FALSE(field[i]->activeSelf()) << "the template stays hidden";
        EXPECT_TRUE(racers[i]->activeInHierarchy());
        EXPECT_EQ(racers[i]->parent(), rm->RacersFieldParent);
        const auto& att = *racers[i]->getComponent<game::PlayerAttributes>();
        EXPECT_EQ(att.racerName, field[i]->getComponent<game::PlayerAttributes>()->racerName);
        EXPECT_FALSE(att.isRacing);
        EXPECT_EQ(racers[i]->getComponent<game::PlayerAnimationV2>()->mode,
                  game::PlayerAnimationV2::Set);
    }
    EXPECT_EQ(rm->player, racers[0]);
    EXPECT_EQ(rm->playerAnim, racers[0]->getComponent<game::PlayerAnimationV2>());
    // player is the copy that races, while player_backEnd stays on the template it was made from.
    EXPECT_EQ(rm->player_backEnd, field[0]);
    EXPECT_EQ(rm->racerCount, 4);
    EXPECT_EQ(rm->playerCount, 1);
    EXPECT_EQ(rm->opponentAddedCount, 2);
    EXPECT_EQ(rm->ghostCount, 1);
    EXPECT_EQ(rm->bots, (std::vector<engine::GameObject*>{racers[1], racers[2]}));
    // The bot arrays count bots alone, so index 1 is the second bot, which stands at index 2 in
    // racers. In the same way the only ghost has index 0 in ghostAnims and 3 in racers.
    ASSERT_NE(rm->botAIs[1], nullptr);
    EXPECT_EQ(rm->botAIs[1], racers[2]->getComponent<game::Bot_AI>());
    EXPECT_FLOAT_EQ(rm->botAIs[1]->difficulty, rm->botDifficulty);
    EXPECT_EQ(rm->ghostAnims[0], racers[3]->getComponent<game::PlayerAnimationV2>());
    EXPECT_EQ(rm->raceStatus, RaceManager::STATUS_MARKS);
    // The space at the end is part of the string.
    EXPECT_EQ(rm->raceEventString, "100m ");
    EXPECT_EQ(results.headerStarts, 1);
    EXPECT_EQ(track.checkpoint->player, racers[0]);
}

// The copy that races is built fresh from the racer template; it must wear the template's
// body and kit, or every racer would race and show the default build.
TEST_F(RaceSetupTest, ARaceCopyWearsItsTemplatesBodyAndKit) {
    std::vector<engine::GameObject*> field = makeField(1);
    auto& look = *field[1]->getComponent<game::PlayerAttributes>();
    // The seed is fixed, so every run draws the same body and kit.
    look.setBodyProportions(game::PlayerAttributes::RANDOM, 41);
    look.setClothing(game::PlayerAttributes::RANDOM, 41);
    const auto racers = setup(field);

    ASSERT_EQ(racers.size(), 2U);
    const auto& copy = *racers[1]->getComponent<game::PlayerAttributes>();
    ASSERT_NE(copy.torso, nullptr);
    ASSERT_NE(copy.thighLeft, nullptr);
    // If the drawn body matched the default one, the comparisons below would pass without anything
    // being copied.
    EXPECT_NE(look.torso->localScale(), engine::Vec3(1.0f)) << "the seed draws a non-default body";
    EXPECT_EQ(copy.torso->localScale(), look.torso->localScale());
    EXPECT_EQ(copy.neck->localScale(), look.neck->localScale());
    EXPECT_EQ(copy.thighLeft->localScale(), look.thighLeft->localScale());
    EXPECT_EQ(copy.footRight->localScale(), look.footRight->localScale());
    EXPECT_FLOAT_EQ(copy.height, look.height);
    EXPECT_FLOAT_EQ(copy.weight, look.weight);
    ASSERT_NE(copy.smr_top, nullptr);
    EXPECT_EQ(copy.smr_top->mesh, look.smr_top->mesh);
    ASSERT_FALSE(copy.smr_top->materials.empty());
    EXPECT_EQ(copy.smr_top->materials[0].colorTint, look.smr_top->materials[0].colorTint);
    EXPECT_EQ(copy.smr_bottoms->mesh, look.smr_bottoms->mesh);
}

TEST_F(RaceSetupTest, TheFieldTakesTheMiddleLanes) {
    for (int count = 1; count <= 8; ++count) {
        // The same manager is set up again on each pass, so this also shows that a larger field
        // leaves nothing over from a smaller one.
        const auto racers = setup(makeField(count - 1));
        std::vector<int> lanes = lanesOf(racers);
        std::sort(lanes.begin(), lanes.end());
        // The first count entries of the lane list are the ones in use: three racers take 5, 4 and
        // 6. Both lists are sorted because which racer gets which of these lanes depends on the
        // draw.
        std::vector<int> expected = RaceManager::GetNewLanesList();
        expected.resize(static_cast<std::size_t>(count));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lanes, expected) << count << " racers";
        // racers_laneOrder lists them by lane whatever their order in racers.
        EXPECT_EQ(lanesOf(rm->racers_laneOrder), lanes);
        // FOCUS_INDEX is a place in racers_laneOrder, not in racers. It is read again on each pass
        // because it moves with the player's lane.
        const auto focus = static_cast<std::size_t>(RaceManager::FOCUS_INDEX);
        EXPECT_EQ(rm->racers_laneOrder[focus], rm->player);
        EXPECT_EQ(rm->playerLane, laneOf(rm->player));
    }
    EXPECT_EQ(RaceManager::GetNewLanesList(), (std::vector<int>{5, 4, 6, 3, 7, 2, 8, 1}));
}

TEST_F(RaceSetupTest, AFirstRacePutsThePlayerInTheHighestLaneInUse) {
    struct Case {
        int racers;
        bool finishedFirstRace;
        bool hurdleTipsShown;
        int event;
        int playerLane;
    };
    // The lanes in use come from the front of the list: four racers take 5, 4, 6 and 3, so the
    // highest is 6, all eight reach lane 8, and a lone player gets 5. The third case has finished
    // a first race but has its hurdle tips still to come, which counts as a first race on a
    // hurdles event.
    for (const Case c : {Case{4, false, true, RaceManager::RACE_EVENT_100M, 6},
                         Case{8, false, true, RaceManager::RACE_EVENT_100M, 8},
                         Case{3, true, false, RaceManager::RACE_EVENT_110MH, 6},
                         Case{1, false, true, RaceManager::RACE_EVENT_60M, 5}}) {
        // These flags are static and shared by all setups, so each case writes both of them.
        game::FirstTimeFlags::finishedFirstRace = c.finishedFirstRace;
        game::FirstTimeFlags::hasFirstRace_hurdles = c.hurdleTipsShown;
        const auto field = makeField(c.racers - 1);
        const auto racers = setup(field, c.event);
        EXPECT_EQ(laneOf(racers[0]), c.playerLane) << c.racers << " racers";
        EXPECT_EQ(laneOf(field[0]), c.playerLane) << "the player template keeps it";
    }
}

TEST_F(RaceSetupTest, ARestartWithoutNewLanesKeepsEveryLane) {
    const auto field = makeField(5);
    const auto first = lanesOf(setup(field));
    EXPECT_EQ(lanesOf(field), first) << "the templates carry the lanes";
    // Another second would give a new draw another seed, so equal lanes here mean that no draw was
    // made.
    stage.second = 42;
    EXPECT_EQ(lanesOf(setup(field, RaceManager::RACE_EVENT_100M, false)), first);
}

TEST_F(RaceSetupTest, OnlineOpponentDrawsWithinOneSecondAllGiveTheSameIndex) {
    stage.type = game::SetupChoices::OPPONENT_TYPE_ONLINE;
    const std::vector<int> middle{5, 4, 6, 3};
    bool sawIndex[2] = {false, false};
    for (int second = 0; second < 60; ++second) {
        stage.second = second;
        // Repeats the expected draw with the same seed and range. The result is 0 or 1 and tells
        // which of the two possible lane orders this second must give.
        engine::Random probe(second);
        const int index = probe.range(0, 2);
        sawIndex[index] = true;
        // Index 0 takes the lanes in list order; index 1 always the second one left, until
        // the last racer takes the one lane remaining.
        const std::vector<int> expected = index == 0 ? middle : std::vector<int>{4, 6, 3, 5};
        // With index 1 the lanes 5, 4, 6, 3 give up 4 first, then 6 out of 5, 6, 3, then 3 out of
        // 5, 3, and the last racer is left with 5.
        EXPECT_EQ(lanesOf(setup(makeField(3))), expected) << "second " << second;
    }
    EXPECT_TRUE(sawIndex[0] && sawIndex[1]) << "both indexes occur over a minute";
}

TEST_F(RaceSetupTest, OtherOpponentTypesDrawFromTheWholeRemainingList) {
    stage.second = 8;
    const auto a = lanesOf(setup(makeField(5)));
    const auto b = lanesOf(setup(makeField(5)));
    EXPECT_EQ(a, b) << "the same second gives the same lanes";
    bool anyOuterFirst = false;
    for (int second = 0; second < 60 && !anyOuterFirst; ++second) {
        stage.second = second;
        // The player draws first, from 5, 4, 6, 3, 7, 2. A draw between the first two entries
        // could give only 5 or 4, so lane 7 or 2 proves that the whole list is open.
        const int lane = lanesOf(setup(makeField(5)))[0];
        anyOuterFirst = lane == 7 || lane == 2;
    }
    EXPECT_TRUE(anyOuterFirst) << "beyond the first two remaining lanes";
}

TEST(RaceDifficultyTest, BotsApproachTheUsersLevelAsTheSettingRises) {
    struct Case {
        int event;
        float best;
        float setting;
        float difficulty;
    };
    // For event 1 the user's level is 9.55 / best, and the setting moves the bots from 0.65 up to
    // it. A best of 11 s gives 0.868, so a setting of 0.5 gives 0.65 + 0.218 * 0.5 = 0.759. A best
    // of 9 s would come to 1.06 and is held at 1, while settings of 3 and -1 act as 1 and 0.
    for (const Case c : {Case{1, 11.0f, 0.5f, 0.65f + (9.55f / 11.0f - 0.65f) * 0.5f},
                         Case{1, 99999.0f, 0.5f, 0.65f}, Case{1, 9.0f, 1.0f, 1.0f},
                         Case{1, 11.0f, 3.0f, 9.55f / 11.0f}, Case{1, 11.0f, -1.0f, 0.65f},
                         Case{3, 60.0f, 1.0f, 0.825f}, Case{3, 44.0f, 0.0f, 0.825f},
                         Case{5, 44.25f, 0.5f, 0.9125f}, Case{7, 10.0f, 0.5f, 0.0f}}) {
        // Event 3 stays at 0.825 both for a slow best at full setting and for a fast one at
        // setting 0. For event 5 the expected value is halfway between 0.825 and 1, that is
        // 0.9125, and event 7 gives 0.
        EXPECT_FLOAT_EQ(RaceManager::Difficulty(c.event, c.best, c.setting), c.difficulty)
            << "event " << c.event << " best " << c.best;
    }
    EXPECT_NEAR(RaceManager::Difficulty(1, 11.0f, 0.5f), 0.759, 0.0005);
}

TEST_F(RaceSetupTest, BotDifficultyComesFromTheStoredBest) {
    // The record has to be stored before setup, which reads it. An 11 s best leads to the same
    // 0.759 as the setting of 0.5 in the test above.
    ASSERT_TRUE(game::UserRecords(store).setUserRecord(1, 11.0f, "1/5/2024"));
    setup(makeField(1));
    EXPECT_NEAR(rm->botDifficulty, 0.759, 0.0005);
    EXPECT_FLOAT_EQ(rm->userPB_time, 11.0f);
    setup(makeField(1), RaceManager::RACE_EVENT_200M);
    // Without a best for the event the difficulty stays at its lower end.
    EXPECT_FLOAT_EQ(rm->botDifficulty, 0.65f) << "no 200 m best";
}

TEST_F(RaceSetupTest, RacersAndBlocksStandOnTheEventsStartingLine) {
    struct Case {
        int event;
        float metres;
    };
    for (const Case c :
         {Case{RaceManager::RACE_EVENT_60M, 60.0f}, Case{RaceManager::RACE_EVENT_110MH, 110.0f},
          Case{RaceManager::RACE_EVENT_400M, 400.0f},
          Case{RaceManager::RACE_EVENT_400MH, 400.0f}}) {
        const auto racers = setup(makeField(3), c.event);
        EXPECT_EQ(rm->startingLines_current[0],
                  track.startingLines[static_cast<std::size_t>(c.event)][0]);
        for (engine::GameObject* racer : racers) {
            const int lane = laneOf(racer);
            const float lineZ = game::StraightTrack::startLineZ(c.metres);
            // Racers run towards larger z, so they stand 0.13 units behind the line and their
            // blocks one whole unit behind it.
            EXPECT_NEAR(racer->position().z, lineZ - 0.13f, 1e-3f) << c.event;
            EXPECT_NEAR(racer->position().x, game::StraightTrack::laneCentreX(lane), 1e-4f);
            // The starting height grows with the lane as its 0.3rd power: 1 in lane 1 and about
            // 1.52 in lane 4.
            EXPECT_NEAR(racer->position().y, std::pow(static_cast<float>(lane), 0.3f), 1e-4f);
            const auto& block =
                rm->startingBlocks_current[static_cast<std::size_t>(lane - 1)]->gameObject();
            // Lanes count from 1 and the block list from 0, so the block of lane 5 is at index 4.
            EXPECT_TRUE(block.activeSelf());
            EXPECT_NEAR(block.position().z, lineZ - 1.0f, 1e-3f);
            EXPECT_NEAR(block.position().y, 0.22f, 1e-4f);
        }
    }
    // The two 400 m events start from the same lines, while the 110 m hurdles start 10 m further
    // back than the 100 m and need their own.
    EXPECT_EQ(track.startingLines[RaceManager::RACE_EVENT_400MH],
              track.startingLines[RaceManager::RACE_EVENT_400M]);
    EXPECT_NE(track.startingLines[RaceManager::RACE_EVENT_110MH],
              track.startingLines[RaceManager::RACE_EVENT_100M]);
    // Only the blocks of the lanes in use show; the last race's blocks are hidden.
    EXPECT_FALSE(track.startingBlocks[RaceManager::RACE_EVENT_60M][0]->gameObject().activeSelf());
    // Four racers fill lanes 3 to 6, so lane 1, at index 0, has no block to show.
    EXPECT_FALSE(track.startingBlocks[RaceManager::RACE_EVENT_400M][0]->gameObject().activeSelf());
}

TEST_F(RaceSetupTest, PedalsFollowTheFeetUntilSet) {
    const auto racers = setup(makeField(0));
    auto& anim = *racers[0]->getComponent<game::PlayerAnimationV2>();
    // A lone racer takes lane 5, the first in the lane list, hence index 4.
    auto* block = rm->startingBlocks_current[4];
    ASSERT_NE(anim.rightFootBone, nullptr);
    scene.runFrames(2);
    EXPECT_NEAR(block->rightPedal->position().z, anim.rightFootBone->position().z, 1e-4f);
    EXPECT_TRUE(anim.isRoutineRunning("setBlockPedals"));
    rm->raceStatus = RaceManager::STATUS_SET;
    scene.runFrames(2);
    // The routine ends once the status is set, so from then on the pedals no longer move with the
    // feet.
    EXPECT_FALSE(anim.isRoutineRunning("setBlockPedals"));
}

TEST_F(RaceSetupTest, AReplayFocusesTheRacerThatWasTheUser) {
    std::vector<engine::GameObject*> field{&makeTemplate("Ghost", "Echo"),
                                           &makeTemplate("Ghost", "Ana")};
    // No new lanes are drawn in this call, so the lanes must already be on the templates.
    field[0]->getComponent<game::PlayerAttributes>()->lane = 4;
    field[1]->getComponent<game::PlayerAttributes>()->lane = 5;
    stage.replayIndex = 1;
    const auto racers =
        setup(field, RaceManager::RACE_EVENT_100M, false, RaceManager::RACE_MODE_REPLAY);
    EXPECT_EQ(rm->player, racers[1]);
    EXPECT_EQ(rm->playerAnim, nullptr) << "the replayed user is driven as a ghost";
    EXPECT_EQ(lanesOf(racers), (std::vector<int>{4, 5}));
    // The focus is counted by lane: the user in lane 5 comes after the racer in lane 4 and so has
    // index 1.
    EXPECT_EQ(RaceManager::FOCUS_INDEX, 1);
    EXPECT_EQ(results.headerStarts, 0);
}

TEST_F(RaceSetupTest, AtMostOneTipInPriorityOrder) {
    struct Case {
        bool firstRace, daily, hurdles, fourHundred;
        bool dailyChallenge;
        int event;
        std::vector<Tip> shown;
    };
    // In the first row no tip has been seen and several are due, yet only the first-race tip
    // shows. Each later row removes the reason for the tip before it, so the next in order comes
    // up. The last row shows nothing, because the unseen 400 m tip does not belong to a 200 m
    // race.
    const std::vector<Case> cases{
        {false, false, false, false, true, RaceManager::RACE_EVENT_400MH, {Tip::FirstRace}},
        {true, false, false, false, true, RaceManager::RACE_EVENT_400MH, {Tip::DailyChallenge}},
        {true, false, false, false, false, RaceManager::RACE_EVENT_400MH, {Tip::Hurdles}},
        {true, true, true, false, false, RaceManager::RACE_EVENT_400M, {Tip::FourHundred}},
        {true, true, true, false, false, RaceManager::RACE_EVENT_200M, {}},
    };
    for (const Case& c : cases) {
        game::FirstTimeFlags::hasFirstRace = c.firstRace;
        game::FirstTimeFlags::hasFirstRace_dailyChallenge = c.daily;
        game::FirstTimeFlags::hasFirstRace_hurdles = c.hurdles;
        game::FirstTimeFlags::hasFirstRace_400m = c.fourHundred;
        RaceManager::DAILY_CHALLENGE = c.dailyChallenge;
        // Tips pile up in the stage over several setups, so the list is emptied to hold only what
        // this case shows.
        stage.tipsShown.clear();
        setup(makeField(1), c.event);
        EXPECT_EQ(stage.tipsShown, c.shown) << "event " << c.event;
    }
}

TEST_F(RaceSetupTest, CountsResetAndTheFinishLineIsSwitched) {
    setup(makeField(2));
    rm->resetCounts();
    // None of these counts goes below zero, so a sum of zero means that each one was reset.
    EXPECT_EQ(rm->racerCount + rm->playerCount + rm->opponentAddedCount + rm->ghostCount +
                  rm->racersFinished,
              0);
    rm->EnableFinishLine(false);
    EXPECT_FALSE(track.finishLine->bc->enabled());
    rm->EnableFinishLine(true);
    EXPECT_TRUE(track.finishLine->bc->enabled());
}

}  // namespace
