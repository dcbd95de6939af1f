// The daily challenge against the real service: one event and one racer per iteration for
// every installation, the start of a daily session, and an iteration that moves mid-race.
#include "game/core/RacerDataFormat.h"
#include "game/flow/SetupManager.h"
#include "game/race/UserRecords.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using game::RaceVocabulary;
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;
/// The iteration a new database starts with on the fixture's clock (UTC days since 1970).
constexpr std::int32_t kFirstIteration = 20526;
// This is 20527 days of 86400 seconds, the moment the day after kFirstIteration begins. The two
// constants must change together.
constexpr std::int64_t kNextMidnight = 1773532800;  // 2026-03-15T00:00:00Z

class DailyChallengeTest : public OnlineTest {
  protected:
    // The flag is static, and one of these tests makes the game set it, so it is cleared before
    // the next test.
    void TearDown() override {
        RaceVocabulary::FORCE_NEW_RACE_FLAG = false;
        OnlineTest::TearDown();
    }
    // Asks for the iteration and runs frames until the answer is in. A failed ASSERT here leaves
    // only this helper, and the calling test goes on.
    static void readIteration(Installation& game) {
        game.services().UpdateDailyChallengeInfo();
        ASSERT_TRUE(game.runUntil([&] { return game.services().dailyChallengeInfoSucceeded(); }));
    }
    /// The daily racer as the game builds it: its identity (the player's own) and the rest
    /// of its record.
    struct DailyRacer {
        std::string id;
        std::string name;
        std::int32_t flag = 0;
        std::string rest;
    };
    // Loads the daily racer and takes it from the end of racers_backEnd. The identity is copied
    // out first, then blanked on the racer itself, so the encoded rest can be compared between
    // players. The racer is left without its identity, so a caller needing it must use the
    // returned copy.
    static DailyRacer dailyRacer(Installation& game) {
        game.services().LoadDailyChallengePlayer();
        auto& att = *game.gc().racers_backEnd.back()->getComponent<game::PlayerAttributes>();
        DailyRacer racer{att.id, att.racerName, att.flagNumber, {}};
        att.id.clear();
        att.racerName.clear();
        att.flagNumber = 0;
        racer.rest = game::encodeRacerData(att);
        return racer;
    }
};

TEST_P(DailyChallengeTest, TheSameIterationGivesTwoInstallationsTheSameEventAndTheSameRacer) {
    auto ada = startGame("ada");
    auto bea = startGame("bea");
    ASSERT_TRUE(ada->runUntil([&] { return ada->tallyhub().loggedIn; }));
    ASSERT_TRUE(bea->runUntil([&] { return bea->tallyhub().loggedIn; }));
    // Bea's flag and name go into her store before her racer is built, since the racer takes both
    // from there.
    ASSERT_TRUE(game::writeKey(bea->store(), game::keys::playerFlagNumber, 40));
    ASSERT_TRUE(game::writeKey(bea->store(), game::keys::displayName, "Bea"));

    readIteration(*ada);
    readIteration(*bea);
    EXPECT_EQ(ada->tallyhub().dailyChallengeIteration, kFirstIteration);
    EXPECT_EQ(ada->tallyhub().dailyChallengeRaceEvent, bea->tallyhub().dailyChallengeRaceEvent);
    EXPECT_EQ(ada->tallyhub().dailyChallengeRaceEvent,
              game::GlobalController::GetDailyChallengeRaceEvent(kFirstIteration));
    // The two players differ in id, name and flag, yet the rest must match exactly: the same
    // iteration has to give the same racer on separate installations.
    const DailyRacer adas = dailyRacer(*ada);
    const DailyRacer beas = dailyRacer(*bea);
    EXPECT_EQ(adas.rest, beas.rest);
    EXPECT_EQ(beas.id, "DC_install-bea");
    EXPECT_EQ(beas.name, "Bea");
    EXPECT_EQ(beas.flag, 40);

    // Changes the iteration on the service itself, so Ada has to read it again before she sees it.
    reader().setTitle("DailyChallengeIteration", std::to_string(kFirstIteration + 1));
    readIteration(*ada);
    EXPECT_NE(dailyRacer(*ada).rest, adas.rest) << "the next iteration brings another racer";
}

