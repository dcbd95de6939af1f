/*
 * Checks the stadium's looks and the picture quality through direct calls, settings window clicks
 * and restarts. One theme number picks the sky, track colour, light and rain, and is stored at
 * every change, so the next start shows the same look. The picture quality also changes at once
 * but lasts to the next start only if the window is saved. A restart installs the environment
 * again, so the controller, session and windows are read anew after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Time.h"
#include "engine/ui/UiDriver.h"
#include "flow/FlowFixture.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/SettingsManager.h"
#include "game/present/EnvironmentController.h"

namespace {

using game::EnvironmentController;
namespace keys = game::keys;
namespace names = game::screen_names;

/// The game on its setup screen with the stadium's looks installed, as the app has it.
class ThemeTest : public flow_test::FlowFixture {
  protected:
    /// A first start, a name chosen, and a second start on the setup screen.
    void start() {
        startGame();
        // Stored between the two starts, so that the second opens on the setup screen as the
        // assertion demands.
        ASSERT_TRUE(store->setString("display_name", "Ada"));
        restart();
        ASSERT_TRUE(session->screens().SetupScreen->activeSelf());
    }
    void restart() {
        openStore();
        startGame();
    }
    void startGame() {
        environment = &game::installEnvironment(*session);
        session->startGame();
        for (int i = 0; i < 2; ++i) {
            session->runFrame(engine::Time::kHeadlessFrameTime);
        }
    }
    void click(const std::string& name) { ASSERT_TRUE(engine::ui::clickButton(*scene, name)); }
    /// Everything a theme shows, against the tables of `theme`.
    void expectShows(int theme) {
        // One index reads all the tables, so every part has to come from the same row. The sky is
        // compared by address, as the controller points into its own table.
        const auto at = static_cast<std::size_t>(theme);
        EXPECT_EQ(environment->currentThemeId(), theme);
        EXPECT_EQ(environment->skybox, &environment->skyboxMaterials[at]) << theme;
        EXPECT_EQ(environment->trackMaterial->colorTint, environment->trackColors[at]) << theme;
        EXPECT_EQ(environment->directionalLight->gameObject().position(),
                  environment->lightPositions[at]->position())
            << theme;
        EXPECT_FLOAT_EQ(environment->directionalLight->intensity, environment->lightIntensities[at])
            << theme;
        EXPECT_EQ(environment->rainParticles->isPlaying(), theme == EnvironmentController::OVERCAST)
            << "rain only when overcast, theme " << theme;
        EXPECT_EQ(store->getInt(keys::theme.name), theme) << "stored at every change";
    }

    EnvironmentController* environment = nullptr;
};

TEST_F(ThemeTest, SteppingWrapsAtBothEndsAndEachStepShowsAndStoresItsTheme) {
    start();
    ASSERT_EQ(environment->themeCount(), 5);
    expectShows(EnvironmentController::SUNNY);
    // On through all five and round past the end, then back past the start.
    for (const int next : {1, 2, 3, 4, 0}) {
        environment->nextTheme();
        expectShows(next);
    }
    // Back from 0 comes 4, so the six steps cross the start twice and end on 4.
    for (const int previous : {4, 3, 2, 1, 0, 4}) {
        environment->prevTheme();
        expectShows(previous);
    }
    // The five themes look different from one another.
    for (int a = 0; a < 5; ++a) {
        // Starting at a + 1 compares each of the ten pairs once.
        for (int b = a + 1; b < 5; ++b) {
            EXPECT_NE(environment->skyboxMaterials[static_cast<std::size_t>(a)].name,
                      environment->skyboxMaterials[static_cast<std::size_t>(b)].name);
        }
    }
}

TEST_F(ThemeTest, TheStoredThemeIsShownAtTheNextStartAndABadOneChangesNothing) {
    start();
    // Written to the store past the controller, so only the restart can bring the night look.
    ASSERT_TRUE(store->setInt(keys::theme.name, EnvironmentController::NIGHT));
    restart();
    expectShows(EnvironmentController::NIGHT);
    EXPECT_EQ(environment->skybox->name, "Sky Night");

    // The rainy theme is set first: a fall back to 0 for a bad number would stop the rain and
    // change the sky. Valid numbers are 0 to 4, so -1 and 5 lie just outside.
    environment->init(EnvironmentController::OVERCAST);
    expectShows(EnvironmentController::OVERCAST);
    for (const int bad : {-1, 5, 99}) {
        environment->setTheme(bad);
        EXPECT_EQ(environment->skybox,
                  &environment->skyboxMaterials[EnvironmentController::OVERCAST])
            << bad;
        EXPECT_TRUE(environment->rainParticles->isPlaying()) << bad;
        EXPECT_EQ(store->getInt(keys::theme.name), EnvironmentController::OVERCAST) << bad;
    }
}

TEST_F(ThemeTest, TheSettingsWindowStepsTheThemeAndNamesIt) {
    start();
    game::SettingsManager& settings = session->settings();
    const game::SettingsWindowWidgets& window = session->screens().settingsWindow;
    settings.show();
    EXPECT_EQ(window.themeName->text, "Sunny");
    click(names::PREVIOUS_THEME_BUTTON);
    EXPECT_EQ(window.themeName->text, "Dusk");
    expectShows(EnvironmentController::DUSK);
    // Three steps on from Dusk (4) pass 0 and 1 and reach Overcast (2).
    click(names::NEXT_THEME_BUTTON);
    click(names::NEXT_THEME_BUTTON);
    click(names::NEXT_THEME_BUTTON);
    EXPECT_EQ(window.themeName->text, "Overcast");
    expectShows(EnvironmentController::OVERCAST);
    // The look is kept even when the window is closed without saving.
    click(names::CLOSE_SETTINGS_BUTTON);
    restart();
    expectShows(EnvironmentController::OVERCAST);
    // No step has been made in this session, so the name shown has to come from the stored theme.
    session->settings().show();
    EXPECT_EQ(session->screens().settingsWindow.themeName->text, "Overcast");
}

TEST_F(ThemeTest, ThePictureQualityIsOnByDefaultAndCountsWhenSaved) {
    start();
    game::SettingsManager& settings = session->settings();
    const game::SettingsWindowWidgets& window = session->screens().settingsWindow;
    EXPECT_TRUE(settings.renderQuality);
    settings.show();
    EXPECT_TRUE(window.renderQuality->isOn());
    click(names::RENDER_QUALITY_TOGGLE);
    EXPECT_FALSE(settings.renderQuality) << "the picture changes at once";
    click(names::CLOSE_SETTINGS_BUTTON);
    restart();
    EXPECT_TRUE(session->settings().renderQuality) << "not kept without saving";

    // The setting is on again here, so the same single click turns it off, this time followed by a
    // save that stores 0.
    session->settings().show();
    click(names::RENDER_QUALITY_TOGGLE);
    click(names::SAVE_SETTINGS_BUTTON);
    EXPECT_EQ(store->getInt(keys::renderQuality.name), 0);
    restart();
    // The toggle is read without a call to show(), so it has to match the stored choice before the
    // window is opened.
    EXPECT_FALSE(session->settings().renderQuality);
    EXPECT_FALSE(session->screens().settingsWindow.renderQuality->isOn());
}

}  // namespace
