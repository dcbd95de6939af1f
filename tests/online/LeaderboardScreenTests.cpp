// The leaderboard screen against a service whose boards the tests set: the rows, paging, the
// player's own line, the jump to the player's page, and the daily board.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/ui/UiDriver.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/TipsManager.h"
#include "game/online/LeaderboardEntryButtonController.h"
#include "game/online/LeaderboardManager.h"
#include "game/race/UserRecords.h"
#include "tests/online/FakeService.h"
#include "tests/online/OnlineFixture.h"

namespace {

namespace fs = std::filesystem;
using game::RaceVocabulary;
using online_test::FakeService;
using online_test::Installation;
using json = nlohmann::json;

/// What one row shows.
struct RowText {
    std::string placing, name, date, flag, score;
    // Lets whole lists of rows be compared in one EXPECT_EQ.
    bool operator==(const RowText&) const = default;
};

// GoogleTest finds this operator beside the type and prints readable rows when a comparison fails.
std::ostream& operator<<(std::ostream& out, const RowText& r) {
    return out << r.placing << " | " << r.name << " | " << r.date << " | " << r.flag << " | "
               << r.score;
}

class LeaderboardScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("sprintline-lbscreen-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(getpid()));
        fs::remove_all(dir_);
        engine::Log::setEcho(false);
        // The iteration does two jobs: being even it selects the DailyChallengeEven board, and as
        // a seed it picks the daily event.
        fake_.setTitle("DailyChallengeIteration", "8");
    }
    void TearDown() override {
        // The game goes first, while its service still runs and before its directory is deleted.
        game_.reset();
        engine::Log::setEcho(true);
        fs::remove_all(dir_);
    }

    // Starts a game on the fake service, waits for its login and returns its leaderboard manager.
    // A second call in the same test replaces the game but keeps the directory and the install
    // name. References taken from the earlier game dangle from then on, so fetch them anew.
    game::LeaderboardManager& start() {
        game_ = std::make_unique<Installation>(dir_ / "game", fake_.url(), "install-a");
        game_->session().startGame();
        EXPECT_TRUE(game_->runUntil([this] { return game_->tallyhub().loggedIn; }));
        game_->runFrames(30);
        return game_->leaderboards();
    }
    /// Waits for the page and the rank line asked for last.
    void settle() {
        // Opening a board, changing page and the daily board work through these three routines.
        // One that was not started counts as not running, so settle() also returns when a press
        // asked for nothing.
        game::LeaderboardManager& lbm = game_->leaderboards();
        EXPECT_TRUE(game_->runUntil([&] {
            return !lbm.isRoutineRunning("pageRoutine") &&
                   !lbm.isRoutineRunning("getThisUserInfo") &&
                   !lbm.isRoutineRunning("_SetLeaderboardDailyChallenge");
        }));
    }
    void show(game::RaceEvent event) {
        game_->leaderboards().SetLeaderboard(event);
        settle();
    }
    std::vector<RowText> rows() {
        std::vector<RowText> shown;
        // The row widgets are reused from page to page and unused ones are switched off. Skipping
        // those means an index into the result need not match the widget's index.
        for (const game::LeaderboardRowWidgets& row : game_->leaderboards().widgets.rows) {
            if (row.button->gameObject().activeSelf()) {
                shown.push_back({row.placing->text, row.username->text, row.date->text,
                                 row.flag->text, row.score->text});
            }
        }
        return shown;
    }
    std::string rankLine() { return game_->leaderboards().widgets.yourRankNumText->text; }
    /// A board of `count` entries, times from 10 s on.
    void fillBoard(const std::string& statistic, int count) {
        std::vector<json> entries;
        for (int i = 0; i < count; ++i) {
            // Values fall by 10, one millisecond, per entry: entry 0 is 10.000 s and entry 3 is
            // 10.003 s. They stay in ranking order, and none is 0, which would cost the entry its
            // row.
            entries.push_back(FakeService::entry("P" + std::to_string(i), i, -100000 - i * 10));
        }
        fake_.setBoard(statistic, entries);
    }

    fs::path dir_;
    FakeService fake_;
    // Declared after the service so that it is destroyed before it.
    std::unique_ptr<Installation> game_;
};

