#pragma once

#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// The user's personal best per event and the daily-challenge best, in the preference store.
/// A per-event best is the text "time:month/day/year", the time in the general form with at
/// most 7 significant digits and "." as the point whatever the locale.
class UserRecords {
  public:
    /// The time that means "no record".
    static constexpr float DEFAULT_RECORD_TIME = 99999.0f;
    /// What the daily best reads as when none is stored.
    static constexpr float NO_DAILY_RECORD = 3.4028235e38f;
    static constexpr std::string_view DAILY_RECORD_KEY = "wr_local_daily";

    /// The store must outlive the records object.
    explicit UserRecords(engine::PreferenceStore& store) : store_(store) {}

    /// "wr_local_" + the event's short name; empty for an id outside 0..5.
    static std::string RecordKey(RaceEvent raceEvent);
    /// time + ":" + date, the time written locale-independently.
    static std::string RecordText(float time, std::string_view date);

    /// Writes the best of `raceEvent`; an id outside 0..5 writes nothing. False when the
    /// store refused the write (logged) or the id is not an event.
    [[nodiscard]] bool setUserRecord(RaceEvent raceEvent, float time, std::string_view date);
    /// The stored best; DEFAULT_RECORD_TIME when missing or unreadable, 0 for an id
    /// outside 0..5.
    float getUserRecordTime(RaceEvent raceEvent) const;
    /// The date of the stored best; empty when there is none or for an id outside 0..5.
    std::string getUserRecordDate(RaceEvent raceEvent) const;
    [[nodiscard]] bool setUserDailyRecord(float time);
    /// The daily best, NO_DAILY_RECORD when none is stored.
    float getUserDailyRecord() const;

  private:
    engine::PreferenceStore& store_;
};

}  // namespace game