TEST_P(DailyChallengeTest, TheDailyChallengeStartsASessionOfItsEventWithItsRacer) {
    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
    // A daily best is planted so that the reset at the end can be seen; without it the default
    // would prove nothing.
    ASSERT_TRUE(game::UserRecords(game->store()).setUserDailyRecord(12.0f));
    game->runFrames(40);
    game->gc().OnButtonPressStartDailyChallenge();

    game::RaceManager& rm = game->session().raceManager();
    // The start takes many frames, so the checks wait until the race stands at its marks.
    ASSERT_TRUE(game->runUntil([&] { return rm.raceStatus == RaceVocabulary::STATUS_MARKS; }));
    const game::RaceEvent event =
        game::GlobalController::GetDailyChallengeRaceEvent(kFirstIteration);
    EXPECT_TRUE(RaceVocabulary::DAILY_CHALLENGE);
    EXPECT_EQ(rm.raceEvent, event);
    EXPECT_EQ(game->gc().setupManager->selectedRaceEvent, event);
    ASSERT_NE(rm.playerAtt, nullptr);
    EXPECT_EQ(rm.playerAtt->id, "DC_install-ada");
    // A new iteration for this player: its daily best starts afresh.
    EXPECT_EQ(game->services().lastParticipatedIteration(), kFirstIteration);
    EXPECT_EQ(game::UserRecords(game->store()).getUserDailyRecord(),
              game::UserRecords::DEFAULT_RECORD_TIME);
}

TEST_P(DailyChallengeTest, AnIterationThatMovesDuringTheRaceDoesNotCountItsDailyBest) {
    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
    // The race below takes 12.0, slower than this 5.0, so it can't become a new best for the
    // event.
    ASSERT_TRUE(game::UserRecords(game->store()).setUserRecord(k100m, 5.0f, "1/1/2026"));
    readIteration(*game);
    // The player has already taken part in the current iteration and has no daily best, so 12.0
    // would count if the iteration did not move.
    game->services().setLastParticipatedIteration(kFirstIteration);
    ASSERT_TRUE(game::UserRecords(game->store()).setUserDailyRecord(99999.0f));

    // Midnight passes during the race: the service moves on to the next challenge.
    setServiceTime(kNextMidnight + 1);
    // One second past midnight the rotation is due. The service goes on to 20527, while the game
    // still holds the 20526 it read before.
    ASSERT_TRUE(embedded_->dailyRotation()->advanceIfDue().value());
    ASSERT_TRUE(game->finishRace(k100m, 12.0f, true));

    EXPECT_EQ(engine::Log::count("Daily Challenge iteration change mid-race; not counting DPB and "
                                 "flagging to start new race"),
              1);
    EXPECT_TRUE(RaceVocabulary::FORCE_NEW_RACE_FLAG);
    // The finish leaves the player on the new iteration with no daily best, and asks for new
    // ghosts and a new race.
    EXPECT_EQ(game->services().lastParticipatedIteration(), kFirstIteration + 1);
    EXPECT_EQ(game::UserRecords(game->store()).getUserDailyRecord(),
              game::UserRecords::DEFAULT_RECORD_TIME);
    EXPECT_EQ(game->store().getInt("new_ghosts_needed_dc"), 1);
    // Both daily boards are checked, so a score sent for either the old or the new iteration would
    // show up.
    EXPECT_EQ(reader().board("DailyChallengeEven"), Board{});
    EXPECT_EQ(reader().board("DailyChallengeOdd"), Board{});
}