TEST_F(LeaderboardScreen, RowsShowPlaceNameDateFlagAndScore) {
    fake_.setBoard(
        "100m",
        {FakeService::entry("P0", 0, -98765, "Ann"), FakeService::entry("P1", 1, 0, "Zero"),
         FakeService::entry("P2", 2, -105000, "Ben"), FakeService::entry("P3", 3, -110000, "Cy")});
    // Ben and Cy reach an empty date and flag by opposite ways: Ben stores the 1/1/1 date and no
    // flag, Cy stores flag -1 and no date.
    fake_.setPlayerData(
        "P0", {{"RacerName_100m", "Ada"}, {"Date_100m", "3/7/2024"}, {"FlagNumber", "12"}});
    fake_.setPlayerData("P2", {{"RacerName_100m", "Bo"}, {"Date_100m", "1/1/1"}});
    fake_.setPlayerData("P3", {{"RacerName_100m", "Cy"}, {"FlagNumber", "-1"}});
    fake_.setBoard("Total Score", {FakeService::entry("P0", 0, 1234, "Ann")});
    start();
    show(RaceVocabulary::RACE_EVENT_100M);
    // The name is the account's display name, not the racer's: Ann, not Ada. The place is the
    // position plus one, so the entry skipped at position 1 leaves a gap between 1 and 3. The
    // value -98765 is 9.8765 s and shows rounded as 9.877.
    EXPECT_EQ(rows(), (std::vector<RowText>{
                          {"1", "Ann", "3/7/2024", "<size=36><sprite=12></size>", "9.877 sec"},
                          {"3", "Ben", "", "<size=36> </size>", "10.500 sec"},
                          {"4", "Cy", "", "<size=36> </size>", "11.000 sec"},
                      }))
        << "an entry of value 0 gets no row; 1/1/1 shows no date, flag -1 no flag";
    EXPECT_EQ(game_->leaderboards().widgets.eventText->text,
              RaceVocabulary::RaceEventToStringFancy(RaceVocabulary::RACE_EVENT_100M));

    // A total is a plain positive number of points, shown without the conversion that times go
    // through.
    show(RaceVocabulary::TOTAL_SCORE_EVENT);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].score, "1234 pts");
    EXPECT_EQ(game_->leaderboards().widgets.eventText->text, "Combined total");
}

TEST_F(LeaderboardScreen, PagingGoesOnWhileAPageHeldNineEntriesOrMore) {
    struct Case {
        int entries;
        int resultsPerPage;
        bool nextAllowed;
    };
    // After a page has loaded, resultsPerPage is one more than the entries it held. Nine entries
    // give 10 and let nextPage() through, eight give 9 and block it. Each case starts a new game
    // so that it begins on page 0.
    for (const Case& c : {Case{10, 11, true}, Case{9, 10, true}, Case{8, 9, false}}) {
        fillBoard("200m", c.entries);
        game::LeaderboardManager& lbm = start();
        show(RaceVocabulary::RACE_EVENT_200M);
        EXPECT_EQ(lbm.resultsPerPage, c.resultsPerPage) << c.entries;
        lbm.nextPage();
        settle();
        // pageNum counts from 0, its label from 1.
        EXPECT_EQ(lbm.pageNum, c.nextAllowed ? 1 : 0) << c.entries;
        EXPECT_EQ(lbm.widgets.pageNumText->text, c.nextAllowed ? "2" : "1");
    }
    // Previous page on page 0 asks for nothing.
    game::LeaderboardManager& lbm = start();
    show(RaceVocabulary::RACE_EVENT_200M);
    // Counted after the first page has settled, so a difference could come just from prevPage().
    const int pagesAsked = fake_.calls(backend::routes::kLeaderboard);
    lbm.prevPage();
    settle();
    EXPECT_EQ(lbm.pageNum, 0);
    EXPECT_EQ(fake_.calls(backend::routes::kLeaderboard), pagesAsked);
}

