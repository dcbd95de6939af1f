// The start at the gun and the false start: an early press shows the race screen at once,
// lets the race run on briefly in slow motion with the player's input frozen, then reruns it.
#include "engine/scene/Scene.h"
#include "game/race/RaceManager.h"

namespace game {

void RaceManager::FalseStartStart() {
    startRoutine("FalseStart", FalseStart());
    if (screens != nullptr) {
        screens->FalseStartFlashStart();
    }
}

engine::Routine RaceManager::FalseStart() {
    fStart = true;
    if (screens != nullptr) {
        screens->goRaceScreen();
    }
    co_await engine::seconds(FALSE_START_RUN_ON);
    engine::Time& time = scene().time();
    time.setTimeScale(FALSE_START_TIME_SCALE);
    // Scaled seconds, so that the slow motion lasts the same real time at any frame rate.
    co_await engine::seconds(FALSE_START_TIME_SCALE * FALSE_START_SLOW_REAL_SECONDS);
    time.setTimeScale(1.0f);
    if (screens != nullptr) {
        screens->restartRace();
    }
}

void RaceManager::FalseStartCancel() {
    stopRoutine("FalseStart");
    if (screens != nullptr) {
        screens->FalseStartFlashEnd();
    }
}

void RaceManager::setOffRacers() {
    if (fStart) {
        return;
    }
    raceStarted = true;
    if (raceMode == RACE_MODE_LIVE && sound != nullptr) {
        sound->PlaySound(SoundPlayer::CHEERING);
    }
}

}  // namespace game
