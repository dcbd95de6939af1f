/*
 * Checks which tips appear before a race, in what order, and that a tip once shown does not come
 * back, even after a restart. TipsTest plays races through the screens: it taps an event, reads
 * and closes the tips while the countdown holds, then quits to the setup screen, so one game can
 * run several races in a row. TipsRulesTest calls the race manager and the tips manager directly.
 * Both rely on FirstTimeFlags, static state with matching keys in the store, so the flags outlive
 * a single race.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "GameHarness.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/TipsManager.h"
#include "game/race/CountdownController.h"
#include "game/race/FirstTimeFlags.h"

namespace {

using flow_test::GameHarness;
using game::RaceVocabulary;
using game::TipsManager;
namespace fs = std::filesystem;
namespace names = game::screen_names;

/// The game after its first start, with the tips left to the test.
class TipsTest : public ::testing::Test {
  protected:
    // The directory carries the test's name, so tests don't share a store, and it is cleared first
    // in case an earlier run left files behind.
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tips_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            // The inner block destroys the first game before the second opens the same prefs.db.
            GameHarness first(dir / "prefs.db");
            first.session->startGame();
            first.frames(2);
            ASSERT_TRUE(first.store.setString("display_name", "Ada"));
        }
        game = std::make_unique<GameHarness>(dir / "prefs.db");
        // Switched off before startGame, so that tips stay up until the test closes them.
        game->tipReader->setEnabled(false);
        game->session->startGame();
        // The screen alone isn't enough: the tests tap buttons next, so input must be allowed as
        // well.
        ASSERT_TRUE(game->runUntil(
            [this] { return GameHarness::shows(screens().SetupScreen) && game->gc().allowInput; }));
    }
    // The game goes first, because it uses prefs.db inside the directory that is then removed.
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }
    const game::ScreenSet& screens() const { return game->screens(); }
    bool tipShows() const { return screens().tipsWindow.root->activeSelf(); }

    /// Starts `event` and reads every tip before the gun, closing each; the texts in order.
    std::vector<std::string> tipsBefore(const std::string& event) {
        EXPECT_TRUE(game->tap(names::EVENT_BUTTON_PREFIX + event));
        std::vector<std::string> read;
        const auto& countdown = game->session->countdown();
        // Waits for a tip or for the countdown to leave state 0. If the countdown moves on with no
        // tip up, there are no more to read. The limit of 4 keeps a tip that returns after being
        // closed from looping forever.
        for (int tip = 0;
             tip < 4 && game->runUntil([&] { return tipShows() || countdown.state != 0; }); ++tip) {
            if (!tipShows()) {
                break;
            }
            read.push_back(screens().tipsWindow.text->text);
            // The countdown holds at its marks for as long as the tip is up.
            game->frames(60 * 6);
            EXPECT_EQ(countdown.state, game::CountdownController::MARKS) << event;
            EXPECT_EQ(game->rm().raceStatus, RaceVocabulary::STATUS_MARKS) << event;
            EXPECT_TRUE(game->session->tips().isShowing());
            EXPECT_TRUE(engine::ui::clickButton(game->session->scene(), names::TIPS_OK_BUTTON));
            // One frame lets the click take effect before the loop looks for the next tip.
            game->frames(1);
        }
        // Quit as a player can: from the race screen, after the gun.
        EXPECT_TRUE(game->runUntil([this] { return GameHarness::shows(screens().RaceUI); }))
            << event;
        game->rm().quitRace();
        // Waiting for the setup screen with input allowed is what lets the caller start another
        // race at once.
        EXPECT_TRUE(game->runUntil(
            [this] { return GameHarness::shows(screens().SetupScreen) && game->gc().allowInput; }));
        return read;
    }

    fs::path dir;
    std::unique_ptr<GameHarness> game;
};

TEST_F(TipsTest, EachTipShowsOnceBeforeItsFirstRaceAndTipsFollowEachOther) {
    struct Race {
        const char* event;
        std::vector<std::string> tips;
        std::vector<const char*> flagsSet;
    };
    // The rows run in one game, so their order matters. The first 400 m race shows two tips, the
    // second none. The 110 m hurdles use up the hurdles tip, so the 400 m hurdles show none, and
    // the 100 m shows none because the first-race tip has already gone.
    const std::vector<Race> races{
        {"400m",
         {TipsManager::FIRST_RACE_TEXT, TipsManager::TIP_400M},
         {"hasFirstRace", "hasFirstRace_400m"}},
        {"400m", {}, {}},
        {"110mH", {TipsManager::TIP_HURDLES}, {"hasFirstRace_hurdles"}},
        {"400mH", {}, {}},
        {"100m", {}, {}},
    };
    for (const Race& race : races) {
        EXPECT_EQ(tipsBefore(race.event), race.tips) << race.event;
        for (const char* flag : race.flagsSet) {
            EXPECT_EQ(game->store.getInt(flag), 1) << flag;
        }
    }
    EXPECT_FALSE(game->store.hasKey("hasFirstRace_dailyChallenge"));
    EXPECT_TRUE(game::FirstTimeFlags::hasFirstRace_hurdles);
}

TEST_F(TipsTest, TheTipsStayShownForGoodAfterARestart) {
    EXPECT_EQ(tipsBefore("100m"), (std::vector<std::string>{TipsManager::FIRST_RACE_TEXT}));
    // The old game is destroyed by hand, since a plain assignment would build the new one on the
    // same store while the old one was still alive.
    game.reset();
    game = std::make_unique<GameHarness>(dir / "prefs.db");
    game->tipReader->setEnabled(false);
    game->session->startGame();
    ASSERT_TRUE(game->runUntil([this] { return GameHarness::shows(screens().SetupScreen); }));
    EXPECT_TRUE(tipsBefore("100m").empty());
    // The 400 m tip was not due before the restart, so it must still be waiting, without the
    // first-race text in front of it.
    EXPECT_EQ(tipsBefore("400m"), (std::vector<std::string>{TipsManager::TIP_400M}));
}

/// The tips' rules on their own, on a session that is not started.
class TipsRulesTest : public flow_test::FlowFixture {
  protected:
    void TearDown() override {
        // The daily challenge status is static and would carry over into the next test.
        RaceVocabulary::SetDailyChallengeStatus(false);
        FlowFixture::TearDown();
    }
};

TEST_F(TipsRulesTest, ADailyChallengeOnHurdlesShowsItsTipFirstThenTheHurdlesTip) {
    // The flags are static, so their values are set here rather than taken from whatever ran
    // before. With hasFirstRace true, the general first-race tip stays out of the way.
    game::FirstTimeFlags::hasFirstRace = true;
    game::FirstTimeFlags::hasFirstRace_dailyChallenge = false;
    game::FirstTimeFlags::hasFirstRace_hurdles = false;
    RaceVocabulary::SetDailyChallengeStatus(true);
    game::RaceManager& rm = session->raceManager();
    rm.raceEvent = RaceVocabulary::RACE_EVENT_110MH;
    // hide() goes on to the next tip only for a race at its marks; the leaderboard test below
    // shows the other case.
    rm.raceStatus = RaceVocabulary::STATUS_MARKS;
    TipsManager& tips = session->tips();

    rm.checkTipsConditions();
    EXPECT_EQ(tips.textField->text, TipsManager::TIP_DAILY_CHALLENGE);
    // Closing the daily tip brings up the hurdles tip in the same call, with no frame in between.
    tips.hide();
    EXPECT_TRUE(tips.isShowing());
    EXPECT_EQ(tips.textField->text, TipsManager::TIP_HURDLES);
    tips.hide();
    EXPECT_FALSE(tips.isShowing()) << "no third tip";
    EXPECT_EQ(store->getInt("hasFirstRace_dailyChallenge"), 1);
    EXPECT_EQ(store->getInt("hasFirstRace_hurdles"), 1);
}

TEST_F(TipsRulesTest, TheLeaderboardTipLeavesTheRaceTipsForARaceAndTheFirstRaceKeepsItsText) {
    game::FirstTimeFlags::hasFirstRace = false;
    TipsManager& tips = session->tips();
    tips.showTips_leaderboard();
    EXPECT_EQ(tips.textField->text, TipsManager::TIP_LEADERBOARD);
    EXPECT_TRUE(gc->hasFirstLeaderboard);
    EXPECT_EQ(store->getInt("hasFirstLeaderboard"), 1);
    tips.hide();
    EXPECT_FALSE(tips.isShowing()) << "no race is waiting at its marks";
    // Closing the leaderboard tip must not mark the first race as done, or its own tip would be
    // lost.
    EXPECT_FALSE(game::FirstTimeFlags::hasFirstRace);

    // The text field still holds the leaderboard text at this point, so showing the first-race tip
    // has to put the window's own text back.
    tips.showTips_firstRace();
    EXPECT_EQ(tips.textField->text, TipsManager::FIRST_RACE_TEXT)
        << "the window's own text, not the last tip's";
    tips.hide();
    tips.showTips_updateApp();
    EXPECT_EQ(tips.textField->text, TipsManager::TIP_UPDATE_APP);
    EXPECT_FALSE(store->hasKey("hasFirstRace_updateApp"));
}

}  // namespace