TEST_F(LeaderboardScreen, TheRankLineAndTheJumpToThePlayersPage) {
    struct Case {
        game::RaceEvent event;
        std::int64_t position;
        std::int32_t players;
        const char* line;
    };
    // Sixty entries reach past position 39, so the jump at the end finds a full page.
    fillBoard("200m", 60);
    // The share is the rank over the player count: position 4 is rank 5, and 5 of 1000 is 0.50%.
    // Likewise 150 of 1000 is 15.0%, 38 of 60 is 63.3% and 10 of 50 is 20.0%. The small share has
    // two decimals, the larger ones have one.
    for (const Case& c : {
             Case{RaceVocabulary::RACE_EVENT_200M, 4, 1000,
                  "21.50s  \u2022  #5  \u2022  top 0.50%"},
             Case{RaceVocabulary::RACE_EVENT_200M, 149, 1000,
                  "21.50s  \u2022  #150  \u2022  top 15.0%"},
             Case{RaceVocabulary::RACE_EVENT_200M, 37, 60,
                  "21.50s  \u2022  #38  \u2022  top 63.3%"},
             Case{RaceVocabulary::TOTAL_SCORE_EVENT, 9, 50,
                  "1234pts  \u2022  #10  \u2022  top 20.0%"},
         }) {
        const std::string board = RaceVocabulary::RaceEventToString(c.event);
        // The entry supplies the position but not the score on the line. In the total case its
        // value is still -215000, yet the line reads 1234pts, taken from the game's own store.
        fake_.setOwnEntry(board, FakeService::entry(fake_.account, c.position, -215000));
        // The number of players comes from title data under a key built from the board's name.
        fake_.setTitle("Player Count " + board, std::to_string(c.players));
        start();
        // The record and the total must be stored before show(), which builds the line from them.
        ASSERT_TRUE(game::UserRecords(game_->store())
                        .setUserRecord(RaceVocabulary::RACE_EVENT_200M, 21.5f, "3/7/2024"));
        ASSERT_TRUE(game::writeKey(game_->store(), game::keys::totalScore, 1234));
        show(c.event);
        EXPECT_EQ(rankLine(), c.line);
        EXPECT_TRUE(game_->leaderboards().widgets.yourRankButton->interactable);
    }

    // Ranked 38th (position 37): the jump asks for entries 30 to 39 and shows page 4.
    game::LeaderboardManager& lbm = game_->leaderboards();
    fake_.setOwnEntry("200m", FakeService::entry(fake_.account, 37, -215000));
    show(RaceVocabulary::RACE_EVENT_200M);
    lbm.OnMyRankButtonClick();
    settle();
    // Position 37 over ten entries a page is page 3 counted from 0, starting at entry 30. The
    // first row there is position 30, shown as 31.
    EXPECT_EQ(lbm.pageNum, 3);
    EXPECT_EQ(lbm.widgets.pageNumText->text, "4");
    EXPECT_EQ(fake_.requests(backend::routes::kLeaderboard).back()["start"], 30);
    EXPECT_EQ(rows().front().placing, "31");
}

TEST_F(LeaderboardScreen, AStandingThatIsNotSentOrNotThereAsksNothing) {
    fillBoard("100m", 3);
    fillBoard("Total Score", 3);
    start();
    show(RaceVocabulary::RACE_EVENT_100M);
    EXPECT_EQ(rankLine(), "--") << "no record yet";
    EXPECT_FALSE(game_->leaderboards().widgets.yourRankButton->interactable);

    ASSERT_TRUE(game::UserRecords(game_->store())
                    .setUserRecord(RaceVocabulary::RACE_EVENT_100M, 10.25f, "3/7/2024"));
    ASSERT_TRUE(game::writeKey(game_->store(), game::keys::totalScore, 1234));
    // From here on the line has a score but no rank, since the player's standing is not asked for.
    game_->gc().userChoicePreventLeaderboardSend = true;
    // The baseline comes after the first show(), so just the two boards opened next are measured.
    const int asked = fake_.calls(backend::routes::kLeaderboardAround);
    show(RaceVocabulary::RACE_EVENT_100M);
    EXPECT_EQ(rankLine(), "10.25s");
    show(RaceVocabulary::TOTAL_SCORE_EVENT);
    EXPECT_EQ(rankLine(), "1234pts");
    EXPECT_EQ(fake_.calls(backend::routes::kLeaderboardAround), asked)
        << "a player who sends nothing asks nothing";

    // A standing that never comes leaves the line as it was, and no jump.
    game_->gc().userChoicePreventLeaderboardSend = false;
    // The line still holds the total board's text from the step before. Reading 1234pts on the 100
    // m board, where the stored record is 10.25 s, proves that the failed request wrote nothing.
    fake_.setStatus(backend::routes::kLeaderboardAround, 500);
    show(RaceVocabulary::RACE_EVENT_100M);
    EXPECT_EQ(rankLine(), "1234pts");
    EXPECT_FALSE(game_->leaderboards().widgets.yourRankButton->interactable);
}

