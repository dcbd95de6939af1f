/*
 * Turns race event ids into names, lists of events and a seeded choice of event, and cuts a racer
 * tag down to its kind. Both name lookups take the total-score id first, then check the range, and
 * only then index the shared name table.
 */
#include "game/core/RaceVocabulary.h"

#include <array>

#include "engine/log/Log.h"
#include "engine/random/Random.h"

namespace game {
namespace {

struct EventNames {
    std::string_view shortName;
    std::string_view displayName;
};

// Indexed by event id, so the rows have to stay in the order of the RACE_EVENT constants: id 4
// reads the "110mH" row.
constexpr std::array<EventNames, RaceVocabulary::TotalNumberOfRaceEvents> kEventNames{{
    {"60m", "60m dash"},
    {"100m", "100m "},
    {"200m", "200m dash"},
    {"400m", "400m run"},
    {"110mH", "110m "},
    {"400mH", "400m hurdles"},
}};

void logNotAnEvent(RaceEvent raceEvent) {
    engine::log("ERROR: RaceEventToString() -> " + std::to_string(raceEvent) +
                " is not a race event");
}

}  // namespace

std::vector<RaceEvent> RaceVocabulary::GetAllRaceEventsArray() {
    std::vector<RaceEvent> events;
    for (RaceEvent e = 0; e < TotalNumberOfRaceEvents; ++e) {
        events.push_back(e);
    }
    return events;
}

std::vector<RaceEvent> RaceVocabulary::GetVanillaRaceEventsArray() {
    return {RACE_EVENT_60M, RACE_EVENT_100M, RACE_EVENT_200M, RACE_EVENT_400M};
}

std::string RaceVocabulary::RaceEventToString(RaceEvent raceEvent) {
    if (raceEvent == TOTAL_SCORE_EVENT) {
        return "Total Score";
    }
    if (!IsRaceEvent(raceEvent)) {
        logNotAnEvent(raceEvent);
        return {};
    }
    return std::string(kEventNames[static_cast<std::size_t>(raceEvent)].shortName);
}

std::string RaceVocabulary::RaceEventToStringFancy(RaceEvent raceEvent) {
    if (raceEvent == TOTAL_SCORE_EVENT) {
        return "Combined total";
    }
    if (!IsRaceEvent(raceEvent)) {
        logNotAnEvent(raceEvent);
        return {};
    }
    return std::string(kEventNames[static_cast<std::size_t>(raceEvent)].displayName);
}

RaceEvent RaceVocabulary::GetRaceEventFromRandomSeed(std::int32_t seed) {
    engine::Random& random = engine::sharedRandom();
    random.reseed(seed);
    return random.range(0, TotalNumberOfRaceEvents);
}

std::string_view RaceVocabulary::RacerKindOfTag(std::string_view tag) {
    // Without a blank, find gives npos and substr keeps the whole tag, so "Bot" stays "Bot". The
    // result is a view into the caller's characters and must not outlive them.
    return tag.substr(0, tag.find(' '));
}

}  // namespace game
