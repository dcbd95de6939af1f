#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

using RaceEvent = std::int32_t;
using RaceMode = std::int32_t;
using RaceStatus = std::int32_t;

/// The integer vocabulary of races: events, modes, statuses, racer tags, result colours and
/// the two session flags. They are statics of RaceManager (which inherits them), kept here
/// so that the record and the text formats can use them without the race loop.
struct RaceVocabulary {
    static constexpr RaceEvent RACE_EVENT_60M = 0;
    static constexpr RaceEvent RACE_EVENT_100M = 1;
    static constexpr RaceEvent RACE_EVENT_200M = 2;
    static constexpr RaceEvent RACE_EVENT_400M = 3;
    static constexpr RaceEvent RACE_EVENT_110MH = 4;
    static constexpr RaceEvent RACE_EVENT_400MH = 5;
    /// Number of race events; ids 0 to 5 index every per-event array.
    static constexpr std::int32_t TotalNumberOfRaceEvents = 6;
    /// Stands for the combined total score in names and boards; never an array index.
    static constexpr RaceEvent TOTAL_SCORE_EVENT = 100;

    static constexpr RaceMode RACE_MODE_LIVE = 0;
    static constexpr RaceMode RACE_MODE_REPLAY = 1;

    /// Ordered: the race loop compares statuses by value.
    static constexpr RaceStatus STATUS_MARKS = 1;
    static constexpr RaceStatus STATUS_SET = 2;
    static constexpr RaceStatus STATUS_GO = 3;
    static constexpr RaceStatus STATUS_FINISHED = 4;
    static constexpr RaceStatus STATUS_INACTIVE = 5;

    static constexpr std::string_view PLAYER_TAG = "Player";
    static constexpr std::string_view BOT_TAG = "Bot";
    static constexpr std::string_view GHOST_TAG = "Ghost";
    static constexpr std::string_view PLAYER_BACK_END_TAG = "Player (Back End)";
    static constexpr std::string_view BOT_BACK_END_TAG = "Bot (Back End)";
    static constexpr std::string_view GHOST_BACK_END_TAG = "Ghost (Back End)";
    /// The tag of a racer's chest collider; finish, checkpoint and split lines react to it.
    static constexpr std::string_view CHEST_TAG = "Chest";

    static constexpr std::string_view RESULT_COLOR_PB = "#007bff";
    static constexpr std::string_view RESULT_COLOR_WR = "#f58700";
    static constexpr std::string_view RESULT_COLOR_DB = "#00ffea";
    static constexpr std::string_view RESULT_COLOR_DR = "#ff00e1";

    // The session flags; per thread, as races on other threads are other sessions.
    /// Position, in the race's racers sorted by lane, of the racer the camera follows.
    static inline thread_local std::int32_t FOCUS_INDEX = 0;
    /// The current race session is the daily challenge.
    static inline thread_local bool DAILY_CHALLENGE = false;
    /// The next restart must build a new race instead of rerunning the same field.
    static inline thread_local bool FORCE_NEW_RACE_FLAG = false;

    /// 0, 1, ..., 5.
    static std::vector<RaceEvent> GetAllRaceEventsArray();
    /// The four flat events: 60 m, 100 m, 200 m, 400 m.
    static std::vector<RaceEvent> GetVanillaRaceEventsArray();
    /// Short name ("100m", "Total Score" for 100): the event's key in stored and sent data.
    /// Any other value logs an error line and gives "".
    static std::string RaceEventToString(RaceEvent raceEvent);
    /// Display name ("100m ", "Combined total" for 100); any other value as above.
    static std::string RaceEventToStringFancy(RaceEvent raceEvent);
    /// Reseeds the shared generator with `seed`, then draws an event id in 0..5. The draws
    /// after it continue from that reseeding.
    static RaceEvent GetRaceEventFromRandomSeed(std::int32_t seed);
    static void SetDailyChallengeStatus(bool value) { DAILY_CHALLENGE = value; }

    /// A race exists: any status below STATUS_INACTIVE.
    static bool RaceExists(RaceStatus status) { return status < STATUS_INACTIVE; }
    /// "At least GO" as the race loop means it: GO or FINISHED, never INACTIVE.
    static bool IsAtLeastGo(RaceStatus status) { return status >= STATUS_GO && RaceExists(status); }

    /// True for the two hurdle events.
    static bool IsHurdleEvent(RaceEvent raceEvent) {
        return raceEvent == RACE_EVENT_110MH || raceEvent == RACE_EVENT_400MH;
    }
    /// True for an id that indexes per-event arrays (0 to 5).
    static bool IsRaceEvent(RaceEvent raceEvent) {
        return raceEvent >= 0 && raceEvent < TotalNumberOfRaceEvents;
    }
    /// The kind of a racer tag: the text before the first blank ("Ghost (Back End)" → "Ghost").
    static std::string_view RacerKindOfTag(std::string_view tag);
};

}  // namespace game
