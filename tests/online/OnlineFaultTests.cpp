// The game when the service is down, refuses a call, or takes calls and never answers:
// nothing waits forever and no score is lost.
#include "game/core/RacerDataFormat.h"
#include "game/online/ScoreEncoding.h"
#include "game/race/ScoreCalculator.h"
#include "game/race/UserRecords.h"
#include "game/scene/RacerTemplate.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using game::RaceVocabulary;
using namespace std::chrono_literals;
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;
constexpr game::RaceEvent k200m = RaceVocabulary::RACE_EVENT_200M;
constexpr game::RaceEvent k400m = RaceVocabulary::RACE_EVENT_400M;
/// Short enough that the silent service's waits pass quickly.
constexpr auto kShortLimit = 300ms;

// The helpers read the installation's store rather than a manager's state, so the assertions see
// what the next start of the game would find.
class OnlineFaultTest : public OnlineTest {
  protected:
    static std::string unsent(Installation& game, game::RaceEvent raceEvent) {
        return game::readKey(game.store(), game::keys::unsentScore(raceEvent));
    }
    // Goes through the game's own parser, so "NA" or a package that does not parse gives nullopt,
    // and a comparison with a time fails instead of reading a wrong number.
    static std::optional<float> unsentTime(Installation& game, game::RaceEvent raceEvent) {
        const auto package = game::ScorePackage::parse(unsent(game, raceEvent));
        return package ? std::optional<float>(package->time) : std::nullopt;
    }
    /// A package of the player's racer with a best of `time` in `raceEvent`.
    static std::string packageFor(Installation& game, game::RaceEvent raceEvent, float time) {
        engine::GameObject& racer = game::makeRacerFromTemplate(
            game.session().scene(), "Player", std::string(RaceVocabulary::PLAYER_TAG));
        auto& att = *racer.getComponent<game::PlayerAttributes>();
        att.racerName = "Ada";
        att.flagNumber = 12;
        // The encoder takes the package's time from this slot, indexed by the event; finishTime is
        // left alone here.
        att.personalBests[static_cast<std::size_t>(raceEvent)] = time;
        return game::encodeScorePackage(att, raceEvent, game::kNoNewTotalScore);
    }
    // Runs the header routine to its end, after which the race manager's wr_ fields can be
    // checked. A failed assertion leaves this helper only, so the calling test goes on to its next
    // line.
    static void writeHeader(Installation& game, game::RaceEvent raceEvent) {
        game.session().raceManager().raceEvent = raceEvent;
        game::ResultSheet& sheet = game.session().resultSheet();
        sheet.startResultSheetHeader();
        ASSERT_TRUE(game.runUntil([&] { return !sheet.isRoutineRunning("setResultSheetHeader"); }))
            << "the header waits forever";
    }
};

TEST_P(OnlineFaultTest, ABestSetWhileTheServiceIsDownIsKeptAndSentAfterTheNextLogin) {
    // SetUp has already started the service. Once it is stopped, url() still gives the port it
    // had, so the game starts against an address where the service no longer listens.
    stopService();
    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loginError; }));
    EXPECT_EQ(engine::Log::count("notification: Leaderboard connection failed, your scores will "
                                 "still be saved!"),
              1);
    EXPECT_EQ(game->gc().setupManager->opponentType, game::SetupManager::BOTS);

    ASSERT_TRUE(game->finishRace(k200m, 22.5f)) << "the end of the race is held up";
    EXPECT_EQ(unsentTime(*game, k200m), 22.5f);
    // A second best while still offline replaces the first.
    ASSERT_TRUE(game->finishRace(k200m, 22.25f));
    EXPECT_EQ(unsentTime(*game, k200m), 22.25f);
    const std::string kept = unsent(*game, k200m);
    // Ends the first installation before the second opens the same prefs.db; the kept package has
    // to survive in the file alone.
    game.reset();

    startService(ServiceKind::Embedded);
    auto again = startGame("ada");
    // This start runs no race, so the package can reach the board only by being sent from the
    // store after the login.
    ASSERT_TRUE(again->runUntil([&] { return unsent(*again, k200m) == "NA"; }));
    const std::string account = again->tallyhub().thisUserTallyhubId;
    // 22.25 s is stored as -222500; the replaced 22.5 s would have been -225000.
    EXPECT_EQ(reader().board("200m"), (Board{{account, -222500}}));
    EXPECT_EQ(reader().playerData(account).count("RacerData_200m"), 1u);
    EXPECT_FALSE(kept.empty());
}

