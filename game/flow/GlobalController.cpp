// The main controller's start-up, its frame step and the keyboard shortcuts.
#include "game/flow/GlobalController.h"

#include <array>
#include <limits>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/flow/AppVersionManager.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/MenuNavigator.h"
#include "game/flow/NameInputWindowController.h"
#include "game/flow/SettingsManager.h"
#include "game/flow/SetupManager.h"
#include "game/flow/UnlockManager.h"
#include "game/race/CountdownController.h"
#include "game/race/RaceManager.h"

namespace game {
namespace {

/// A stored flag counts only when it is exactly 1.
bool flagSet(const engine::PreferenceStore& store, const IntKey& key) {
    return readKey(store, key) == 1;
}

/// The events in the order start-up marks their ghosts as never downloaded.
constexpr std::array<RaceEvent, RaceVocabulary::TotalNumberOfRaceEvents> kDownloadMarkOrder{
    RaceVocabulary::RACE_EVENT_100M,  RaceVocabulary::RACE_EVENT_200M,
    RaceVocabulary::RACE_EVENT_400M,  RaceVocabulary::RACE_EVENT_60M,
    RaceVocabulary::RACE_EVENT_110MH, RaceVocabulary::RACE_EVENT_400MH};

}  // namespace

void GlobalController::readFirstTimeFlags() {
    hasInitialSetup = flagSet(*store, keys::hasInitialSetup);
    hasFirstRace = flagSet(*store, keys::hasFirstRace);
    finishedFirstRace = flagSet(*store, keys::finishedFirstRace);
    hasFirstRace_400m = flagSet(*store, keys::hasFirstRace400m);
    hasFirstRace_hurdles = flagSet(*store, keys::hasFirstRaceHurdles);
    hasFirstRace_dailyChallenge = flagSet(*store, keys::hasFirstRaceDailyChallenge);
    hasFirstLeaderboard = flagSet(*store, keys::hasFirstLeaderboard);
    readUserChoices();
}

void GlobalController::readUserChoices() {
    includePlayerGhost = flagSet(*store, keys::includePlayerGhost);
    userChoicePreventLeaderboardSend = flagSet(*store, keys::preventLeaderboardSend);
}

void GlobalController::startUp() {
    initialized = false;
    appVersionManager->SetAppVersion();
    scene().time().setTimeScale(DEFAULT_TIME_SCALE);
    screens.TransitionScreen->setActive(true);
    screens.transitionCover->color.a = 1.0f;
    cameraController->setCameraFocus("100m Start", CameraModeIds::STATIONARY_SLOW);

    readFirstTimeFlags();
    firstStart = !hasInitialSetup || !store->hasKey(keys::displayName.name);
    // The first start's defaults, the migration, the id lists and the slot repair, each
    // marked done only once written; a start cut short redoes what is missing.
    if (!upkeepStoreAtStartUp()) {
        engine::log("ERROR: startUp(): the store upkeep is unfinished; the next start redoes it");
    }
    // A first start has just stored its choices: this session plays by them too, not by the
    // empty store read before.
    readUserChoices();
    // Ghosts downloaded before are other players' old runs: this start fetches anew.
    if (!ClearOnlineGhostMemory()) {
        engine::log("ERROR: startUp(): not every downloaded ghost was deleted");
    }

    cameraController->init(
        readKey(*store, keys::cameraDistance), readKey(*store, keys::screenStretch),
        readKey(*store, keys::screenResolutionDivisor), readKey(*store, keys::cameraGameplayMode),
        readKey(*store, keys::cameraReplayMode));
    for (RaceEvent e : kDownloadMarkOrder) {
        static_cast<void>(
            writeKey(*store, keys::lastGhostDownload(e), std::numeric_limits<std::int32_t>::max()));
    }
    raceManager->raceStatus = RaceVocabulary::STATUS_INACTIVE;
    raceManager->cameraController = cameraController;
    if (musicManager != nullptr) {
        musicManager->init(readKey(*store, keys::audioVolume), !hasInitialSetup);
    }
    if (environmentController != nullptr) {
        environmentController->init(readKey(*store, keys::theme));
    }
    setupManager->init();
    settingsManager->init(
        readKey(*store, keys::cameraDistance), readKey(*store, keys::screenStretch),
        readKey(*store, keys::screenResolutionDivisor), readKey(*store, keys::opponentDifficulty));
    unlockManager->init();
    keyBindings.load(*store);
    if (flagChooserWindowController != nullptr) {
        flagChooserWindowController->Init();
    }

    racers_backEnd.clear();
    racers_backEnd_replay.clear();

    if (!firstStart) {
        goSetupScreen();
    } else {
        goEmptyScreen();
        SetNameInputWindowActive(true);
        screens.creatorBackButton->setActive(false);
    }
    // Only a failure is announced: the game plays the same offline.
    services->handleLogin(false, true);
    timeSinceButtonpress = 0.0f;
    initialized = true;
}

void GlobalController::update() {
    if (screens.CountdownScreen->activeSelf()) {
        if (countdownController->state == CountdownController::SET &&
            raceManager->raceStatus != RaceVocabulary::STATUS_SET) {
            raceManager->raceStatus = RaceVocabulary::STATUS_SET;
            // From the set on the race runs on one grid of frames and steps, whatever ran
            // before it: the menus, the transition, the tips, a previous race.
            scene().alignFixedSteps();
        }
        if (countdownController->finished) {
            goRaceScreen();
        }
    }
    readKeys();
    const float dt = scene().time().deltaTime();
    keyPressAgo += dt;
    timeSinceButtonpress += dt;
}

void GlobalController::readKeys() {
    // A window takes the keys while it shows (the menu navigator closes it).
    if (input == nullptr || !allowInput ||
        (menuNavigator != nullptr && menuNavigator->windowShows())) {
        return;
    }
    using engine::GamepadButton;
    using engine::Key;
    const auto pressed = [this](Key key) { return input->getKeyDown(key); };
    const auto pad = [this](GamepadButton button) { return input->getButtonDown(button); };
    if (screens.RaceUI->activeInHierarchy() && keyPressAgo >= cooldown_keyPress) {
        const bool replay = raceManager->raceMode == RaceVocabulary::RACE_MODE_REPLAY;
        if (pressed(keyBindings.key(KeyBindings::Restart)) || pad(GamepadButton::North)) {
            keyPressAgo = 0.0f;
            restartRaceNoPBCheck();
        } else if (pressed(Key::Escape) || pad(GamepadButton::Back)) {
            keyPressAgo = 0.0f;
            raceManager->quitRace();
        } else if (pressed(Key::C) || pad(GamepadButton::West)) {
            // The camera key works in live races too, where the button is hidden.
            keyPressAgo = 0.0f;
            cameraController->cycleCameraMode(raceManager->raceMode);
        } else if (replay &&
                   (pressed(Key::Q) || pressed(Key::E) || pad(GamepadButton::LeftShoulder) ||
                    pad(GamepadButton::RightShoulder))) {
            // A replay needs no legs: the shoulder buttons choose the racer seen.
            keyPressAgo = 0.0f;
            cameraController->CycleRacerView(pressed(Key::E) || pad(GamepadButton::RightShoulder));
        }
        return;
    }
    if (screens.CountdownScreen->activeSelf() && (pressed(Key::C) || pad(GamepadButton::West))) {
        // The view can be chosen at the marks as well, before the gun.
        cameraController->cycleCameraMode(raceManager->raceMode);
        return;
    }
    readScreenKeys();
}

void GlobalController::readScreenKeys() {
    using engine::GamepadButton;
    using engine::Key;
    const auto pressed = [this](Key key) { return input->getKeyDown(key); };
    // Enter belongs to the focus while the player moves it.
    const bool enter =
        pressed(Key::Return) && (menuNavigator == nullptr || !menuNavigator->focusShown());
    // The other screens' keys stand for their buttons, with the buttons' cooldown.
    if (screens.nameInputWindow->activeSelf()) {
        if (enter && screens.nameWindow.confirm->interactable) {
            OnConfirmName();
        }
    } else if (screens.SetupScreen->activeSelf()) {
        for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            if (!pressed(static_cast<Key>(static_cast<int>(Key::Digit1) + e))) {
                continue;
            }
            if (unlockManager->isUnlocked(e)) {
                OnButtonPressStartRaceEvent(e);
            } else {
                unlockManager->showLocked(e);
            }
        }
        if (input->getButtonDown(GamepadButton::Start) && acceptButtonPress()) {
            settingsManager->show();
        }
        if (pressed(Key::D)) {
            OnButtonPressStartDailyChallenge();
        }
        if (pressed(Key::Escape)) {
            exitGame();
        }
        if (pressed(Key::T) && environmentController != nullptr) {
            const bool back = input->getKey(Key::LeftShift) || input->getKey(Key::RightShift);
            back ? environmentController->prevTheme() : environmentController->nextTheme();
        }
    } else if (screens.FinishScreen->activeSelf()) {
        if (enter || pressed(keyBindings.key(KeyBindings::Restart))) {
            OnButtonPressRaceAgain();
        } else if (pressed(keyBindings.key(KeyBindings::WatchReplay))) {
            OnButtonPressWatchReplay();
        } else if (pressed(Key::Escape)) {
            OnButtonPressExitRace();
        }
    } else if ((screens.LeaderboardScreen->activeSelf() ||
                screens.CharacterCreatorScreen->activeSelf()) &&
               pressed(Key::Escape) && acceptButtonPress()) {
        if (!screens.CharacterCreatorScreen->activeSelf() ||
            screens.creatorBackButton->activeSelf()) {
            goReturnScreen();
        }
    }
}

bool GlobalController::HasRequestedAppStoreReview() const {
    return readKey(*store, keys::requestedAppStoreReview) == 1;
}

void GlobalController::RequestAppStoreReview() {
    engine::log("requesting app store review");
    static_cast<void>(writeKey(*store, keys::requestedAppStoreReview, 1));
}

}  // namespace game
