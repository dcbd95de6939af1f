/*
 * Runs a date clock on frame time from an anchor and, at intervals, starts a routine that asks
 * tallyhub for a new one. GetDate's callbacks only leave a value or a failure flag behind;
 * InitializeDate waits for either and is what moves the anchor.
 */
#include "game/online/TimeManager.h"

#include "engine/scene/Scene.h"
#include "game/online/ServiceDate.h"

namespace game {

void TimeManager::update() {
    if (tallyhub == nullptr || !tallyhub->loggedIn) {
        return;
    }
    timeElapsed += scene().time().unscaledDeltaTime();
    currentTimestamp = _cts + timeElapsed;
    // The flag holds back a second request while one is pending, since timeElapsed stays past the
    // threshold until the reply is handled.
    if (timeElapsed >= nextSynchronisation_ && !initializingDate) {
        startRoutine("InitializeDate", InitializeDate());
    }
}

engine::Routine TimeManager::InitializeDate() {
    initializingDate = true;
    // Both results are cleared before the request goes out; otherwise the wait below would end at
    // once on the previous attempt's answer.
    dateTime.reset();
    requestFailed_ = false;
    GetDate();
    co_await engine::until([this] { return dateTime.has_value() || requestFailed_; });
    if (dateTime) {
        _cts = *dateTime;
        timeElapsed = 0.0f;
        currentTimestamp = _cts;
        anchored = true;
        nextSynchronisation_ = timeResetStep;
    } else {
        // A failed request ends this attempt; the clock goes on from its last anchor and
        // tries again after another interval, rather than never again in this run.
        nextSynchronisation_ = timeElapsed + timeResetStep;
    }
    initializingDate = false;
}

void TimeManager::GetDate() {
    tallyhub->GetDate([this](double seconds) { dateTime = seconds; },
                      [this] { requestFailed_ = true; });
}

std::string TimeManager::DateToString() const {
    return ServiceDate::monthDayYear(anchored ? currentTimestamp : 0.0);
}

int TimeManager::DateToSeconds() const {
    return fallback != nullptr ? fallback->currentSecond() : 0;
}

std::string TimeManager::dateText() const {
    if (anchored || fallback == nullptr) {
        return DateToString();
    }
    return fallback->dateText();
}

}  // namespace game
