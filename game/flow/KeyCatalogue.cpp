/*
 * Builds the store names that depend on an event, racer, slot or action, pairs each with its
 * fallback, and passes typed reads and writes on to the preference store. The names are the stored
 * format: a changed prefix, separator or number makes existing data read as absent.
 */
#include "game/flow/KeyCatalogue.h"

#include "game/race/UserRecords.h"

namespace game {
namespace keys {
namespace {

// The enum's numeric value goes into the stored names, so renumbering the events would attach old
// data to other events.
std::string eventNumber(RaceEvent raceEvent) {
    return std::to_string(raceEvent);
}

}  // namespace

std::string_view thisAppVersion() {
    return SPRINTLINE_VERSION;
}

TextKey keyBinding(std::string_view action) {
    return {"Key Binding " + std::string(action), ""};
}

// The bare id is the whole name, so an id must not equal another key of the store.
TextKey racerData(std::string_view racerId) {
    return {std::string(racerId), ""};
}

TextKey racerPaths(std::string_view racerId, RaceEvent raceEvent) {
    return {std::string(racerId) + "_pathsForEvent " + eventNumber(raceEvent), ""};
}

TextKey savedRacerIdsOfEvent(RaceEvent raceEvent) {
    return {savedRacerIds.name + "_" + eventNumber(raceEvent), ""};
}

// Slots run from 0 to CUSTOM_SLOT_COUNT - 1; the number is not checked here.
TextKey customRacerSlot(int slot) {
    return {"custom_racer_slot" + std::to_string(slot), ""};
}

TextKey localRecord(RaceEvent raceEvent) {
    return {UserRecords::RecordKey(raceEvent), ""};
}

// Uses the event's text from RaceVocabulary, unlike its neighbours, which use the number.
IntKey unlockedEvent(RaceEvent raceEvent) {
    return {"unlocked_event_" + RaceVocabulary::RaceEventToString(raceEvent), 0};
}

TextKey unsentScore(RaceEvent raceEvent) {
    return {"UnsentScore " + eventNumber(raceEvent), "NA"};
}

IntKey newGhostsNeeded(RaceEvent raceEvent) {
    return {"new_ghosts_needed_" + eventNumber(raceEvent), 0};
}

IntKey lastGhostDownload(RaceEvent raceEvent) {
    return {"time_in_seconds_when_last_downloaded_ghosts_for_event_" + eventNumber(raceEvent), 0};
}

TextKey foundOnlineRacers(RaceEvent raceEvent) {
    return {"found_online_racers_" + eventNumber(raceEvent), ""};
}

TextKey chosenOnlineRacer(RaceEvent raceEvent) {
    return {"chosen_online_racer_" + eventNumber(raceEvent), ""};
}

}  // namespace keys

// The overload is chosen by the key's type, so the getter follows the kind declared in the
// catalogue.
std::int32_t readKey(const engine::PreferenceStore& store, const IntKey& key) {
    return store.getInt(key.name, key.fallback);
}

float readKey(const engine::PreferenceStore& store, const FloatKey& key) {
    return store.getFloat(key.name, key.fallback);
}

std::string readKey(const engine::PreferenceStore& store, const TextKey& key) {
    return store.getString(key.name, key.fallback);
}

bool writeKey(engine::PreferenceStore& store, const IntKey& key, std::int32_t value) {
    return store.setInt(key.name, value);
}

bool writeKey(engine::PreferenceStore& store, const FloatKey& key, float value) {
    return store.setFloat(key.name, value);
}

bool writeKey(engine::PreferenceStore& store, const TextKey& key, std::string_view value) {
    return store.setString(key.name, value);
}

}  // namespace game
