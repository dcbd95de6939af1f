// The main controller's start-up, its frame step and the keyboard shortcuts.
#include "game/flow/GlobalController.h"

#include <array>
#include <limits>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/NameInputWindowController.h"
#include "game/flow/SetupManager.h"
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
    includePlayerGhost = flagSet(*store, keys::includePlayerGhost);
    userChoicePreventLeaderboardSend = flagSet(*store, keys::preventLeaderboardSend);
}

void GlobalController::startUp() {
    initialized = false;
    static_cast<void>(writeKey(*store, keys::appVersion, keys::thisAppVersion()));
    scene().time().setTimeScale(DEFAULT_TIME_SCALE);
    screens.TransitionScreen->setActive(true);
    screens.transitionCover->color.a = 1.0f;
    cameraController->setCameraFocusOnStart();

    readFirstTimeFlags();
    firstStart = !hasInitialSetup || !store->hasKey(keys::displayName.name);
    // The first start's defaults, the migration, the id lists and the slot repair, each
    // marked done only once written; a start cut short redoes what is missing.
    if (!upkeepStoreAtStartUp()) {
        engine::log("ERROR: startUp(): the store upkeep is unfinished; the next start redoes it");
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
    setupManager->opponentDifficulty = readKey(*store, keys::opponentDifficulty);
    setupManager->init();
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
        if (countdownController->state == CountdownController::SET) {
            raceManager->raceStatus = RaceVocabulary::STATUS_SET;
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
    if (input == nullptr || !allowInput) {
        return;
    }
    using engine::Key;
    const auto pressed = [this](Key key) { return input->getKeyDown(key); };
    if (screens.RaceUI->activeInHierarchy() && keyPressAgo >= cooldown_keyPress) {
        if (pressed(Key::R)) {
            keyPressAgo = 0.0f;
            restartRaceNoPBCheck();
        } else if (pressed(Key::Escape)) {
            keyPressAgo = 0.0f;
            raceManager->quitRace();
        }
        return;
    }
    // The other screens' keys stand for their buttons, with the buttons' cooldown.
    if (screens.nameInputWindow->activeSelf()) {
        if (pressed(Key::Return) && screens.nameWindow.confirm->interactable) {
            OnConfirmName();
        }
    } else if (screens.SetupScreen->activeSelf()) {
        for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            if (pressed(static_cast<Key>(static_cast<int>(Key::Digit1) + e))) {
                OnButtonPressStartRaceEvent(e);
            }
        }
        if (pressed(Key::D)) {
            OnButtonPressStartDailyChallenge();
        }
        if (pressed(Key::Escape)) {
            exitGame();
        }
    } else if (screens.FinishScreen->activeSelf()) {
        if (pressed(Key::Return) || pressed(Key::R)) {
            OnButtonPressRaceAgain();
        } else if (pressed(Key::V)) {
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
