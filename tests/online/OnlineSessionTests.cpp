// The game against the real service on loopback, embedded and as its own process: login,
// the display name, a best on the boards, the daily boards and the result sheet's records.
#include "game/core/GhostText.h"
#include "game/online/ScoreEncoding.h"
#include "game/race/UserRecords.h"
#include "game/scene/RacerTemplate.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using game::RaceVocabulary;
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;

// Runs each test against both kinds of service. The helpers put a racer and a race state in place
// so that the result sheet can be used without running a race.
class OnlineSessionTest : public OnlineTest {
  protected:
    /// A racer of the race for the sheet to tag.
    game::PlayerAttributes& racerOfTheRace(Installation& game) {
        engine::GameObject& racer = game::makeRacerFromTemplate(
            game.session().scene(), "Player", std::string(RaceVocabulary::PLAYER_TAG));
        // evaluateUserFinish writes its tag to the race manager's racer, so both pointers must be
        // set before it is called.
        game::RaceManager& rm = game.session().raceManager();
        rm.player = &racer;
        rm.playerAtt = racer.getComponent<game::PlayerAttributes>();
        return *rm.playerAtt;
    }
    /// The result sheet's header written for a race of `raceEvent`.
    void writeHeader(Installation& game, game::RaceEvent raceEvent, bool daily) {
        // The daily status is static and stays set after the call, so each header sets it afresh
        // to choose between the event's record and the daily one.
        RaceVocabulary::SetDailyChallengeStatus(daily);
        game.session().raceManager().raceEvent = raceEvent;
        game::ResultSheet& sheet = game.session().resultSheet();
        // Emptied so that a later search finds only what this header wrote; otherwise the check
        // for a missing daily record would meet the previous text.
        sheet.resultsText_wrAndPb->text.clear();
        sheet.startResultSheetHeader();
        ASSERT_TRUE(game.runUntil([&] { return !sheet.isRoutineRunning("setResultSheetHeader"); }));
    }
    /// The tag the sheet gives a finish in `time` s.
    std::string tagOf(Installation& game, float time) {
        game::PlayerAttributes& att = racerOfTheRace(game);
        game::RaceManager& rm = game.session().raceManager();
        // Both bests are set to 1 s, which none of the tested times beats, so only a record can
        // bring the WR or DR tag. The record times are those left by the last writeHeader.
        rm.userPB_time = rm.userDPB_time = 1.0f;
        game.session().resultSheet().evaluateUserFinish(time);
        return att.resultTag;
    }
};

TEST_P(OnlineSessionTest, AFreshInstallLogsInNamesItselfAndItsHundredBestReachesTheBoards) {
    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
    const std::string account = game->tallyhub().thisUserTallyhubId;
    EXPECT_EQ(engine::Log::count("login/account create success; TallyhubId: " + account), 1);

    // The first start's name window, past the buttons' cooldown.
    game->runFrames(40);
    ASSERT_TRUE(game->gc().screens.nameInputWindow->activeSelf());
    game->gc().screens.nameWindow.field->setText("Ada");
    game->gc().OnConfirmName();
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().thisUserDisplayName == "Ada"; }));

    // finishRace returns after the send is over, so the boards can be read at once without another
    // wait.
    ASSERT_TRUE(game->finishRace(k100m, 10.5f));
    const ServiceReader service = reader();
    EXPECT_EQ(service.board("100m"), (Board{{account, -105000}}));
    const std::int32_t total = game->store().getInt("Total Score");
    EXPECT_GT(total, 0);
    EXPECT_EQ(service.board("Total Score"), (Board{{account, total}}));

    const auto data = service.playerData(account);
    for (const char* key : {"RacerName_100m", "RacerData_100m", "Date_100m", "FlagNumber",
                            "UserTotalScore", "Date_UserTotalScore"}) {
        EXPECT_EQ(data.count(key), 1u) << key;
    }
    // Together with the six keys checked above, the size shows that nothing else was written for
    // the account.
    EXPECT_EQ(data.size(), 6u);
    EXPECT_EQ(data.at("RacerName_100m"), "Ada");
    EXPECT_EQ(data.at("FlagNumber"), "12");
    EXPECT_EQ(data.at("UserTotalScore"), std::to_string(total));
    EXPECT_TRUE(game::splitGhostText(data.at("RacerData_100m")).ok());
    // Dated by the service's clock, not the device's.
    ASSERT_TRUE(game->timeManager().anchored);
    EXPECT_EQ(data.at("Date_100m"), game->timeManager().DateToString());
    EXPECT_NE(data.at("Date_100m"), "3/14/2024");
    // Only the embedded service runs on the fixture's clock, so a fixed date can be expected
    // there; the process is checked against the game's anchored date alone.
    if (GetParam() == ServiceKind::Embedded) {
        EXPECT_EQ(data.at("Date_100m"), "3/14/2026");
        EXPECT_EQ(game::UserRecords(game->store()).getUserRecordDate(k100m), "3/14/2026");
    }
    EXPECT_EQ(game::readKey(game->store(), game::keys::unsentScore(k100m)), "NA")
        << "a package that arrived is no longer kept";
}