TEST_P(DailyChallengeTest, ANewIterationStartsAfreshOnceAndTheSameIterationChangesNothing) {
    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
    engine::PreferenceStore& store = game->store();
    const game::RaceEvent event =
        game::GlobalController::GetDailyChallengeRaceEvent(kFirstIteration);
    // Plants a downloaded ghost as three keys: the event's list of ids, where a colon ends the
    // entry, the racer and its paths. For g1 the list reads g1 and a colon.
    const auto keepGhost = [&](const std::string& id) {
        ASSERT_TRUE(store.setString(game::keys::savedRacerIdsOfEvent(event).name, id + ":"));
        ASSERT_TRUE(store.setString(id, "racer data"));
        ASSERT_TRUE(store.setString(game::keys::racerPaths(id, event).name, "paths"));
    };
    // Waits for the start routine to end, not for a screen, so the store is checked after its work
    // is done.
    const auto startAndWait = [&] {
        game->services().StartDailyChallenge();
        ASSERT_TRUE(game->runUntil(
            [&] { return !game->services().isRoutineRunning("_StartDailyChallenge"); }));
    };
    // The last iteration taken part in is the one before the current, which makes the first start
    // below count as new.
    game->services().setLastParticipatedIteration(kFirstIteration - 1);
    ASSERT_TRUE(game::UserRecords(store).setUserDailyRecord(11.0f));
    // Set to 0 so that the 1 expected after the start must have been written by it.
    ASSERT_TRUE(store.setInt("new_ghosts_needed_dc", 0));
    keepGhost("g1");

    startAndWait();
    EXPECT_TRUE(RaceVocabulary::DAILY_CHALLENGE);
    EXPECT_EQ(game->gc().setupManager->selectedRaceEvent, event);
    EXPECT_EQ(game->services().lastParticipatedIteration(), kFirstIteration);
    EXPECT_EQ(game::UserRecords(store).getUserDailyRecord(),
              game::UserRecords::DEFAULT_RECORD_TIME);
    EXPECT_EQ(store.getInt("new_ghosts_needed_dc"), 1);
    EXPECT_FALSE(store.hasKey("g1")) << "the daily event's downloaded ghosts are deleted";
    EXPECT_FALSE(store.hasKey(game::keys::savedRacerIdsOfEvent(event).name));

    // The same iteration again, with a daily best set and new ghosts downloaded meanwhile.
    ASSERT_TRUE(game->runUntil(
        [&] { return game->session().raceManager().raceStatus == RaceVocabulary::STATUS_MARKS; }));
    ASSERT_TRUE(game::UserRecords(store).setUserDailyRecord(10.0f));
    ASSERT_TRUE(store.setInt("new_ghosts_needed_dc", 0));
    keepGhost("g2");
    // The stored iteration now equals the service's, so the best of 10.0, the 0 for new ghosts and
    // the ghost g2 must all be left alone.
    startAndWait();
    EXPECT_FLOAT_EQ(game::UserRecords(store).getUserDailyRecord(), 10.0f);
    EXPECT_EQ(store.getInt("new_ghosts_needed_dc"), 0);
    EXPECT_TRUE(store.hasKey("g2"));
}

TEST_P(DailyChallengeTest, WithoutTheIterationTheStartLogsAndThePlayerStaysWhereTheyAre) {
    // The title data is deleted before the game starts, so the game can't have read an iteration
    // earlier.
    reader().post(backend::routes::kAdminTitleDataDelete, {{"key", "DailyChallengeIteration"}}, "",
                  kOperatorToken);
    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
    // The screen is noted before the attempt, to show that the failed start doesn't move the
    // player.
    const std::string screen = game->gc().currentScreen;
    game->services().StartDailyChallenge();
    ASSERT_TRUE(game->runUntil([&] {
        return engine::Log::count(
                   "Couldn't start daily challenge because iteration title data "
                   "couldn't be loaded...") == 1;
    }));
    EXPECT_EQ(engine::Log::count("GetDailyChallengeIteration(): couldn't find "
                                 "DailyChallengeIteration title data..."),
              1);
    EXPECT_EQ(game->gc().currentScreen, screen);
    EXPECT_FALSE(RaceVocabulary::DAILY_CHALLENGE);
    // -1 is the key's default, so the failed start has not recorded any iteration.
    EXPECT_EQ(game->services().lastParticipatedIteration(), -1);
}

// Only the embedded service is used: the test of the moving iteration sets the clock and calls the
// rotation through embedded_.
INSTANTIATE_TEST_SUITE_P(EmbeddedService, DailyChallengeTest,
                         ::testing::Values(ServiceKind::Embedded));

}  // namespace
}  // namespace online_test