TEST_P(OnlineFaultTest, TwoEventsSentTogetherEachSettleTheirOwnPackage) {
    ServiceProxy proxy(url());
    proxy.refuseBodiesWith("200m");
    auto game = installGame("ada", proxy.url());
    // Both packages are written between installing and starting, so the first login already finds
    // them in the store.
    ASSERT_TRUE(game::writeKey(game->store(), game::keys::unsentScore(k100m),
                               packageFor(*game, k100m, 10.75f)));
    ASSERT_TRUE(game::writeKey(game->store(), game::keys::unsentScore(k200m),
                               packageFor(*game, k200m, 21.5f)));
    game->session().startGame();

    // Both go out after the login, side by side; the 200 m one is refused.
    ASSERT_TRUE(game->runUntil([&] {
        // Success is seen in the store and refusal in the log. Waiting for both makes no
        // assumption about which send ends first.
        return unsent(*game, k100m) == "NA" &&
               engine::Log::count("Error sending time to leaderboard") > 0;
    }));
    // Half a second more of game time (30 frames of 1/60 s), in which a send that cleared the
    // wrong event's key would show.
    game->runFrames(30);
    EXPECT_EQ(unsentTime(*game, k200m), 21.5f) << "a refused send keeps its own package";
    const std::string account = game->tallyhub().thisUserTallyhubId;
    EXPECT_EQ(reader().board("100m"), (Board{{account, -107500}}));
    EXPECT_EQ(reader().board("200m"), Board{});
    game.reset();

    auto again = startGame("ada");
    ASSERT_TRUE(again->runUntil([&] { return unsent(*again, k200m) == "NA"; }));
    EXPECT_EQ(reader().board("200m"), (Board{{account, -215000}}));
}

TEST_P(OnlineFaultTest, ASendNeverRemovesAFasterPackageKeptForItsEvent) {
    ServiceProxy proxy(url());
    auto game = installGame("ada", proxy.url());
    game->session().startGame();
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
    // Set after the login, so the held write counted below is the one made by the submitted score.
    proxy.hold("/v1/player-data/write");
    // An older, slower package goes out; while it waits, a faster best is kept.
    game->services().submitScore(packageFor(*game, k100m, 11.0f), k100m, "", false);
    // The held call proves that the slower send is under way before the store changes. Writing the
    // 10.5 s package earlier would test a different order.
    ASSERT_TRUE(game->runUntil([&] { return proxy.heldCalls("/v1/player-data/write") == 1; }));
    ASSERT_TRUE(game::writeKey(game->store(), game::keys::unsentScore(k100m),
                               packageFor(*game, k100m, 10.5f)));
    proxy.release();
    ASSERT_TRUE(game->runUntil([&] { return game->services().scoreSendFinished(k100m, false); }));
    // When the 11.0 s send ends, it has to leave a key that now holds another package. Clearing it
    // regardless would turn this value into nullopt.
    EXPECT_EQ(unsentTime(*game, k100m), 10.5f);
}

TEST_P(OnlineFaultTest, APortThatNeverAnswersEndsEveryWaitingRoutineByItsTimeout) {
    SilentSocket silent;
    auto game = installGame("ada", silent.url(), kShortLimit);
    game->session().startGame();
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loginError; }));
    EXPECT_EQ(engine::Log::count("Error logging in/creating account"), 1);

    // finishRace returns true only once scoreSendFinished holds, so this also shows that the send
    // ends although no login succeeded.
    ASSERT_TRUE(game->finishRace(k200m, 22.5f)) << "the end of the race is held up";
    EXPECT_EQ(unsentTime(*game, k200m), 22.5f);
    writeHeader(*game, k200m);
    EXPECT_EQ(game->session().raceManager().wr_name, "NA");
    game->services().StartDailyChallenge();
    ASSERT_TRUE(game->runUntil([&] {
        return engine::Log::count(
                   "Couldn't start daily challenge because iteration title data "
                   "couldn't be loaded...") == 1;
    }));
    EXPECT_FALSE(game->services().isRoutineRunning("_StartDailyChallenge"));
}

TEST_P(OnlineFaultTest, AServiceThatFallsSilentAfterTheLoginEndsEveryWaitingRoutineByItsTimeout) {
    ServiceProxy proxy(url());
    auto game = installGame("ada", proxy.url(), kShortLimit);
    game->session().startGame();
    // Waits for the version check's message and not just for the login, so that the start's calls
    // have got that far before the proxy goes silent.
    ASSERT_TRUE(game->runUntil([&] { return engine::Log::count("this app version: ") == 1; }));
    proxy.hold("*");

    ASSERT_TRUE(game->finishRace(k100m, 10.5f)) << "the end of the race is held up";
    EXPECT_EQ(unsentTime(*game, k100m), 10.5f);
    // At least one held update shows that the score was really sent and that its wait ended,
    // rather than the send being skipped.
    EXPECT_GE(proxy.heldCalls("/v1/statistics/update"), 1);
    writeHeader(*game, k100m);
    EXPECT_EQ(game->session().raceManager().wr_name, "NA");
    game->services().UpdateDailyChallengeInfo();
    ASSERT_TRUE(game->runUntil([&] { return game->services().dailyChallengeInfoFailed(); }));
    // The connection watch finds the session lost.
    ASSERT_TRUE(game->runUntil(
        [&] { return engine::Log::count("TestConnection(): connection failed") > 0; }));
    EXPECT_FALSE(game->tallyhub().loggedIn);
}

