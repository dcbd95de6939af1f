#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "GameHarness.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/MenuNavigator.h"
#include "game/flow/SettingsManager.h"
#include "game/flow/SetupManager.h"
#include "game/flow/TipsManager.h"
#include "game/race/UserRecords.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using flow_test::GameHarness;
using game::RaceVocabulary;
namespace fs = std::filesystem;
namespace keys = game::keys;

/// A player with only a gamepad: every step below goes through the gamepad's buttons, sticks
/// and triggers, fed to the game's input as SDL would deliver them.
class GamepadSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / "gamepad_session";
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            GameHarness first(dir / "prefs.db");
            first.session->startGame();
            first.frames(2);
            ASSERT_TRUE(first.store.setString("display_name", "Ada"));
        }
        game = std::make_unique<GameHarness>(dir / "prefs.db");
        game->player->setEnabled(false);
        game->tipReader->setEnabled(false);
        game->session->startGame();
        ASSERT_TRUE(game->runUntil([this] { return ready(); }));
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }

    bool ready() { return game->gc().allowInput && shows(game->screens().SetupScreen); }
    static bool shows(const engine::GameObject* o) { return o->activeInHierarchy(); }
    /// A press and a release, a few frames apart, as a thumb makes them.
    void press(GamepadButton button) {
        game->session->input().gamepadButtonDown(button);
        game->frames(3);
        game->session->input().gamepadButtonUp(button);
        game->frames(3);
    }
    void press(GamepadButton button, int times) {
        for (int i = 0; i < times; ++i) {
            press(button);
        }
    }
    std::string focused() {
        engine::Selectable* s = game->session->navigator().focus().focused();
        return s != nullptr ? s->gameObject().name : "";
    }
    /// Waits out the buttons' cooldown, as a player's pause between choices would.
    void pause() { game->frames(40); }

    fs::path dir;
    std::unique_ptr<GameHarness> game;
};

TEST_F(GamepadSessionTest, ThroughTheSettingsToThe400mAndTheRaceByGamepadAlone) {
    namespace names = game::screen_names;
    const game::ScreenSet& screens = game->screens();
    engine::PreferenceStore& store = game->store;

    // Start-up asked for new 400 m ghosts; say a search has run since.
    ASSERT_TRUE(store.setInt(keys::newGhostsNeeded(RaceVocabulary::RACE_EVENT_400M).name, 0));
    // Start opens the settings; the focus starts on the first slider.
    pause();
    press(GamepadButton::Start);
    ASSERT_TRUE(shows(screens.settingsWindow.root));
    press(GamepadButton::DPadDown);  // the first press shows where the focus is
    EXPECT_EQ(focused(), names::CAMERA_DISTANCE_SLIDER);
    press(GamepadButton::DPadDown, 3);
    ASSERT_EQ(focused(), names::OPPONENT_DIFFICULTY_SLIDER);
    press(GamepadButton::DPadLeft, 6);  // 1.0 down to 0.7
    EXPECT_NEAR(screens.settingsWindow.opponentDifficulty.slider->value(), 0.7f, 1e-4f);
    EXPECT_EQ(store.getInt(keys::newGhostsNeeded(RaceVocabulary::RACE_EVENT_400M).name), 0)
        << "not yet let go of";
    // Down past the volume, the mute button and the two toggles to Save, and A.
    press(GamepadButton::DPadDown, 5);
    ASSERT_EQ(focused(), names::SAVE_SETTINGS_BUTTON);
    press(GamepadButton::South);
    EXPECT_FALSE(shows(screens.settingsWindow.root));
    EXPECT_NEAR(store.getFloat(keys::opponentDifficulty.name), 0.7f, 1e-4f);
    EXPECT_EQ(store.getInt(keys::newGhostsNeeded(RaceVocabulary::RACE_EVENT_400M).name), 1);
    EXPECT_NEAR(game->session->setup().GetOpponentDifficultySetting(), 0.7f, 1e-4f);

    // Back on the setup screen the focus is on the 100 m; the 400 m is below it.
    EXPECT_EQ(focused(), names::EVENT_BUTTON_PREFIX + std::string("100m"));
    press(GamepadButton::DPadDown);
    ASSERT_EQ(focused(), names::EVENT_BUTTON_PREFIX + std::string("400m"));
    pause();
    press(GamepadButton::South);
    ASSERT_TRUE(game->runUntil([&] { return shows(screens.CountdownScreen); }));
    EXPECT_EQ(game->rm().raceEvent, RaceVocabulary::RACE_EVENT_400M);

    // The first race's tip, then the 400 m's, each closed with A while the countdown waits.
    for (const char* tip : {game::TipsManager::FIRST_RACE_TEXT, game::TipsManager::TIP_400M}) {
        ASSERT_TRUE(game->runUntil(
            [&] { return shows(screens.tipsWindow.root) && game->gc().allowInput; }));
        EXPECT_EQ(screens.tipsWindow.text->text, tip);
        press(GamepadButton::South);
    }
    EXPECT_FALSE(shows(screens.tipsWindow.root));

    // The race on the triggers: in turn, six frames each, from ten frames after the gun.
    game::RaceManager& rm = game->rm();
    ASSERT_TRUE(game->runUntil([&] { return rm.raceStatus == RaceVocabulary::STATUS_GO; }));
    game->frames(10);
    engine::Input& input = game->session->input();
    for (int stride = 0; stride < 60 * 80 / 6 && !(rm.playerAnim && rm.playerAnim->finished);
         ++stride) {
        const bool right = stride % 2 == 0;
        input.gamepadAxis(GamepadAxis::RightTrigger, right ? 1.0f : 0.0f);
        input.gamepadAxis(GamepadAxis::LeftTrigger, right ? 0.0f : 1.0f);
        game->frames(6);
    }
    input.gamepadReleased();
    ASSERT_TRUE(game->runUntil([&] { return shows(screens.FinishScreen); }));
    ASSERT_TRUE(rm.playerAnim != nullptr && rm.playerAnim->finished);
    EXPECT_FALSE(rm.fStart) << "no false start";
    EXPECT_LT(game::UserRecords(store).getUserRecordTime(RaceVocabulary::RACE_EVENT_400M),
              game::UserRecords::DEFAULT_RECORD_TIME);
    EXPECT_EQ(store.getInt("hasFirstRace_400m"), 1);

    // B on the finish screen is its way out, to the setup screen.
    pause();
    press(GamepadButton::East);
    EXPECT_TRUE(game->runUntil([this] { return ready(); }));
}

}  // namespace
