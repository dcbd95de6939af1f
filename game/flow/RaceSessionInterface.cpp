// The race session's interface: the managers of the settings, tips and guidance windows, the
// menus and the preview racer, the buttons' bindings and the scopes the focus moves in.
#include <random>

#include "engine/resources/TextResources.h"
#include "game/core/WorldMeasures.h"
#include "game/flow/AppVersionManager.h"
#include "game/flow/GlobalController.h"
#include "game/flow/InfoWindows.h"
#include "game/flow/LoadingImageController.h"
#include "game/flow/MenuNavigator.h"
#include "game/flow/NotificationBlipController.h"
#include "game/flow/RaceSession.h"
#include "game/flow/SettingsManager.h"
#include "game/flow/SetupManager.h"
#include "game/flow/SetupPreview.h"
#include "game/flow/TipsManager.h"
#include "game/flow/UnlockManager.h"
#include "game/race/CountdownController.h"
#include "game/race/RaceManager.h"
#include "game/scene/RacerTemplate.h"

namespace game {
namespace {

/// The preview camera frames the racer with some room over its head and under its feet.
constexpr float kPreviewSubjectMetres = 2.3f;
/// The preview racer's middle, above the ground (metres).
constexpr float kPreviewFocusMetres = 1.0f;

// Puts the component on a new object of its own in the scene. The session and the controller keep
// only plain pointers to it, so they must not be used once that object is gone.
template <class T>
T& manager(engine::Scene& scene, const char* name) {
    return scene.createObject(name).addComponent<T>();
}

}  // namespace

// Needs the scene, controller, race manager, countdown, setup manager and camera to exist, since
// their pointers are copied here. The settings manager is made first because the setup manager and
// the navigator are handed it. Each window manager receives its widgets before its bindWindow
// call; keep that order when adding one.
void RaceSession::buildInterfaceManagers(const RaceSessionSettings& settings) {
    engine::Scene& scene = *scene_;
    GlobalController& gc = *gc_;
    const ScreenSet& s = gc.screens;

    settings_ = &manager<SettingsManager>(scene, "SettingsManager");
    settings_->store = &store_;
    settings_->gc = &gc;
    settings_->camera = camera_;
    settings_->keyBindings = &gc.keyBindings;
    settings_->input = &input_;
    settings_->setup = setup_;
    settings_->window = s.settingsWindow;
    settings_->opponentTypeButtons = s.setup.opponentButtons;
    settings_->bindWindow();
    gc.settingsManager = settings_;
    setup_->settings = settings_;
    setup_->gc = &gc;
    setup_->animator = s.setup.animator;

    tips_ = &manager<TipsManager>(scene, "TipsManager");
    tips_->store = &store_;
    tips_->gc = &gc;
    tips_->raceManager = rm_;
    tips_->window = s.tipsWindow;
    tips_->bindWindow();
    gc.tipsManager = tips_;
    // With tips off, the manager still exists and the controller still has it, so the navigation
    // scope that hides its window keeps working. Only the race and the countdown go without, and
    // so have no tips to show or wait for.
    if (settings.showTips) {
        rm_->tipsWindow = tips_;
        countdown_->tipsWindow = tips_;
    }

    auto& unlocks = manager<UnlockManager>(scene, "UnlockManager");
    unlocks.store = &store_;
    unlocks.eventButtons = s.setup.eventButtons;
    unlocks.window = s.unlockWindow;
    unlocks.bindWindow();
    gc.unlockManager = &unlocks;

    auto& version = manager<AppVersionManager>(scene, "AppVersionManager");
    version.store = &store_;
    gc.appVersionManager = &version;

    auto& loading = manager<LoadingImageController>(scene, "LoadingImageController");
    loading.image = s.startPicture;
    loading.coverPicture = s.loadingPicture;
    // A set seed makes the controller's draws repeatable. Otherwise the system's entropy is used,
    // whose unsigned value wraps into the signed range: 4294967295 becomes -1.
    loading.seed(settings.seed.value_or(static_cast<std::int32_t>(std::random_device{}())));
    gc.loadingImageController = &loading;

    auto& blip = manager<NotificationBlipController>(scene, "NotificationBlipController");
    blip.blip = s.blip;
    gc.notificationBlipController = &blip;

    auto& welcome = manager<WelcomeManager>(scene, "WelcomeManager");
    welcome.window = s.welcomeWindow;
    welcome.bindWindow(WelcomeManager::WELCOME_TEXT);
    gc.welcomeManager = &welcome;
    auto& help = manager<HelpWindowController>(scene, "HelpWindowController");
    help.window = s.helpWindow;
    help.bindWindow(HelpWindowController::HELP_TEXT);
    gc.helpWindowController = &help;
    auto& credits = manager<CreditsWindowController>(scene, "CreditsWindowController");
    credits.window = s.creditsWindow;
    // Texts turned off and a missing resource end the same way, with MISSING_TEXT in the window.
    const std::optional<std::string> creditsText =
        settings.readTexts ? engine::TextResources().read(CreditsWindowController::CREDITS_RESOURCE)
                           : std::nullopt;
    credits.bindWindow(creditsText.value_or(CreditsWindowController::MISSING_TEXT));
    gc.creditsWindowController = &credits;

    navigator_ = &manager<MenuNavigator>(scene, "MenuNavigator");
    navigator_->input = &input_;
    navigator_->gc = &gc;
    navigator_->settings = settings_;
    gc.menuNavigator = navigator_;

    setup_->previewRacer = &makePreviewRacer(scene, makeRacerFromTemplate);
    setup_->previewSpot = previewRacerSpot();
    auto& preview = manager<PreviewCameraSetup>(scene, "PreviewCameraSetup");
    // The focus is 1.0 m above the racer's spot. A subject height of 2.3 m centred there reaches
    // from 0.15 m below the ground to 2.15 m above it. Both are converted from metres to scene
    // units.
    preview.focus =
        previewRacerSpot() + engine::Vec3{0.0f, measures::toUnits(kPreviewFocusMetres), 0.0f};
    preview.facing = previewRacerFacing();
    preview.subjectHeight = measures::toUnits(kPreviewSubjectMetres);
    preview.frame = s.setup.previewFrame;
    // The preview starts switched off and shows nothing until its object is made active.
    preview.gameObject().setActive(false);
    gc.previewCamera_setup = &preview;
}

// Connects the screens' buttons to the controller and the setup manager. The listeners outlive
// this call, so they refer to the controller and setup objects themselves and copy loop values.
// Race and finish buttons go through OnButtonPress handlers and their shared cooldown, while most
// setup buttons act directly. Call it once, as a second call would add every listener again.
void RaceSession::bindButtons() {
    GlobalController& gc = *gc_;
    SetupManager& setup = *setup_;
    const ScreenSet& s = gc.screens;

    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        // The enum value is the index, so eventButtons must follow the order of RaceEvent and have
        // a button for each event.
        s.setup.eventButtons[static_cast<std::size_t>(e)]->onClick.addListener(
            [&gc, e] { gc.OnButtonPressStartRaceEvent(e); });
    }
    for (std::size_t type = 0; type < s.setup.opponentButtons.size(); ++type) {
        // The button's position is the opponent type: the third button selects type 2. The choice
        // is applied first and then saved as the preferred type; a failed save leaves it applied.
        s.setup.opponentButtons[type]->onClick.addListener([&setup, type] {
            setup.SetOpponentType(static_cast<std::int32_t>(type));
            static_cast<void>(setup.SavePreferredOpponentType(static_cast<std::int32_t>(type)));
        });
    }
    s.setup.previousRacer->onClick.addListener([&setup] {
        // The selection moves first, because the preview is then refreshed for the racer now
        // selected.
        setup.CyclePlayer(-1);
        setup.UpdatePreviewRacer();
    });
    s.setup.nextRacer->onClick.addListener([&setup] {
        setup.CyclePlayer(1);
        setup.UpdatePreviewRacer();
    });
    s.setup.editButton->onClick.addListener([&gc] { gc.goCharacterCreatorScreen(); });
    // The manager is looked up through the controller at the click, so it only has to be set by
    // then.
    s.setup.settings->onClick.addListener([&gc] { gc.settingsManager->show(); });
    s.setup.help->onClick.addListener([&gc] { gc.helpWindowController->show(); });
    s.setup.credits->onClick.addListener([&gc] { gc.creditsWindowController->show(); });
    s.setup.leaderboard->onClick.addListener([&gc] { gc.goLeaderboardScreen(); });
    s.setup.dailyChallenge->onClick.addListener([&gc] { gc.OnButtonPressStartDailyChallenge(); });
    s.setup.quit->onClick.addListener([&gc] { gc.exitGame(); });

