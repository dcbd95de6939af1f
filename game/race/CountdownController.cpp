/*
 * Runs the start sequence as one routine that moves `state` from MARKS through SET to GO, firing
 * an animator trigger at each phase and a sound in live races only. startCountdown stores the mode
 * before starting the routine, which reads it once at its beginning. cancelCountdown stops the
 * routine by the name it was started under.
 */
#include "game/race/CountdownController.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace game {

void CountdownController::startCountdown(int mode) {
    isRunning = true;
    raceMode = mode;
    startRoutine("countdown", countdown());
}

// Leaves `finished` as it was; the next countdown clears it.
void CountdownController::cancelCountdown() {
    isRunning = false;
    state = MARKS;
    stopRoutine("countdown");
}

void CountdownController::SetCountdownVisible(bool visible) {
    if (_interface != nullptr) {
        _interface->setActive(visible);
    }
}

void CountdownController::trigger(const char* name) {
    if (animator != nullptr) {
        animator->setTrigger(name);
    }
}

void CountdownController::play(int soundId, bool liveMode) {
    if (liveMode && sound != nullptr) {
        sound->PlaySound(soundId);
    }
}

engine::Routine CountdownController::countdown() {
    finished = false;
    const bool liveMode = raceMode == RaceVocabulary::RACE_MODE_LIVE;
    float waitScale = liveMode ? 1.0f : REPLAY_WAIT_SCALE;

    state = MARKS;
    trigger("Marks");
    play(SoundPlayer::VOICE_READY, liveMode);
    // 3 s live, 3 / 4 = 0.75 s in a replay.
    co_await engine::seconds(MARKS_WAIT / waitScale);

    while (tipsWindow != nullptr && tipsWindow->isShowing()) {
        co_await engine::nextFrame();
    }

    state = SET;
    trigger("Set");
    play(SoundPlayer::VOICE_SET, liveMode);
    // A replay's 4 becomes 2, so its set phase lasts 0.125 + 0.875 = 1 s against 2 s live.
    waitScale = std::sqrt(waitScale);
    co_await engine::seconds(SET_WAIT_FIRST / waitScale);
    co_await engine::seconds(SET_WAIT_SECOND / waitScale);

    state = GO;
    trigger("Go");
    play(SoundPlayer::GUNSHOT, liveMode);
    isRunning = false;
    finished = true;
}

}  // namespace game
