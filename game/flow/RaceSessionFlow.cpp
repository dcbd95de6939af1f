// Race sessions: starting races, the deferred tasks, the end of a race, restarts, replays and
// the buttons of the setup, race and finish screens.
#include <array>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/flow/SetupManager.h"
#include "game/flow/TaskManager.h"
#include "game/race/CountdownController.h"
#include "game/race/RaceManager.h"
#include "game/race/UserRecords.h"

namespace game {
namespace {

// Carries a race session from the choice of an event to its results and replay. Loading and saving
// are queued as tasks, one runner routine works through them, and a race is set up only once the
// list is empty and the opponents are loaded. Live races take their field from racers_backEnd,
// replays from racers_backEnd_replay. The end of a race queues the saving of new bests, which a
// later restart consults to choose between the same field and a reloaded one. The button handlers
// share one cooldown.
constexpr std::array<std::string_view, 1> kPlayableList{GlobalController::PLAYABLE_RACER_MEMORY};

std::string eventTitle(RaceEvent raceEvent) {
    return "<b>" + RaceVocabulary::RaceEventToStringFancy(raceEvent) + "</b>";
}

}  // namespace

RaceEvent GlobalController::selectedRaceEvent() const {
    return setupManager->selectedRaceEvent;
}

void GlobalController::addTask(int taskId) {
    taskManager->addTask(taskId);
}

// Queues the loading of a new field, then asks for the race at once: setupRaceWhenReady holds the
// set-up back until the tasks are done. Queueing them after startRaceAsLive could let the set-up
// go ahead on an empty list.
void GlobalController::OnRaceSelect(bool dailyChallenge) {
    RaceVocabulary::SetDailyChallengeStatus(dailyChallenge);
    clearRacersFromScene();
    raceManager->resetCounts();
    addTask(dailyChallenge ? TaskIds::LOAD_DAILY_CHALLENGE_PLAYER : TaskIds::LOAD_SELECTED_PLAYER);
    addTask(TaskIds::LOAD_SELECTED_RACERS);
    addTask(TaskIds::LOAD_OPPONENTS);
    startRaceAsLive(true);
}

// Takes the event from the setup manager, so callers must select it there first.
void GlobalController::startRaceAsLive(bool newLanes) {
    scene().time().setTimeScale(DEFAULT_TIME_SCALE);
    startRace(selectedRaceEvent(), RaceVocabulary::RACE_MODE_LIVE, newLanes);
}

// Clears FORCE_NEW_RACE_FLAG, so restartRace has to read it before coming here. The set-up is left
// to a routine, so this may return before the new racers exist.
void GlobalController::startRace(RaceEvent raceEvent, RaceMode raceMode, bool newLanes) {
    RaceVocabulary::FORCE_NEW_RACE_FLAG = false;
    const bool live = raceMode == RaceVocabulary::RACE_MODE_LIVE;
    if (live) {
        raceManager->FalseStartCancel();
    }
    countdownController->SetCountdownVisible(live);
    goCountDownScreen(raceMode);
    startRoutine("setupRaceWhenReady", setupRaceWhenReady(raceEvent, raceMode, newLanes));
}

// The order of the two waits matters: LOAD_OPPONENTS sets opponentsLoaded to false when it runs,
// so while tasks are pending the flag may still be true from the previous race.
engine::Routine GlobalController::setupRaceWhenReady(RaceEvent raceEvent, RaceMode raceMode,
                                                     bool newLanes) {
    if (!taskManager->tasks.empty()) {
        co_await engine::until([this] { return taskManager->tasks.empty(); });
    }
    if (!opponentsLoaded) {
        co_await engine::until([this] { return opponentsLoaded; });
    }
    startRaceSetup(raceEvent, raceMode, newLanes);
}

// Replaces the previous racers with those built from the mode's templates; a mode that is neither
// live nor replay gets no templates and camera mode 0. The camera is aimed last, so that it
// follows this race's player and not one cleared at the top.
void GlobalController::startRaceSetup(RaceEvent raceEvent, RaceMode raceMode, bool newLanes) {
    clearListAndObjects(raceManager->racers);
    const bool live = raceMode == RaceVocabulary::RACE_MODE_LIVE;
    const bool replay = raceMode == RaceVocabulary::RACE_MODE_REPLAY;
    const std::vector<engine::GameObject*> templates = live ? racers_backEnd
                                                       : replay
                                                           ? racers_backEnd_replay
                                                           : std::vector<engine::GameObject*>{};
    const int mode = live     ? cameraController->gameplayCameraMode()
                     : replay ? cameraController->replayCameraMode()
                              : 0;
    screens.countdown.eventTitle->text = eventTitle(raceEvent);
    screens.race.eventTitle->text = eventTitle(raceEvent);
    raceManager->setupRace(templates, raceEvent, raceMode, newLanes);
    cameraController->setCameraFocus(raceManager->player, mode);
}

// Races a field the caller has built, with no loading tasks of its own. Setting opponentsLoaded
// opens the second wait of setupRaceWhenReady; tasks already queued are still waited for.
void GlobalController::raceField(const std::vector<engine::GameObject*>& field,
                                 RaceEvent raceEvent) {
    setupManager->setSelectedRaceEvent(raceEvent);
    raceManager->raceEvent = raceEvent;
    racers_backEnd = field;
    opponentsLoaded = true;
    startRaceAsLive(true);
}

void GlobalController::showResultsScreen() {
    startRoutine("endRace", endRace());
    goFinishScreen();
}

// Only a live race without cancelSaveGhost can queue records and ghosts. lbUpdate starts false and
// turns true for a best unless the user has prevented leaderboard sending; the save task reads it
// when it runs, not when it is queued.
engine::Routine GlobalController::endRace() {
    lbUpdate = false;
    RaceManager& rm = *raceManager;
    if (rm.raceMode == RaceVocabulary::RACE_MODE_LIVE && !rm.cancelSaveGhost) {
        if (rm.userPB) {
            engine::log("endRace(): saving the race's best");
            lbUpdate = !userChoicePreventLeaderboardSend;
            addTask(TaskIds::SET_USER_RECORD);
            addTask(TaskIds::SAVE_PLAYER);
        }
        if (RaceVocabulary::DAILY_CHALLENGE && rm.userDPB) {
            engine::Selectable* restart = screens.finish.raceAgain;
            // The check below spans frames. The button stays disabled meanwhile because
            // restartRace picks its path from userDPB and FORCE_NEW_RACE_FLAG, which are settled
            // only after the wait.
            restart->interactable = false;
            services->UpdateDailyChallengeInfo();
            FlowServices* online = services;
            co_await engine::until([online] {
                return online->dailyChallengeInfoSucceeded() || online->dailyChallengeInfoFailed();
            });
            bool counts = services->dailyChallengeInfoSucceeded();
            const std::int32_t iteration = services->dailyChallengeIteration();
            // The challenge changed during the race. If the last iteration taken part in was 7 and
            // the services now report 8, the time is not counted, the stored daily best returns to
            // its default, and 8 is kept for the next comparison.
            if (counts && iteration != services->lastParticipatedIteration()) {
                engine::log(
                    "Daily Challenge iteration change mid-race; not counting DPB and flagging to "
                    "start new race");
                counts = false;
                rm.userDPB = false;
                static_cast<void>(writeKey(*store, keys::newGhostsNeededDailyChallenge, 1));
                static_cast<void>(
                    UserRecords(*store).setUserDailyRecord(UserRecords::DEFAULT_RECORD_TIME));
                services->setLastParticipatedIteration(iteration);
            }
            if (counts) {
                lbUpdate = !userChoicePreventLeaderboardSend;
                addTask(TaskIds::SET_USER_DAILY_RECORD);
                addTask(TaskIds::SAVE_PLAYER_DAILY_CHALLENGE);
            } else {
                // Reached after a failed request as well as a changed iteration; restartRace then
                // goes through StartDailyChallenge.
                RaceVocabulary::FORCE_NEW_RACE_FLAG = true;
            }
            restart->interactable = true;
        }
        // Started after the daily check, so a personal best queued above waits for it too, unless
        // a runner was already at work.
        startTaskRunner();
    }
    addTask(TaskIds::SAVE_DEFAULT_CAMERA_MODES);
    co_await engine::nextFrame();
}

// A new best or the flag means the field has to be loaded again, with new lanes. Otherwise the
// templates in racers_backEnd are raced again in the same lanes.
void GlobalController::restartRace() {
    RaceManager& rm = *raceManager;
    if (rm.userPB || rm.userDPB || RaceVocabulary::FORCE_NEW_RACE_FLAG) {
        rm.raceStatus = RaceVocabulary::STATUS_INACTIVE;
        // Gets pending saves under way. The load tasks are queued after them, so the new best is
        // stored before the field is loaded again.
        startTaskRunner();
        racers_backEnd.clear();
        rm.racers.clear();
        rm.resetCounts();
        if (RaceVocabulary::DAILY_CHALLENGE && RaceVocabulary::FORCE_NEW_RACE_FLAG) {
            // The daily start queues its own player and opponent tasks: queued here too, the
            // field would get two players.
            services->StartDailyChallenge();
            return;
        }
        // Must come before LOAD_OPPONENTS: the fetch leaves opponentsLoaded false, and the load
        // task waits until it is true.
        if (setupManager->opponentType == SetupManager::ONLINE) {
            addTask(TaskIds::FETCH_NEW_GHOSTS);
        }
        addTask(RaceVocabulary::DAILY_CHALLENGE ? TaskIds::LOAD_DAILY_CHALLENGE_PLAYER
                                                : TaskIds::LOAD_SELECTED_PLAYER);
        addTask(TaskIds::LOAD_SELECTED_RACERS);
        addTask(TaskIds::LOAD_OPPONENTS);
        startRaceAsLive(true);
        return;
    }
    static_cast<void>(
        writeKey(*store, keys::cameraGameplayMode, cameraController->gameplayCameraMode()));
    startRaceAsLive(false);
}

void GlobalController::restartRaceNoPBCheck() {
    static_cast<void>(
        writeKey(*store, keys::cameraGameplayMode, cameraController->gameplayCameraMode()));
    startRaceAsLive(false);
}

// The replay field is built only when coming from another mode. During a replay,
// raceManager->racers holds the replay's own racers, so watching again reuses
// racers_backEnd_replay.
void GlobalController::startRaceAsReplay() {
    if (raceManager->raceMode != RaceVocabulary::RACE_MODE_REPLAY) {
        addTask(TaskIds::SETUP_REPLAY);
    }
    startRace(selectedRaceEvent(), RaceVocabulary::RACE_MODE_REPLAY, false);
}

// Copies each finished racer by saving it, loading it back as an inactive ghost and forgetting the
// saved entry. Racers with a finish time of -1, or whose save fails, are left out of the replay.
void GlobalController::setupReplay() {
    racers_backEnd_replay.clear();
    const RaceEvent event = selectedRaceEvent();
    for (engine::GameObject* racer : raceManager->racers) {
        auto* att = racer->getComponent<PlayerAttributes>();
        if (att == nullptr || att->finishTime == -1.0f) {
            continue;
        }
        if (!saveRacer(*racer, event, kPlayableList, false, true, "", false)) {
            continue;
        }
        engine::GameObject* ghost =
            loadRacer(att->id, event, RaceVocabulary::GHOST_BACK_END_TAG, false, true);
        if (ghost != nullptr) {
            ghost->setActive(false);
            ghost->setParent(racersBackEndHolder);
            auto& ghostAtt = *ghost->getComponent<PlayerAttributes>();
            // Carried over by hand because a replay is started without new lanes.
            ghostAtt.lane = att->lane;
            if (racer->tag.starts_with(RaceVocabulary::BOT_TAG)) {
                ghost->getComponent<PlayerAnimationV2>()->isBotGhost = true;
            }
            racers_backEnd_replay.push_back(ghost);
            if (racer->compareTag(RaceVocabulary::PLAYER_TAG)) {
                // An index into the replay list, which can differ from the race's. If the first
                // racer did not finish and the player is third, the list holds two ghosts after
                // this push and the index is 1.
                playerIndex = static_cast<int>(racers_backEnd_replay.size()) - 1;
            }
        }
        static_cast<void>(forgetRacer(att->id, kPlayableList, true));
    }
}

// A second runner would start again at the first task, repeat finished work and clear the list
// under the other.
void GlobalController::startTaskRunner() {
    if (!isRoutineRunning("doTasks")) {
        startRoutine("doTasks", doTasks());
    }
}

// The size is read on each pass, so a task added while another waits still runs in this round. The
// list is cleared only after the last task, because an empty list is the signal setupRaceWhenReady
// waits for.
engine::Routine GlobalController::doTasks() {
    for (std::size_t i = 0; i < taskManager->tasks.size(); ++i) {
        co_await doTask(taskManager->tasks[i]);
    }
    taskManager->tasks.clear();
    allTasksCompleted = true;
}

// Failed loads and saves are logged and the runner moves on. The id is passed by value, so it
// stays valid if the list grows while a task is suspended.
engine::Routine GlobalController::doTask(int taskId) {
    switch (taskId) {
        case TaskIds::LOAD_SELECTED_RACERS:
            SetStatusMessage("");
            break;
        case TaskIds::LOAD_SELECTED_PLAYER:
            SetStatusMessage("");
            if (loadSelectedPlayer() == nullptr) {
                engine::log("ERROR: the selected racer could not be loaded");
            }
            break;
        case TaskIds::CREATE_RACER: {
            SetStatusMessage("");
            // Serves as the pattern for the custom racers and is destroyed once they have been
            // saved. The first custom slot is then selected before the preview is refreshed.
            engine::GameObject& racer = CreateDefaultRacer();
            if (!InitializeCustomRacers(racer, RaceVocabulary::GetVanillaRaceEventsArray())) {
                engine::log("ERROR: CREATE_RACER: the custom racers were not all saved");
            }
            scene().destroy(racer);
            setupManager->SetSelectedRacerId(RacerIds::CUSTOM_PLAYER_SLOT_KEYS.front());
            setupManager->UpdatePreviewRacer();
            if (firstStart) {
                screens.creatorBackButton->setActive(true);
                // The creator opened on the racer made before the name and flag were chosen:
                // it shows the new one, in its flag's kit, before it is uncovered.
                if (currentScreen == "characterCreator" && previewRacer_creation != nullptr) {
                    SetPreviewRacerFromPlayer(setupManager->selectedRacerId);
                }
            }
            break;
        }
        case TaskIds::CLEAR_RACERS_FROM_SCENE:
            SetStatusMessage("");
            clearRacersFromScene();
            break;
        case TaskIds::SAVE_PLAYER:
        case TaskIds::SAVE_PLAYER_DAILY_CHALLENGE: {
            const bool daily = taskId == TaskIds::SAVE_PLAYER_DAILY_CHALLENGE;
            const RaceEvent event = selectedRaceEvent();
            if (!savePlayer(lbUpdate, daily)) {
                engine::log("ERROR: the player's ghost was not saved");
                break;
            }
            engine::log("the race's best is saved");
            // Holds the runner until the score has gone out, so later tasks such as a ghost fetch
            // start after it.
            if (lbUpdate && !services->scoreSendFinished(event, daily)) {
                FlowServices* online = services;
                co_await engine::until(
                    [online, event, daily] { return online->scoreSendFinished(event, daily); });
            }
            break;
        }
        case TaskIds::SETUP_REPLAY:
            SetStatusMessage("");
            setupReplay();
            break;
        case TaskIds::SET_USER_DAILY_RECORD:
            SetStatusMessage("");
            if (!UserRecords(*store).setUserDailyRecord(raceManager->userDPB_time)) {
                engine::log("ERROR: the daily best was not stored");
            }
            break;
        case TaskIds::SET_USER_RECORD:
            SetStatusMessage("");
            if (!UserRecords(*store).setUserRecord(raceManager->raceEvent, raceManager->userPB_time,
                                                   todayText())) {
                engine::log("ERROR: the personal best was not stored");
            }
            break;
        case TaskIds::SAVE_DEFAULT_CAMERA_MODES:
            SetStatusMessage("");
            static_cast<void>(
                writeKey(*store, keys::cameraGameplayMode, cameraController->gameplayCameraMode()));
            static_cast<void>(
                writeKey(*store, keys::cameraReplayMode, cameraController->replayCameraMode()));
            break;
        case TaskIds::LOAD_OPPONENTS:
            SetStatusMessage("");
            // Cleared first, so that a value left from the last race cannot end the wait.
            // LoadOpponents may return before the flag is set, hence the second wait.
            opponentsLoaded = false;
            co_await LoadOpponents();
            if (!opponentsLoaded) {
                co_await engine::until([this] { return opponentsLoaded; });
            }
            break;
        case TaskIds::FETCH_NEW_GHOSTS: {
            // Stays up during the fetch; a later task that sets an empty message clears it.
            SetStatusMessage(SEARCHING_OPPONENTS);
            opponentsLoaded = false;
            newGhostsFetched = false;
            services->FetchNewGhosts(selectedRaceEvent(), false);
            FlowServices* online = services;
            co_await engine::until([online] { return online->ghostFetchFinished(); });
            newGhostsFetched = true;
            break;
        }
        case TaskIds::REQUEST_STORE_REVIEW:
            SetStatusMessage("");
            RequestAppStoreReview();
            break;
        case TaskIds::LOAD_DAILY_CHALLENGE_PLAYER:
            SetStatusMessage("");
            services->LoadDailyChallengePlayer();
            break;
        default:
            break;
    }
}

// One timer serves all the handlers below, so a press on one button also blocks the others. A
// press exactly at the cooldown is refused, and a refused press does not restart the timer. Call
// this once per press, since a second call would find the timer at zero.
bool GlobalController::acceptButtonPress() {
    if (timeSinceButtonpress <= COOLDOWN_BUTTON_PRESS) {
        return false;
    }
    timeSinceButtonpress = 0.0f;
    return true;
}

void GlobalController::OnButtonPressStartRaceEvent(RaceEvent raceEvent) {
    if (acceptButtonPress()) {
        setupManager->setSelectedRaceEvent(raceEvent);
        raceManager->raceEvent = raceEvent;
        OnRaceSelect(false);
    }
}

void GlobalController::OnButtonPressRestart() {
    if (acceptButtonPress()) {
        // A live race is rerun with the same field and lanes. After a replay the race it showed
        // may have set a best, so restartRace checks for one.
        raceManager->raceMode == RaceVocabulary::RACE_MODE_LIVE ? restartRaceNoPBCheck()
                                                                : restartRace();
    }
}

void GlobalController::OnButtonPressQuitRace() {
    if (acceptButtonPress()) {
        raceManager->quitRace();
    }
}

// Goes straight to the finish screen instead of through showResultsScreen, so endRace does not run
// for a skipped replay.
void GlobalController::OnButtonPressSkipReplay() {
    if (acceptButtonPress()) {
        raceManager->EnableFinishLine(false);
        goFinishScreen();
    }
}

void GlobalController::OnButtonPressCycleCamera() {
    if (acceptButtonPress()) {
        cameraController->cycleCameraMode(raceManager->raceMode);
    }
}

void GlobalController::OnButtonPressCycleRacerView(bool direction) {
    if (acceptButtonPress()) {
        cameraController->CycleRacerView(direction);
    }
}

void GlobalController::OnButtonPressRaceAgain() {
    if (acceptButtonPress()) {
        restartRace();
    }
}

void GlobalController::OnButtonPressWatchReplay() {
    if (acceptButtonPress()) {
        startRaceAsReplay();
    }
}

void GlobalController::OnButtonPressGoToLeaderboardFromRaceFinishScreen() {
    if (acceptButtonPress()) {
        goLeaderboardScreen();
    }
}

void GlobalController::OnButtonPressExitRace() {
    if (acceptButtonPress()) {
        raceManager->ExitRace();
    }
}

}  // namespace game