    s.race.restartButton->onClick.addListener([&gc] { gc.OnButtonPressRestart(); });
    s.race.quitButton->onClick.addListener([&gc] { gc.OnButtonPressQuitRace(); });
    s.race.skipReplayButton->onClick.addListener([&gc] { gc.OnButtonPressSkipReplay(); });
    s.race.cameraButton->onClick.addListener([&gc] { gc.OnButtonPressCycleCamera(); });
    s.race.racerViewLeftButton->onClick.addListener(
        [&gc] { gc.OnButtonPressCycleRacerView(false); });
    s.race.racerViewRightButton->onClick.addListener(
        [&gc] { gc.OnButtonPressCycleRacerView(true); });

    s.finish.raceAgain->onClick.addListener([&gc] { gc.OnButtonPressRaceAgain(); });
    s.finish.watchReplay->onClick.addListener([&gc] { gc.OnButtonPressWatchReplay(); });
    s.finish.leaderboard->onClick.addListener(
        [&gc] { gc.OnButtonPressGoToLeaderboardFromRaceFinishScreen(); });
    s.finish.exit->onClick.addListener([&gc] { gc.OnButtonPressExitRace(); });

    s.nameWindow.confirm->onClick.addListener([&gc] { gc.OnConfirmName(); });
    s.nameWindow.flagChooserButton->onClick.addListener(
        [&gc] { gc.SetFlagChooserWindowActive(true); });
    s.startPlayButton->onClick.addListener([&gc] { gc.goSetupScreen(); });
    s.leaderboardBackButton->onClick.addListener([&gc] { gc.goReturnScreen(); });
    // creatorBackButton is a scene object that can be switched on and off as a whole, so its
    // Button has to be fetched; the object must carry one.
    s.creatorBackButton->getComponent<engine::Button>()->onClick.addListener(
        [&gc] { gc.goReturnScreen(); });
}

