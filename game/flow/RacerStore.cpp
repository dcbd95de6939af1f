/*
 * Saves, loads and forgets racers for GlobalController, keeping the store and the id lists in
 * memory in step. A save writes the racer's two texts, its list entries and its score package in
 * one transaction, then updates the memory lists, and only then hands the package to the online
 * services. A load takes the two texts from the store or from a downloaded ghost and passes them
 * through makeLoadedRacer, which builds the scene object. Forgetting takes the id out of the
 * playable list before it deletes the racer text.
 */
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/GhostText.h"
#include "game/core/RacerDataFormat.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/flow/RacerTexts.h"
#include "game/race/ScoreCalculator.h"
#include "game/race/UserRecords.h"

namespace game {
namespace {

bool contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The result is false in every case, so a caller can log and fail in one return statement.
bool logRefusedWrite(std::string_view operation, std::string_view key) {
    engine::log("ERROR: " + std::string(operation) + "(): the store refused \"" + std::string(key) +
                "\"");
    return false;
}

}  // namespace

// Gives the live member list, not a copy, so changes through the pointer change the controller. An
// unknown memory name gives null, which saveRacer skips.
std::vector<std::string>* GlobalController::memoryList(std::string_view memory) {
    if (memory == PLAYABLE_RACER_MEMORY) {
        return &playableRacerIDs;
    }
    return memory == SAVED_RACER_MEMORY ? &savedRacerIDs : nullptr;
}

// Any name other than the playable memory is taken as the saved list of `raceEvent`, so the caller
// must rule out unknown names first, as saveRacer does with memoryList. The id is appended without
// a search for duplicates; that check is the caller's too. Only the stored text changes here, not
// the list in memory.
bool GlobalController::addToList(std::string_view memory, RaceEvent raceEvent,
                                 const std::string& id) {
    const TextKey key = memory == PLAYABLE_RACER_MEMORY ? keys::playableRacerIds
                                                        : keys::savedRacerIdsOfEvent(raceEvent);
    std::string text = readKey(*store, key);
    text += id;
    text += RacerIds::LIST_SEPARATOR;
    if (!writeKey(*store, key, text)) {
        return logRefusedWrite("saveRacer", key.name);
    }
    return true;
}

bool GlobalController::saveRacer(engine::GameObject& racer, RaceEvent raceEvent,
                                 std::span<const std::string_view> targetMemoryLocations,
                                 bool sendToLeaderboard, bool forReplay,
                                 std::string_view overrideDate, bool dailyChallenge) {
    auto* att = racer.getComponent<PlayerAttributes>();
    // Checked before anything is written, since the event becomes part of the storage keys below.
    if (att == nullptr || store == nullptr || !RaceVocabulary::IsRaceEvent(raceEvent)) {
        engine::log("ERROR: saveRacer(): no racer record, no store or not a race event");
        return false;
    }
    // A replay is stored under its own "_REPLAY" id, so it does not overwrite the racer it was
    // recorded from.
    const std::string id = forReplay ? RacerIds::replayId(att->id) : att->id;

    // One transaction: a killed process or a refused write leaves the racer, its recording,
    // its list entries, the total score and the unsent score all as they were, or all saved.
    engine::PreferenceStore::Transaction transaction(*store);
    // The score package carries the same two texts: each is written out once.
    const std::string pathData = encodePathData(*att, raceEvent);
    const std::string racerData = encodeRacerData(*att);
    const TextKey pathsKey = keys::racerPaths(id, raceEvent);
    if (!writeKey(*store, pathsKey, pathData)) {
        return logRefusedWrite("saveRacer", pathsKey.name);
    }
    const TextKey dataKey = keys::racerData(id);
    if (!writeKey(*store, dataKey, racerData)) {
        return logRefusedWrite("saveRacer", dataKey.name);
    }
    // The memory lists whose stored text has gained the id. They are extended only after the
    // commit, because a refused write further down must leave them alone.
    std::vector<std::vector<std::string>*> joined;
    // A replay joins no list, whatever locations the caller names.
    for (std::string_view memory :
         forReplay ? std::span<const std::string_view>{} : targetMemoryLocations) {
        std::vector<std::string>* ids = memoryList(memory);
        // An id already in the list is not appended again, so saving the same racer a second time
        // replaces its texts and leaves its list entry as it was.
        if (ids == nullptr || contains(*ids, id)) {
            continue;
        }
        if (!addToList(memory, raceEvent, id)) {
            return false;
        }
        joined.push_back(ids);
    }
    std::string package;
    if (sendToLeaderboard) {
        std::int32_t newTotal = kNoNewTotalScore;
        // The total is worked out from the records in the store, so a new record has to be written
        // there before this call to count.
        const std::int32_t total = ScoreCalculator::calculateScore_user(UserRecords(*store));
        // The stored total only rises. With 500 stored, a computed 480 writes nothing and the
        // package carries kNoNewTotalScore; a computed 520 is written and sent as the new total.
        if (total > readKey(*store, keys::totalScore)) {
            if (!writeKey(*store, keys::totalScore, total)) {
                return logRefusedWrite("saveRacer", keys::totalScore.name);
            }
            newTotal = total;
        }
        package = encodeScorePackage(*att, raceEvent, newTotal, joinGhostText(racerData, pathData));
        // Kept with the racer until the send has arrived, so that neither a dead service nor
        // a killed process loses it. A daily-challenge score is not kept: its board changes
        // with the iteration.
        const TextKey unsent = keys::unsentScore(raceEvent);
        // The key depends on the event alone, so a newer package takes the place of an older
        // unsent one for the same event.
        if (!dailyChallenge && !writeKey(*store, unsent, package)) {
            return logRefusedWrite("saveRacer", unsent.name);
        }
    }
    if (!transaction.commit()) {
        return logRefusedWrite("saveRacer", id);
    }
    // Only once the store holds it, so memory never lists what a restart would not.
    for (std::vector<std::string>* ids : joined) {
        ids->push_back(id);
    }
    // The send comes after the commit, so a score never goes out for a racer the store refused.
    // The result stays true whatever becomes of the send; without services a score that is not a
    // daily challenge's simply stays under its unsent key.
    if (sendToLeaderboard && services != nullptr) {
        services->submitScore(package, raceEvent, overrideDate, dailyChallenge);
    }
    return true;
}

// Shared by both ways of loading. The caller gets either a fully filled racer or null.
engine::GameObject* GlobalController::makeLoadedRacer(
    std::string_view racerData, std::string_view pathData, RaceEvent raceEvent,
    std::string_view asTag, std::optional<std::string_view> replacementId) {
    if (!racerFactory) {
        engine::log("ERROR: loadRacer(): no racer factory");
        return nullptr;
    }
    engine::GameObject& racer = racerFactory(scene(), "Racer", std::string(asTag));
    racer.tag = std::string(asTag);
    if (!applyRacerTexts(racer, racerData, pathData, raceEvent, replacementId)) {
        // The object is already in the scene when its texts are refused, so it has to be taken out
        // again or a half-made racer would remain.
        scene().destroy(racer);
        return nullptr;
    }
    // The name is known only once the texts are decoded. The record must exist here, because
    // applyRacerTexts refuses a racer without one.
    racer.name = racer.getComponent<PlayerAttributes>()->racerName;
    return &racer;
}

engine::GameObject* GlobalController::loadRacer(std::string_view id, RaceEvent raceEvent,
                                                std::string_view asTag, bool fromLeaderboard,
                                                int entryIndex, bool forReplay) {
    const std::string key = forReplay ? RacerIds::replayId(id) : std::string(id);
    engine::GameObject* racer = nullptr;
    if (store == nullptr || !RaceVocabulary::IsRaceEvent(raceEvent)) {
        engine::log("ERROR: loadRacer(): no store or not a race event");
    } else if (fromLeaderboard) {
        const std::string ghost =
            services != nullptr ? services->downloadedGhostText(raceEvent, entryIndex).value_or("")
                                : std::string();
        const Decoded<GhostTextParts> parts = splitGhostText(ghost);
        if (parts) {
            // A downloaded ghost takes the id the caller asked for in place of the one in its
            // text. The stored branch below passes no replacement.
            racer = makeLoadedRacer(parts->racerData, parts->pathData, raceEvent, asTag, key);
        }
    } else {
        racer = makeLoadedRacer(readKey(*store, keys::racerData(key)),
                                readKey(*store, keys::racerPaths(key, raceEvent)), raceEvent, asTag,
                                std::nullopt);
    }
    if (racer == nullptr) {
        engine::log("error loading racer: " + key);
    }
    return racer;
}

// Passes -1 as the entry index, which only the leaderboard branch reads.
engine::GameObject* GlobalController::loadRacer(std::string_view id, RaceEvent raceEvent,
                                                std::string_view asTag, bool fromLeaderboard,
                                                bool forReplay) {
    return loadRacer(id, raceEvent, asTag, fromLeaderboard, -1, forReplay);
}

// Opens no transaction of its own: when a step is refused, the steps before it stay done.
bool GlobalController::forgetRacer(std::string_view id,
                                   std::span<const std::string_view> sourceMemoryLocations,
                                   bool forReplay) {
    if (store == nullptr) {
        engine::log("ERROR: forgetRacer(): no store");
        return false;
    }
    const std::string key = forReplay ? RacerIds::replayId(id) : std::string(id);
    // saveRacer puts a replay in no list, so its text can be deleted without looking at one.
    if (forReplay && !store->deleteKey(keys::racerData(key).name)) {
        return logRefusedWrite("forgetRacer", key);
    }
    for (std::string_view memory : sourceMemoryLocations) {
        if (memory != PLAYABLE_RACER_MEMORY) {
            continue;
        }
        // The list entry goes before the text, so the list never names a missing racer.
        const std::string text = readKey(*store, keys::playableRacerIds);
        if (!writeKey(*store, keys::playableRacerIds, RacerIds::removeFromList(text, key))) {
            return logRefusedWrite("forgetRacer", keys::playableRacerIds.name);
        }
        // Follows the stored list only after that write has succeeded, so a refused write leaves
        // both lists naming the racer.
        std::erase(playableRacerIDs, key);
        if (!RacerIds::listContains(readKey(*store, keys::savedRacerIds), key) &&
            !store->deleteKey(keys::racerData(key).name)) {
            return logRefusedWrite("forgetRacer", key);
        }
    }
    return true;
}

}  // namespace game
