/*
 * Builds the id texts racers are stored under and edits the list texts that name them. A slot id
 * is a base id plus "-" and a slot key; the ghost id is cut back from the slot 0 id at the first
 * "-", so both depend on that separator. In a list text each id is closed by ":". listContains
 * compares the pieces from splitList, while removeFromList walks the text itself so that the
 * entries it keeps are copied unchanged.
 */
#include "game/flow/RacerIds.h"

#include "game/core/PlayerAttributes.h"

namespace game {

const std::array<std::string, 11> RacerIds::CUSTOM_PLAYER_SLOT_KEYS{
    "custom_racer_slot0", "custom_racer_slot1", "custom_racer_slot2", "custom_racer_slot3",
    "custom_racer_slot4", "custom_racer_slot5", "custom_racer_slot6", "custom_racer_slot7",
    "custom_racer_slot8", "custom_racer_slot9", "custom_racer_slot10"};

// The result views the characters of `id`, so it must not outlive them.
std::string_view RacerIds::BareId(std::string_view id) {
    return id.substr(0, id.find(ID_PART_SEPARATOR));
}

std::string RacerIds::baseId(std::string_view accountId) {
    return PlayerAttributes::generateID(CUSTOM_RACER_PREFIX, accountId, BASE_ID_DIGITS);
}

std::string RacerIds::slotRacerId(std::string_view baseId, std::string_view slotKey) {
    std::string id(baseId);
    id += ID_PART_SEPARATOR;
    id += slotKey;
    return id;
}

// With slot 0 id "B-custom_racer_slot0" and event 2 the result is "B-2".
std::string RacerIds::playerGhostId(std::string_view slot0Id, RaceEvent raceEvent) {
    std::string id(BareId(slot0Id));
    id += ID_PART_SEPARATOR;
    id += std::to_string(raceEvent);
    return id;
}

std::string RacerIds::replayId(std::string_view id) {
    return std::string(id) + std::string(REPLAY_SUFFIX);
}

std::string RacerIds::dailyChallengeId(std::string_view loginId) {
    return std::string(DAILY_CHALLENGE_PREFIX) + std::string(loginId);
}

std::vector<std::string> RacerIds::splitList(std::string_view listText) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = listText.find(LIST_SEPARATOR, start);
        // For the last piece `end` is npos, and substr cuts the oversized count to what is left.
        // "a:b:" gives "a", "b" and ""; an empty text gives one empty entry.
        ids.emplace_back(listText.substr(start, end - start));
        if (end == std::string_view::npos) {
            return ids;
        }
        start = end + 1;
    }
}

bool RacerIds::listContains(std::string_view listText, std::string_view id) {
    for (const std::string& entry : splitList(listText)) {
        if (entry == id) {
            return true;
        }
    }
    return false;
}

std::string RacerIds::removeFromList(std::string_view listText, std::string_view id) {
    // Whole entries only: removing "a:" from "ba:" by text would corrupt the list.
    std::string out;
    std::size_t start = 0;
    while (start < listText.size()) {
        const std::size_t end = listText.find(LIST_SEPARATOR, start);
        const std::size_t stop = end == std::string_view::npos ? listText.size() : end + 1;
        const std::string_view entry = listText.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Text after the last ":" is not a closed entry and is copied as it stands. Removing "a"
        // from "a:ba:" leaves "ba:".
        if (entry != id || end == std::string_view::npos) {
            out += listText.substr(start, stop - start);
        }
        start = stop;
    }
    return out;
}

}  // namespace game