// Lists where the focus can move, with a first widget and a way back for each scope. It needs the
// navigator from buildInterfaceManagers. The order of the list matters: a window placed below the
// screen or window it covers would lose its precedence. A null way back means the scope offers
// none, as for the setup, start and race screens.
void RaceSession::bindNavigation() {
    GlobalController& gc = *gc_;
    const ScreenSet& s = gc.screens;
    // Builds the scope of a window, whose last field is true; the screens and the name window pass
    // false.
    const auto window = [](const auto& widgets, engine::Selectable* first,
                           std::function<void()> back) {
        return NavigationScope{widgets.root, first, std::move(back), true};
    };
    // A screen's way back is its back button, as a click would press it.
    const auto pressBack = [](engine::Button* button) {
        // Captures the button pointer by value, as the listener runs long after this function has
        // returned. The test keeps the way back from working when a click on the button would be
        // refused.
        return [button] {
            if (button->acceptsInput()) {
                button->onClick.invoke();
            }
        };
    };
    // Windows, topmost first: the tips show over everything, the settings over the setup.
    navigator_->scopes = {
        window(s.tipsWindow, s.tipsWindow.close, [this] { tips_->hide(); }),
        window(s.unlockWindow, s.unlockWindow.close, [&gc] { gc.unlockManager->hide(); }),
        window(s.creditsWindow, s.creditsWindow.next,
               [&gc] { gc.creditsWindowController->hide(); }),
        window(s.helpWindow, s.helpWindow.close, [&gc] { gc.helpWindowController->hide(); }),
        window(s.settingsWindow, s.settingsWindow.cameraDistance.slider,
               [this] { settings_->hide(); }),
        window(s.welcomeWindow, s.welcomeWindow.close, [&gc] { gc.welcomeManager->hide(); }),
        // The name window cannot be left; its Enter is the screen's shortcut.
        {s.nameInputWindow, s.nameWindow.confirm, nullptr, false},
        {s.SetupScreen, s.setup.eventButtons[RaceVocabulary::RACE_EVENT_100M], nullptr, false},
        {s.FinishScreen, s.finish.raceAgain, pressBack(s.finish.exit), false},
        {s.LeaderboardScreen, s.leaderboardBackButton, pressBack(s.leaderboardBackButton), false},
        {s.CharacterCreatorScreen, s.creatorBackButton->getComponent<engine::Button>(),
         pressBack(s.creatorBackButton->getComponent<engine::Button>()), false},
        {s.StartScreen, s.startPlayButton, nullptr, false},
        {s.RaceScreen, s.race.restartButton, nullptr, false},
    };
}

}  // namespace game
