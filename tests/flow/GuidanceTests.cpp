/*
 * Drives a whole game session frame by frame and checks what guides the player: event locks, the
 * version and its update prompt, the start picture, notifications, the credits and the welcome
 * window. The tests act through the controllers that gc holds and read the outcome from the
 * session's screen widgets and from the preference store. State that must outlast a run is tested
 * by writing keys, calling openStore and then starting the game again. Timed effects are measured
 * in frames, with 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/resources/TextResources.h"
#include "engine/scene/Time.h"
#include "game/flow/AppVersionManager.h"
#include "game/flow/InfoWindows.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/LoadingImageController.h"
#include "game/flow/NotificationBlipController.h"
#include "game/flow/TaskManager.h"
#include "game/flow/UnlockManager.h"

namespace {

using flow_test::FlowFixture;
using game::RaceVocabulary;
namespace keys = game::keys;

class GuidanceTest : public FlowFixture {
  protected:
    // Steps the session by a fixed frame time instead of the real clock, so a number of frames is
    // an exact length of game time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            session->runFrame(engine::Time::kHeadlessFrameTime);
        }
    }
    /// Every event but the 100 m locked, as on a store whose first start never opened them.
    void lockAll() {
        for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            // The loop covers the 100 m too, which has no stored key, so the result of the delete
            // is not checked.
            static_cast<void>(store->deleteKey(keys::unlockedEvent(e).name));
        }
    }
};

TEST_F(GuidanceTest, EventsOpenOneByOneAndTheHundredIsAlwaysOpen) {
    game::UnlockManager& unlocks = *gc->unlockManager;
    lockAll();
    ASSERT_TRUE(store->setInt(keys::unlockedEvent(RaceVocabulary::RACE_EVENT_200M).name, 1));
    // The locks are read from the store here, so the keys have to be in place before this call.
    unlocks.init();
    const auto& buttons = session->screens().setup.eventButtons;
    for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const bool open =
            e == RaceVocabulary::RACE_EVENT_100M || e == RaceVocabulary::RACE_EVENT_200M;
        EXPECT_EQ(unlocks.isUnlocked(e), open) << e;
        // The event's number is the index into eventButtons, so the buttons must stay in the order
        // of the event values.
        EXPECT_EQ(buttons[static_cast<std::size_t>(e)]->interactable, open) << e;
    }

    unlocks.unlockEvent(RaceVocabulary::RACE_EVENT_100M);
    EXPECT_FALSE(store->hasKey(keys::unlockedEvent(RaceVocabulary::RACE_EVENT_100M).name))
        << "the 100 m has no key to write";
    for (game::RaceEvent e : {RaceVocabulary::RACE_EVENT_60M, RaceVocabulary::RACE_EVENT_400MH}) {
        // One call has to change the lock state, the button and the stored key together; init is
        // not run again in between.
        unlocks.unlockEvent(e);
        EXPECT_TRUE(unlocks.isUnlocked(e));
        EXPECT_TRUE(buttons[static_cast<std::size_t>(e)]->interactable);
        EXPECT_EQ(store->getInt(keys::unlockedEvent(e).name), 1);
    }
    EXPECT_TRUE(unlocks.unlocked_400mH);
    // Opening the 400 m hurdles must not open the other hurdles event along with it.
    EXPECT_FALSE(unlocks.unlocked_110mH);
}

TEST_F(GuidanceTest, AfterStartUpEveryEventIsOpenAndALockedOnesKeyOnlyExplains) {
    session->startGame();
    frames(2);
    for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        EXPECT_TRUE(gc->unlockManager->isUnlocked(e)) << "the first start opens " << e;
    }
    // The first start opened the events, so the test makes the next one a later start: a stored
    // name, no unlock keys, and a reopened store.
    ASSERT_TRUE(store->setString("display_name", "Ada"));
    lockAll();
    openStore();
    session->startGame();
    frames(40);
    // The key is held for one frame and then let go, so the press reaches the game as input and
    // not as a direct call to the unlock manager.
    session->input().keyDown(engine::Key::Digit5);
    frames(1);
    session->input().keyUp(engine::Key::Digit5);
    frames(2);
    EXPECT_TRUE(session->screens().unlockWindow.root->activeSelf());
    EXPECT_NE(session->screens().unlockWindow.text->text.find("locked"), std::string::npos);
    EXPECT_EQ(gc->currentScreen, "setup") << "no race starts";
    EXPECT_TRUE(gc->taskManager->tasks.empty());
}

TEST_F(GuidanceTest, TheVersionIsThisOneAfterStartUpAndTheUpdatePromptIsLoggedOnce) {
    EXPECT_EQ(gc->appVersionManager->GetAppVersion(), "1.1") << "absent";
    session->startGame();
    EXPECT_EQ(gc->appVersionManager->GetAppVersion(), "2.12");
    EXPECT_EQ(store->getString("App Version"), "2.12");
    game::AppVersionManager& version = *gc->appVersionManager;
    EXPECT_TRUE(version.APP_VERSION_UP_TO_DATE);
    // The prompt request must be cleared once it is served. Three frames are run because a request
    // left standing would be logged again on the later ones.
    version.markOutOfDate();
    frames(3);
    EXPECT_FALSE(version.APP_VERSION_UP_TO_DATE);
    EXPECT_FALSE(version.SHOW_UPDATE_PROMPT);
    EXPECT_EQ(engine::Log::count("showing update prompt"), 1);
}

TEST_F(GuidanceTest, TheStartPictureFadesInOverTwoSecondsAndStays) {
    game::LoadingImageController& loading = *gc->loadingImageController;
    session->startGame();
    frames(2);
    std::set<std::string> drawn;
    // No frame runs in this loop, so the picture stays fully transparent while the choices are
    // collected. The set drops repeats; its size matches the list only if 40 loads bring up every
    // picture.
    for (int i = 0; i < 40; ++i) {
        loading.OnStartScreenLoad();
        drawn.insert(session->screens().startPicture->sprite);
    }
    EXPECT_EQ(drawn.size(), game::LoadingImageController::LOADING_PICTURES.size())
        << "every picture comes up";
    // A reference, so the checks below see the colour as it changes from frame to frame.
    const engine::Color& picture = session->screens().startPicture->color;
    EXPECT_EQ(picture.a, 0.0f);
    frames(60);
    // The fade takes 120 frames, so 60 frames give 0.5. One frame adds about 0.008, and the
    // tolerance of 0.02 therefore allows roughly two frames either way.
    EXPECT_NEAR(picture.a, 0.5f, 0.02f) << "half way after one second";
    // 60 and 62 make 122 frames, two past the end of the fade, so the alpha must have stopped at
    // exactly 1.
    frames(62);
    EXPECT_EQ(picture.a, 1.0f);
    frames(60);
    EXPECT_EQ(picture.a, 1.0f);
    EXPECT_FALSE(loading.isRoutineRunning("FadeSpriteIn"));
}

TEST_F(GuidanceTest, TheLoadingPicturesAreInTheAssets) {
    const engine::TextResources assets;
    for (const std::string& name : game::LoadingImageController::LOADING_PICTURES) {
        const std::optional<std::string> bytes = assets.read(name);
        ASSERT_TRUE(bytes.has_value()) << name;
        // Only the three opening bytes are compared, which tells a JPEG from a missing or
        // mislabelled asset but does not decode the picture.
        EXPECT_TRUE(bytes->starts_with("\xFF\xD8\xFF")) << name << " is a JPEG";
    }
}

TEST_F(GuidanceTest, TheNotificationBlipShowsItsTextForItsTime) {
    session->startGame();
    frames(2);
    const game::NotificationBlipWidgets& blip = session->screens().blip;
    gc->showNotificationBlip("Could not reach the leaderboards", 1.0f);
    frames(1);
    EXPECT_TRUE(blip.root->activeSelf());
    EXPECT_EQ(blip.text->text, "Could not reach the leaderboards");
    frames(30);
    gc->showNotificationBlip("Logged in", 1.0f);
    // By now 76 frames have passed since the first message and 45 since the second. The first
    // one's second is over, so a timer left running from it would have hidden the window.
    frames(45);
    EXPECT_TRUE(blip.root->activeSelf()) << "the second message has its own full time";
    EXPECT_EQ(blip.text->text, "Logged in");
    // 65 frames after the second message its 60 are used up.
    frames(20);
    EXPECT_FALSE(blip.root->activeSelf());
}

TEST_F(GuidanceTest, TheCreditsArePagedWithEveryLineOnceAndParagraphsWhole) {
    const std::optional<std::string> text =
        engine::TextResources().read(game::CreditsWindowController::CREDITS_RESOURCE);
    ASSERT_TRUE(text.has_value());
    game::CreditsWindowController& credits = *gc->creditsWindowController;
    // With a single page the wrap-round checks at the end would prove nothing, as both steps would
    // stay on page 0.
    ASSERT_GT(credits.pageCount(), 1u);
    std::vector<std::string> shown;
    for (const std::string& page : credits.pages()) {
        std::istringstream lines(page);
        std::size_t count = 0;
        // Starts as true so that a blank first line counts as a doubled blank and fails.
        bool previousBlank = true;
        for (std::string line; std::getline(lines, line); ++count) {
            EXPECT_FALSE(line.empty() && previousBlank) << "a page starts with or doubles blanks";
            previousBlank = line.empty();
            if (!line.empty()) {
                shown.push_back(line);
            }
        }
        EXPECT_LE(count, game::CreditsWindowController::LINES_PER_PAGE);
    }
    std::vector<std::string> written;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);) {
        // Lines starting with '#' are notes in the resource and must not reach the pages. Blank
        // lines are left out on both sides, since paging may drop them at a page break.
        if (!line.empty() && !line.starts_with('#')) {
            written.push_back(line);
        }
    }
    EXPECT_EQ(shown, written) << "every line, in order, and none of the notes";

    credits.show();
    EXPECT_EQ(session->screens().creditsWindow.text->text, credits.pages().front());
    // show() opened page 0, so one step back lands on the last page and one step forward returns
    // to 0.
    credits.previousPage();
    EXPECT_EQ(credits.currentPage(), credits.pageCount() - 1) << "wraps round";
    credits.nextPage();
    EXPECT_EQ(credits.currentPage(), 0u);
}

TEST_F(GuidanceTest, TheWelcomeShowsOnTheFirstWayToTheSetupScreenOnly) {
    session->startGame();
    frames(2);
    ASSERT_TRUE(session->screens().nameInputWindow->activeSelf());
    // Without a stored name the start stops at the name window, and this is the first move on to
    // the setup screen. The second visit, after the leaderboard, must not bring the welcome back.
    gc->goSetupScreen();
    frames(2);
    EXPECT_TRUE(session->screens().welcomeWindow.root->activeSelf());
    gc->welcomeManager->hide();
    gc->goLeaderboardScreen();
    frames(2);
    gc->goSetupScreen();
    frames(2);
    EXPECT_FALSE(session->screens().welcomeWindow.root->activeSelf());
    // A stored name makes the next start go straight to the setup screen.
    ASSERT_TRUE(store->setString("display_name", "Ada"));
    openStore();
    session->startGame();
    frames(2);
    EXPECT_TRUE(session->screens().SetupScreen->activeSelf());
    EXPECT_FALSE(session->screens().welcomeWindow.root->activeSelf()) << "a later start";
}

}  // namespace