TEST_P(OnlineSessionTest, ADailyBestGoesToTheBoardOfItsIteration) {
    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
    const std::string account = game->tallyhub().thisUserTallyhubId;
    // A fast personal best, so that the daily bests below are daily bests only.
    ASSERT_TRUE(game::UserRecords(game->store()).setUserRecord(k100m, 5.0f, "1/1/2026"));

    struct Case {
        std::int32_t iteration;
        const char* board;
        const char* otherBoard;
        float time;
    };
    for (const Case& c : {Case{8, "DailyChallengeEven", "DailyChallengeOdd", 12.5f},
                          Case{9, "DailyChallengeOdd", "DailyChallengeEven", 12.25f}}) {
        SCOPED_TRACE(c.iteration);
        reader().setTitle("DailyChallengeIteration", std::to_string(c.iteration));
        // The game learns of the changed title through this update, so it has to succeed before
        // the board's name is checked.
        game->services().UpdateDailyChallengeInfo();
        ASSERT_TRUE(game->runUntil([&] { return game->services().dailyChallengeInfoSucceeded(); }));
        EXPECT_EQ(game->tallyhub().GetDailyChallengeLeaderboardName(), c.board);
        game->services().setLastParticipatedIteration(c.iteration);
        // A very slow daily record, so the time of this pass is a daily best whatever the pass
        // before left in the store.
        ASSERT_TRUE(game::UserRecords(game->store()).setUserDailyRecord(99999.0f));

        ASSERT_TRUE(game->finishRace(k100m, c.time, true));
        const Board board = reader().board(c.board);
        EXPECT_EQ(board, (Board{{account, game::ScoreEncoding::encodeTime(c.time)}}));
        // The other board need not be empty: in the second pass it can still hold the 12.5 s entry
        // (-125000) from the first. What must not be there is this pass's time.
        for (const auto& entry : reader().board(c.otherBoard)) {
            EXPECT_NE(entry.second, game::ScoreEncoding::encodeTime(c.time));
        }
    }
    const auto data = reader().playerData(account);
    EXPECT_EQ(data.count("RacerName_DC"), 1u);
    EXPECT_EQ(data.count("RacerData_DC"), 1u);
    EXPECT_EQ(data.count("FlagNumber"), 1u);
    EXPECT_EQ(data.count("RacerName_100m"), 0u) << "a daily best is not the event's best";
    EXPECT_EQ(data.count("Date_DC"), 0u) << "a daily send writes no date";
}

TEST_P(OnlineSessionTest, TheResultSheetShowsTheServicesRecordsAndTagsTheTimesThatBeatThem) {
    const ServiceReader service = reader();
    const ServiceReader::Player holder = service.login("holder", "Bolt");
    // The holder's records are in place before the game starts: -98765 is 9.8765 s on the 100 m
    // board, and -100000 is 10 s on the odd board, which iteration 9 uses.
    service.submit(holder, "100m", -98765);
    service.submit(holder, "DailyChallengeOdd", -100000);
    service.writeData(holder, {{"FlagNumber", "5"}, {"Date_100m", "3/14/2021"}});
    service.setTitle("DailyChallengeIteration", "9");

    auto game = startGame("ada");
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
    game::RaceManager& rm = game->session().raceManager();
    // A reference, not a copy, so it shows the text of whichever header was written last.
    const std::string& records = game->session().resultSheet().resultsText_wrAndPb->text;

    writeHeader(*game, k100m, false);
    EXPECT_FLOAT_EQ(rm.wr_time, 9.8765f);
    EXPECT_EQ(rm.wr_name, "Bolt");
    EXPECT_EQ(rm.wr_flag, 5);
    EXPECT_EQ(rm.wr_date, "3/14/2021");
    EXPECT_NE(records.find("世界最好"), std::string::npos) << records;
    // The sheet rounds to two decimals: 9.8765 s is shown as 9.88, though wr_time keeps the finer
    // value.
    EXPECT_NE(records.find("9.88   <sprite=5> Bolt"), std::string::npos) << records;
    EXPECT_NE(records.find("3/14/2021"), std::string::npos) << records;
    EXPECT_NE(tagOf(*game, 9.5f).find(">WR<"), std::string::npos);
    EXPECT_EQ(tagOf(*game, 9.9f).find(">WR<"), std::string::npos);

    game->services().UpdateDailyChallengeInfo();
    ASSERT_TRUE(game->runUntil([&] { return game->services().dailyChallengeInfoSucceeded(); }));
    writeHeader(*game, k100m, true);
    EXPECT_FLOAT_EQ(rm.dwr_time, 10.0f);
    EXPECT_EQ(rm.dwr_name, "Bolt");
    EXPECT_NE(records.find("Daily world record</u>\n10.00   <sprite=5> Bolt"), std::string::npos)
        << records;
    // 9.99 s beats the 10 s record and 10.01 s does not, which brackets the limit to a hundredth
    // on each side.
    EXPECT_NE(tagOf(*game, 9.99f).find(">DR<"), std::string::npos);
    EXPECT_EQ(tagOf(*game, 10.01f).find(">DR<"), std::string::npos);

    // Nobody on the next iteration's board: no record line, and any time is the record.
    service.setTitle("DailyChallengeIteration", "10");
    // Iteration 10 is even, so the game turns to the board on which the holder has no entry.
    game->services().UpdateDailyChallengeInfo();
    ASSERT_TRUE(game->runUntil([&] { return game->services().dailyChallengeInfoSucceeded(); }));
    writeHeader(*game, k100m, true);
    EXPECT_EQ(records.find("Daily world record"), std::string::npos) << records;
    EXPECT_NE(tagOf(*game, 59.0f).find(">DR<"), std::string::npos);
}

// The name generator ends each test's name in Embedded or Process instead of an index, which also
// reaches the directory name made in SetUp.
INSTANTIATE_TEST_SUITE_P(RealService, OnlineSessionTest,
                         ::testing::Values(ServiceKind::Embedded, ServiceKind::Process),
                         [](const auto& info) {
                             return info.param == ServiceKind::Embedded ? "Embedded" : "Process";
                         });

}  // namespace
}  // namespace online_test