TEST_F(LeaderboardScreen, TheDailyBoardAndARefreshOfIt) {
    // The same seed as the iteration in SetUp(), so test and game arrive at the same event.
    const game::RaceEvent daily = RaceVocabulary::GetRaceEventFromRandomSeed(8);
    const std::string event = RaceVocabulary::RaceEventToString(daily);
    fake_.setBoard("DailyChallengeEven", {FakeService::entry("D0", 0, -120000, "Dee")});
    fake_.setPlayerData("D0", {{"RacerName_DC", "Dee's racer"}, {"RacerName_" + event, "Other"}});
    // The normal board of the daily event has two entries against the daily board's one, so the
    // row count tells which of them is on screen.
    fake_.setBoard(event, {FakeService::entry("E0", 0, -100000, "Eve"),
                           FakeService::entry("E1", 1, -110000, "Eli")});
    game::LeaderboardManager& lbm = start();
    lbm.OnLeaderboardButtonPressDailyChallenge();
    settle();
    EXPECT_EQ(lbm.widgets.eventText->text,
              std::string("赛跑日 ") + RaceVocabulary::RaceEventToStringFancy(daily));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].name, "Dee");
    EXPECT_TRUE(lbm.DAILY_CHALLENGE);

    // A refresh leaves daily mode: it clears DAILY_CHALLENGE, keeps the event and loads that
    // event's normal board.
    lbm.refresh();
    settle();
    EXPECT_FALSE(lbm.DAILY_CHALLENGE);
    EXPECT_EQ(lbm.selectedRaceEvent, daily);
    EXPECT_EQ(rows().size(), 2u) << "the normal board of the daily event";

    // With no iteration to read, the daily board is not shown: the list stays.
    fake_.setStatus(backend::routes::kTitleData, 500);
    lbm.OnLeaderboardButtonPressDailyChallenge();
    settle();
    EXPECT_FALSE(lbm.DAILY_CHALLENGE);
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(LeaderboardScreen, EnteringTheScreenShowsTheTipOnceAndTheSelectedEventsBoard) {
    fillBoard("400m", 2);
    start();
    // The screen takes its event from the setup manager, so the choice has to be made before
    // entering.
    game_->gc().setupManager->setSelectedRaceEvent(RaceVocabulary::RACE_EVENT_400M);
    game_->gc().goLeaderboardScreen();
    settle();
    game::LeaderboardManager& lbm = game_->leaderboards();
    game::TipsManager& tips = game_->session().tips();
    EXPECT_TRUE(tips.isShowing());
    EXPECT_EQ(tips.textField->text, game::TipsManager::TIP_LEADERBOARD);
    // That the tip was shown is written to the store, which is what keeps it away on the second
    // visit.
    EXPECT_EQ(game::readKey(game_->store(), game::keys::hasFirstLeaderboard), 1);
    EXPECT_EQ(lbm.selectedRaceEvent, RaceVocabulary::RACE_EVENT_400M);
    EXPECT_EQ(rows().size(), 2u);
    tips.hide();

    game_->gc().goSetupScreen();
    game_->runFrames(40);
    game_->gc().goLeaderboardScreen();
    settle();
    EXPECT_FALSE(tips.isShowing()) << "once";

    // A page that cannot be read shows that, and the board buttons come back.
    fake_.setStatus(backend::routes::kLeaderboard, 500);
    show(RaceVocabulary::RACE_EVENT_400M);
    EXPECT_TRUE(lbm.widgets.noConnectionIndicator->activeSelf());
    EXPECT_FALSE(lbm.widgets.loadingIcon->activeSelf());
    EXPECT_TRUE(lbm.widgets.totalButton->interactable);
    EXPECT_TRUE(rows().empty());
}

}  // namespace
