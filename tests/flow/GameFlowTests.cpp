/*
 * Checks how the main controller moves between screens and what it queues at the end of a race.
 * The first group plays through the whole headless game: a harness opens on the setup screen,
 * presses buttons or keys, and runs frames until a screen or a race state appears. The second
 * group skips the running: it writes the outcome into the race manager, calls the results screen
 * directly and reads the task queue, the store and the fake services. The daily flags in
 * RaceVocabulary are static, so they outlive a session, and the test that uses them puts them
 * back.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "FlowFixture.h"
#include "GameHarness.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/TaskManager.h"
#include "game/race/UserRecords.h"

namespace {

using flow_test::GameHarness;
using game::RaceVocabulary;
using game::TaskIds;
namespace names = game::screen_names;
namespace fs = std::filesystem;

constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;

/// The game from its setup screen, over a store whose first start is done.
class GameFlowTest : public ::testing::Test {
  protected:
    // The store opened here is local and closes when this method returns, so the harness later
    // opens a finished file of its own. Writing the name and the first-start flag beforehand is
    // what lets a test begin on the setup screen rather than at the name prompt.
    void SetUp() override {
        // The test name and the process id keep tests that run side by side out of each other's
        // directories.
        dir = fs::temp_directory_path() /
              ("game_flow_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A store whose first start is done and whose player has a name.
        engine::PreferenceStore prepared((dir / "prefs.db").string());
        ASSERT_TRUE(prepared.setString("display_name", "Ada"));
        ASSERT_TRUE(prepared.setInt("hasInitialSetup", 1));
        // The first start's operations open every event.
        for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            ASSERT_TRUE(prepared.setInt(game::keys::unlockedEvent(e).name, 1));
        }
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Starts the game (the name is stored, so it opens on the setup screen).
    GameHarness& start(game::FlowServices* services = nullptr) {
        game = std::make_unique<GameHarness>(dir / "prefs.db", services);
        game->session->startGame();
        // The screen being active is not enough, because input can still be blocked while it
        // shows. Waiting for both means a test can act as soon as this returns.
        EXPECT_TRUE(game->runUntil([this] {
            return GameHarness::shows(game->screens().SetupScreen) && game->gc().allowInput;
        }));
        return *game;
    }

    fs::path dir;
    std::unique_ptr<GameHarness> game;
};

TEST_F(GameFlowTest, TwoPressesWithinHalfASecondStartOneSession) {
    GameHarness& g = start();
    ASSERT_TRUE(g.tap(std::string(names::EVENT_BUTTON_PREFIX) + "100m"));
    // This clicks through the UI driver rather than tap, which would wait out the cooldown. The
    // click itself succeeds since the button is interactable; it is the controller that ignores
    // it, so the event stays the 100 m.
    ASSERT_TRUE(engine::ui::clickButton(g.session->scene(),
                                        std::string(names::EVENT_BUTTON_PREFIX) + "60m"));
    // The queue is read before another frame runs, while the first press's tasks are still in it.
    // A second accepted press would show up as repeated ids or another event.
    EXPECT_EQ(g.gc().taskManager->tasks,
              (std::vector<int>{TaskIds::LOAD_SELECTED_PLAYER, TaskIds::LOAD_SELECTED_RACERS,
                                TaskIds::LOAD_OPPONENTS}));
    EXPECT_EQ(g.session->setup().selectedRaceEvent, k100m);
    g.frames(25);
    EXPECT_TRUE(GameHarness::shows(g.screens().CountdownScreen));
    EXPECT_EQ(g.rm().racers.size(), 8U);
}

TEST_F(GameFlowTest, ATransitionWhoseTasksNeverEndKeepsTheCover) {
    flow_test::FakeServices services;
    GameHarness& g = start(&services);
    // The fetch is held back only after the game has opened, so that start-up is not affected.
    // From here the queued fetch task cannot end until the flag is set again.
    services.fetchFinished = false;
    g.gc().addTask(TaskIds::FETCH_NEW_GHOSTS);
    g.gc().goLeaderboardScreen();
    // Ten times the thirty frames allowed below for the same transition once the fetch has ended,
    // so a cover that lifted after a fixed time would be caught.
    g.frames(300);
    EXPECT_TRUE(GameHarness::shows(g.screens().TransitionScreen));
    EXPECT_GE(g.screens().transitionCover->color.a, 1.0f);
    EXPECT_FALSE(g.gc().allowInput);
    EXPECT_FALSE(GameHarness::shows(g.screens().LeaderboardScreen));
    EXPECT_EQ(g.screens().statusText->text, game::GlobalController::SEARCHING_OPPONENTS);

    services.fetchFinished = true;
    EXPECT_TRUE(g.runUntil([&] { return g.gc().allowInput; }, 30));
    EXPECT_TRUE(GameHarness::shows(g.screens().LeaderboardScreen));
    EXPECT_FALSE(GameHarness::shows(g.screens().TransitionScreen));
}

TEST_F(GameFlowTest, ScreensReturnToWhereTheyCameFromAndOnlyTheFinishKeepsTheCelebration) {
    GameHarness& g = start();
    ASSERT_TRUE(g.tap(names::LEADERBOARD_BUTTON));
    ASSERT_TRUE(g.runUntil([&] { return g.gc().allowInput; }));
    EXPECT_EQ(g.gc().currentScreen, "leaderboard");
    ASSERT_TRUE(g.tap(names::LEADERBOARD_BACK_BUTTON));
    ASSERT_TRUE(g.runUntil(
        [&] { return GameHarness::shows(g.screens().SetupScreen) && g.gc().allowInput; }));
    EXPECT_EQ(g.gc().returnScreen, "leaderboard");
    // The leaderboard was the screen left last, so it is the one to return to, even though the
    // setup screen is now showing.
    g.gc().goReturnScreen();
    ASSERT_TRUE(g.runUntil([&] { return g.gc().allowInput; }));
    EXPECT_TRUE(GameHarness::shows(g.screens().LeaderboardScreen));

    // The flash is started by hand, with no race behind it. Going to the finish screen must leave
    // the routine running, and going to the setup screen must stop it.
    g.gc().CelebratoryFlashStart();
    g.gc().goFinishScreen();
    g.frames(30);
    EXPECT_TRUE(g.gc().isRoutineRunning("celebratoryFlash"));
    EXPECT_GT(g.screens().screenFlash->color.a, 0.0f);
    g.gc().goSetupScreen();
    ASSERT_TRUE(g.runUntil([&] { return GameHarness::shows(g.screens().SetupScreen); }));
    EXPECT_FALSE(g.gc().isRoutineRunning("celebratoryFlash"));
    // Stopping the routine alone could leave the flash half faded on the screen, so its alpha has
    // to be back at exactly zero as well.
    EXPECT_EQ(g.screens().screenFlash->color.a, 0.0f);
}

TEST_F(GameFlowTest, SkippingAReplayGoesToTheFinishAndCountsNoFurtherFinisher) {
    GameHarness& g = start();
    ASSERT_TRUE(g.tap(std::string(names::EVENT_BUTTON_PREFIX) + "60m"));
    ASSERT_TRUE(g.runRace());
    ASSERT_TRUE(g.tap(names::WATCH_REPLAY_BUTTON));
    ASSERT_TRUE(g.runUntil([&] {
        // Two seconds in, the replay is well under way but nobody has covered 60 m, so the count
        // of finishers is still zero when it is skipped.
        return g.rm().raceMode == RaceVocabulary::RACE_MODE_REPLAY &&
               g.rm().raceStatus == RaceVocabulary::STATUS_GO && g.rm().raceTime > 2.0f;
    }));
    EXPECT_TRUE(g.screens().race.skipReplayButton->gameObject().activeSelf());
    ASSERT_TRUE(g.tap(names::SKIP_REPLAY_BUTTON));
    // No frame runs between the click and this check: skipping shows the finish screen within the
    // click itself, without waiting for a transition.
    EXPECT_TRUE(GameHarness::shows(g.screens().FinishScreen));
    // Gives the replayed runners 720 frames in which they would reach the line if it still counted
    // them.
    g.frames(60 * 12);
    EXPECT_EQ(g.rm().racersFinished, 0) << "no ghost crosses a line that is off";
}

TEST_F(GameFlowTest, TheRaceKeysRestartAndQuitAndTheOtherScreensKeysStandForTheirButtons) {
    GameHarness& g = start();
    // The key is held for one frame and released for another, so the game sees both the press and
    // the release. Unlike tap, this does not wait for input or the cooldown, which is why the test
    // runs frames of its own before some presses.
    const auto press = [&g](engine::Key key) {
        g.session->input().keyDown(key);
        g.frames(1);
        g.session->input().keyUp(key);
        g.frames(1);
    };
    g.frames(40);
    press(engine::Key::Digit2);
    ASSERT_TRUE(g.runUntil([&] { return g.rm().raceStatus == RaceVocabulary::STATUS_GO; }));
    EXPECT_EQ(g.rm().raceEvent, k100m) << "2 is the 100 m";
    g.frames(60);
    press(engine::Key::R);
    EXPECT_TRUE(g.runUntil([&] { return GameHarness::shows(g.screens().CountdownScreen); }, 30))
        << "R runs the race again";
    // Escape means different things on different screens, so the race screen must be up before it
    // is pressed. Pressed here it quits the race; pressed again on the setup screen it ends the
    // game.
    ASSERT_TRUE(g.runUntil([&] { return GameHarness::shows(g.screens().RaceUI); }));
    press(engine::Key::Escape);
    ASSERT_TRUE(g.runUntil([&] { return GameHarness::shows(g.screens().SetupScreen); }));
    EXPECT_TRUE(g.rm().racers.empty()) << "quitting the race destroys its racers";

    g.frames(40);
    press(engine::Key::Escape);
    EXPECT_TRUE(g.session->quitRequested()) << "Esc on the setup screen closes the game";
}

TEST_F(GameFlowTest, ButtonsTurnedOffTogetherComeBackTogether) {
    GameHarness& g = start();
    const std::vector<engine::GameObject*> off = g.gc().deactivateAllButtons();
    // With an empty list both loops below would pass without checking anything.
    ASSERT_FALSE(off.empty());
    for (const engine::GameObject* o : off) {
        EXPECT_FALSE(o->getComponent<engine::Selectable>()->interactable) << o->name;
    }
    // A button that is not interactable refuses the click at the driver, so the call returns
    // false. This differs from a press within the cooldown, where the click goes through and the
    // controller drops it.
    EXPECT_FALSE(engine::ui::clickButton(g.session->scene(),
                                         std::string(names::EVENT_BUTTON_PREFIX) + "100m"));
    g.gc().activateButtons(off);
    for (const engine::GameObject* o : off) {
        EXPECT_TRUE(o->getComponent<engine::Selectable>()->interactable) << o->name;
    }
}

/// The end-of-race routine with the race's outcome set by hand; the score send is held, so
/// the queue can be read while the save waits on it.
class EndOfRaceTest : public flow_test::FlowFixture {
  protected:
    // Everything the results routine reads is set before it is called at the end. The racer is
    // made anew on each call because it belongs to the current scene, which openStore replaces.
    void finish(bool live, bool best, bool pastCutOff, bool preventSend) {
        game::RaceManager& rm = session->raceManager();
        rm.raceMode = live ? RaceVocabulary::RACE_MODE_LIVE : RaceVocabulary::RACE_MODE_REPLAY;
        rm.raceEvent = k100m;
        rm.userPB = best;
        // Differs on purpose from the racer's own finish time of 11.25, so a stored 12.3 shows
        // that the record came from the race manager.
        rm.userPB_time = 12.3f;
        rm.cancelSaveGhost = pastCutOff;
        rm.player = &recordedRacer("base-custom_racer_slot0", k100m);
        setup->selectedRaceEvent = k100m;
        gc->userChoicePreventLeaderboardSend = preventSend;
        // With the send unfinished, the tasks waiting on it stay in the queue, where a test can
        // see them.
        services.sendsFinished = false;
        gc->showResultsScreen();
    }
};

TEST_F(EndOfRaceTest, ABestUnderSeventySecondsIsRecordedSavedAndThenTheCameraModes) {
    struct Case {
        const char* what;
        bool live;
        bool best;
        bool pastCutOff;
        bool preventSend;
        std::vector<int> queued;
        bool recorded;
    };
    // In the first case the record and the ghost are already stored while their ids are still
    // queued, because the list stays whole until the send ends. Where nothing is awaited, that
    // work is done at once and only the camera modes remain.
    const std::vector<int> all{TaskIds::SET_USER_RECORD, TaskIds::SAVE_PLAYER,
                               TaskIds::SAVE_DEFAULT_CAMERA_MODES};
    for (const Case& c : {
             Case{"a best: recorded, saved, the send awaited", true, true, false, false, all, true},
             Case{"a best, sending refused: nothing awaited",
                  true,
                  true,
                  false,
                  true,
                  {TaskIds::SAVE_DEFAULT_CAMERA_MODES},
                  true},
             Case{
                 "no best", true, false, false, false, {TaskIds::SAVE_DEFAULT_CAMERA_MODES}, false},
             Case{
                 "over 70 s", true, true, true, false, {TaskIds::SAVE_DEFAULT_CAMERA_MODES}, false},
             Case{"a replay",
                  false,
                  true,
                  false,
                  false,
                  {TaskIds::SAVE_DEFAULT_CAMERA_MODES},
                  false},
         }) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh session, but over the same file, so the file is emptied next.
        // Assigning to services keeps the object at its address, and the pointer held by the new
        // session stays valid.
        openStore();
        ASSERT_TRUE(store->deleteAll());
        services = {};
        // The wipe removed the player's slot as well. It is put back because the ghost's id
        // derives from the racer it names: "base-custom_racer_slot0" is kept as "base-1" for the
        // 100 m.
        ASSERT_TRUE(store->setString("custom_racer_slot0", "base-custom_racer_slot0"));
        finish(c.live, c.best, c.pastCutOff, c.preventSend);
        EXPECT_EQ(gc->taskManager->tasks, c.queued);
        EXPECT_EQ(gc->currentScreen, "finish");
        const float stored = game::UserRecords(*store).getUserRecordTime(k100m);
        EXPECT_EQ(stored == 12.3f, c.recorded);
        EXPECT_EQ(store->hasKey("base-1"), c.recorded) << "the run kept as the player's ghost";
        EXPECT_EQ(services.submissions.size(), c.recorded && !c.preventSend ? 1U : 0U);
    }
}

TEST_F(EndOfRaceTest, ADailyBestAcrossAnIterationChangeIsDroppedAndTheNextRaceIsNew) {
    // The stored 15.0 belongs to iteration 4 and the new 12.0 was run in it too. Once the services
    // report iteration 5 neither counts, so the record falls back to the default instead of
    // improving to 12.0.
    ASSERT_TRUE(game::UserRecords(*store).setUserDailyRecord(15.0f));
    RaceVocabulary::DAILY_CHALLENGE = true;
    game::RaceManager& rm = session->raceManager();
    rm.userDPB = true;
    rm.userDPB_time = 12.0f;
    services.lastIteration = 4;
    services.dailyIteration = 5;
    services.dailyInfoSucceeded = true;
    finish(true, false, false, false);
    scene->runFrames(2);
    EXPECT_FALSE(rm.userDPB);
    EXPECT_EQ(game::UserRecords(*store).getUserDailyRecord(),
              game::UserRecords::DEFAULT_RECORD_TIME);
    EXPECT_EQ(store->getInt(game::keys::newGhostsNeededDailyChallenge.name), 1);
    EXPECT_EQ(services.lastIteration, 5);
    EXPECT_TRUE(RaceVocabulary::FORCE_NEW_RACE_FLAG);
    EXPECT_EQ(gc->taskManager->tasks, std::vector<int>{TaskIds::SAVE_DEFAULT_CAMERA_MODES});

    // The flag set by the iteration change turns race again into a new daily start instead of a
    // rerun with the old field.
    gc->restartRace();
    EXPECT_EQ(services.dailyStarts, 1) << "race again starts the new daily challenge";
    EXPECT_TRUE(gc->taskManager->tasks.empty())
        << "the queued work is done, and the daily start queues the field's tasks itself";
    // These are static and would otherwise carry the daily mode into the next test in this
    // process.
    RaceVocabulary::DAILY_CHALLENGE = false;
    RaceVocabulary::FORCE_NEW_RACE_FLAG = false;
}

}  // namespace
