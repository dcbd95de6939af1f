/*
 * Answers the identity and daily challenge calls from the preference store, or with a log line
 * where a backend would be needed.
 */
#include "game/flow/OfflineServices.h"

#include "engine/log/Log.h"
#include "game/flow/KeyCatalogue.h"

namespace game {

std::string OfflineServices::displayName() const {
    return readKey(store_, keys::displayName);
}

std::int32_t OfflineServices::GetFlagNumber() const {
    return readKey(store_, keys::playerFlagNumber);
}

void OfflineServices::StartDailyChallenge() {
    engine::log("StartDailyChallenge(): the daily challenge needs the backend");
}

void OfflineServices::LoadDailyChallengePlayer() {
    engine::log("LoadDailyChallengePlayer(): the daily challenge needs the backend");
}

std::int32_t OfflineServices::lastParticipatedIteration() const {
    return readKey(store_, keys::lastDailyChallengeIteration);
}

void OfflineServices::setLastParticipatedIteration(std::int32_t iteration) {
    // The result of the write is dropped on purpose: the interface returns nothing here, so a
    // failed store goes unreported to the caller.
    static_cast<void>(writeKey(store_, keys::lastDailyChallengeIteration, iteration));
}

}  // namespace game