TEST_P(OnlineFaultTest, AScoreTheOperatorDeletedResetsItsRecordAfterTheNextLogin) {
    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
    ASSERT_TRUE(game->finishRace(k400m, 52.0f));
    ASSERT_TRUE(game->finishRace(k100m, 10.5f));
    const std::string account = game->tallyhub().thisUserTallyhubId;
    game.reset();
    reader().post(backend::routes::kAdminStatisticDelete,
                  {{"accountId", account}, {"statistic", "400m"}}, "", kOperatorToken);

    auto again = startGame("ada");
    const game::UserRecords records(again->store());
    ASSERT_TRUE(again->runUntil([&] {
        // The reset record can be seen while the routine is still at work. Waiting for its end as
        // well lets the date and the total settle before they are read.
        return records.getUserRecordTime(k400m) == game::UserRecords::DEFAULT_RECORD_TIME &&
               !again->services().isRoutineRunning("_CheckForScoreDeletion");
    }));
    EXPECT_EQ(engine::Log::count("raceEvent 3 - has sent score data but current leaderboard score "
                                 "is 0..."),
              1);
    EXPECT_EQ(records.getUserRecordDate(k400m), "3/14/2026");
    EXPECT_FLOAT_EQ(records.getUserRecordTime(k100m), 10.5f) << "a score still on its board stays";
    EXPECT_EQ(again->store().getInt("Total Score"),
              game::ScoreCalculator::calculateScore_user(records));
}

TEST_P(OnlineFaultTest, TheVersionCheckComparesDottedVersionsPartByPart) {
    // Read as decimals, 2.9 would beat 2.12; part by part, 9 is less than 12, so no update is due.
    struct Case {
        const char* latest;
        bool upToDate;
    };
    // This build is 2.12: 2.9 and 2.1 are older, 2.13 and 3 newer.
    for (const Case& c : {Case{"2.9", true}, Case{"2.1", true}, Case{"2.12", true},
                          Case{"2.13", false}, Case{"3", false}}) {
        SCOPED_TRACE(c.latest);
        reader().setTitle("Most Recent Version", c.latest);
        // Without this, the message of the previous pass would satisfy the wait below at once, and
        // the flags would be read before this pass's check.
        engine::Log::clear();
        auto game = startGame("ada");
        ASSERT_TRUE(
            game->runUntil([&] { return engine::Log::count("most recent app version: ") == 1; }));
        game->runFrames(5);
        EXPECT_EQ(game->tallyhub().APP_VERSION_UP_TO_DATE, c.upToDate);
        EXPECT_EQ(game->tallyhub().SHOW_UPDATE_PROMPT, !c.upToDate);
        EXPECT_EQ(game->services().onlineOpponentsAvailable(), c.upToDate);
    }
}

TEST_P(OnlineFaultTest, TheDateServiceFollowsTheServiceAndTheDeviceBeforeItsFirstAnswer) {
    SilentSocket silent;
    auto offline = installGame("offline", silent.url(), kShortLimit);
    offline->session().startGame();
    EXPECT_EQ(offline->timeManager().dateText(), "3/14/2024") << "the device's date";
    // DateToString shows the service's own time, still at zero seconds, which reads as 1/1/1 and
    // not as the device's date.
    EXPECT_EQ(offline->timeManager().DateToString(), "1/1/1");
    offline.reset();

    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->timeManager().anchored; }));
    EXPECT_EQ(game->timeManager().dateText(), "3/14/2026");
    // Ten minutes of logged-in play later the clock asks again.
    setServiceTime(kServiceStart + 3 * 24 * 3600);
    // One second short of the ten minutes, so about 60 frames bring the next question instead of
    // 36000.
    game->timeManager().timeElapsed = 599.0f;
    EXPECT_EQ(game->timeManager().dateText(), "3/14/2026");
    ASSERT_TRUE(game->runUntil([&] { return game->timeManager().dateText() == "3/17/2026"; }));
}

// Embedded only: the tests restart the service as that kind, and setServiceTime moves a clock that
// the separate process does not read.
INSTANTIATE_TEST_SUITE_P(EmbeddedService, OnlineFaultTest,
                         ::testing::Values(ServiceKind::Embedded));

}  // namespace
}  // namespace online_test
