/*
 * Keeps the user's bests in the store: one text per event that joins time and date with a colon,
 * and one float for the daily challenge. Writing formats the pair and reading splits it at the
 * colon, so both sides must keep to the same form.
 */
#include "game/race/UserRecords.h"

#include "engine/log/Log.h"
#include "game/core/NumberForms.h"

namespace game {

std::string UserRecords::RecordKey(RaceEvent raceEvent) {
    if (!RaceVocabulary::IsRaceEvent(raceEvent)) {
        return {};
    }
    return "wr_local_" + RaceVocabulary::RaceEventToString(raceEvent);
}

std::string UserRecords::RecordText(float time, std::string_view date) {
    std::string text = formatReal(time);
    text += ':';
    text += date;
    return text;
}

bool UserRecords::setUserRecord(RaceEvent raceEvent, float time, std::string_view date) {
    // Without this check the text would be written under the empty key that RecordKey returns.
    if (!RaceVocabulary::IsRaceEvent(raceEvent)) {
        return false;
    }
    return store_.setString(RecordKey(raceEvent), RecordText(time, date));
}

float UserRecords::getUserRecordTime(RaceEvent raceEvent) const {
    if (!RaceVocabulary::IsRaceEvent(raceEvent)) {
        return 0.0f;
    }
    const std::string text = store_.getString(RecordKey(raceEvent));
    // With no colon, find gives npos and the whole text is parsed as the time.
    const std::string_view timePart = std::string_view(text).substr(0, text.find(':'));
    const std::optional<float> time = parseReal(timePart);
    if (!time) {
        // A missing record is normal and stays silent; only text that does not parse is logged.
        if (!text.empty()) {
            engine::log("getUserRecordTime(): unreadable record \"" + text + "\"");
        }
        return DEFAULT_RECORD_TIME;
    }
    return *time;
}

std::string UserRecords::getUserRecordDate(RaceEvent raceEvent) const {
    if (!RaceVocabulary::IsRaceEvent(raceEvent)) {
        return {};
    }
    const std::string text = store_.getString(RecordKey(raceEvent));
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return {};
    }
    // A second colon would end the date; "10.5:1/5/2024" has none and gives "1/5/2024".
    const std::size_t end = text.find(':', colon + 1);
    return text.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
}

bool UserRecords::setUserDailyRecord(float time) {
    return store_.setFloat(DAILY_RECORD_KEY, time);
}

float UserRecords::getUserDailyRecord() const {
    return store_.getFloat(DAILY_RECORD_KEY, NO_DAILY_RECORD);
}

}  // namespace game
