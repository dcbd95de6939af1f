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
constexpr std::int64_t kNextMidnight = 1773532800;  // 2026-03-15T00:00:00Z

class DailyChallengeTest : public OnlineTest {
  protected:
    void TearDown() override {
        RaceVocabulary::FORCE_NEW_RACE_FLAG = false;
        OnlineTest::TearDown();
    }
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
    ASSERT_TRUE(game::writeKey(bea->store(), game::keys::playerFlagNumber, 40));
    ASSERT_TRUE(game::writeKey(bea->store(), game::keys::displayName, "Bea"));

    readIteration(*ada);
    readIteration(*bea);
    EXPECT_EQ(ada->tallyhub().dailyChallengeIteration, kFirstIteration);
    EXPECT_EQ(ada->tallyhub().dailyChallengeRaceEvent, bea->tallyhub().dailyChallengeRaceEvent);
    EXPECT_EQ(ada->tallyhub().dailyChallengeRaceEvent,
              game::GlobalController::GetDailyChallengeRaceEvent(kFirstIteration));
    const DailyRacer adas = dailyRacer(*ada);
    const DailyRacer beas = dailyRacer(*bea);
    EXPECT_EQ(adas.rest, beas.rest);
    EXPECT_EQ(beas.id, "DC_install-bea");
    EXPECT_EQ(beas.name, "Bea");
    EXPECT_EQ(beas.flag, 40);

    reader().setTitle("DailyChallengeIteration", std::to_string(kFirstIteration + 1));
    readIteration(*ada);
    EXPECT_NE(dailyRacer(*ada).rest, adas.rest) << "the next iteration brings another racer";
}

TEST_P(DailyChallengeTest, TheDailyChallengeStartsASessionOfItsEventWithItsRacer) {
    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
    ASSERT_TRUE(game::UserRecords(game->store()).setUserDailyRecord(12.0f));
    game->runFrames(40);
    game->gc().OnButtonPressStartDailyChallenge();

    game::RaceManager& rm = game->session().raceManager();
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
    ASSERT_TRUE(game::UserRecords(game->store()).setUserRecord(k100m, 5.0f, "1/1/2026"));
    readIteration(*game);
    game->services().setLastParticipatedIteration(kFirstIteration);
    ASSERT_TRUE(game::UserRecords(game->store()).setUserDailyRecord(99999.0f));

    // Midnight passes during the race: the service moves on to the next challenge.
    setServiceTime(kNextMidnight + 1);
    ASSERT_TRUE(embedded_->dailyRotation()->advanceIfDue().value());
    ASSERT_TRUE(game->finishRace(k100m, 12.0f, true));

    EXPECT_EQ(engine::Log::count("Daily Challenge iteration change mid-race; not counting DPB and "
                                 "flagging to start new race"),
              1);
    EXPECT_TRUE(RaceVocabulary::FORCE_NEW_RACE_FLAG);
    EXPECT_EQ(game->services().lastParticipatedIteration(), kFirstIteration + 1);
    EXPECT_EQ(game::UserRecords(game->store()).getUserDailyRecord(),
              game::UserRecords::DEFAULT_RECORD_TIME);
    EXPECT_EQ(game->store().getInt("new_ghosts_needed_dc"), 1);
    EXPECT_EQ(reader().board("DailyChallengeEven"), Board{});
    EXPECT_EQ(reader().board("DailyChallengeOdd"), Board{});
}

INSTANTIATE_TEST_SUITE_P(EmbeddedService, DailyChallengeTest,
                         ::testing::Values(ServiceKind::Embedded));

}  // namespace
}  // namespace online_test
