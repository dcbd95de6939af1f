#pragma once

#include <limits>
#include <string>

#include "game/core/RaceVocabulary.h"

namespace game {

/// The outcome of one world-record or daily-record lookup. The lookup fills it and ends by
/// setting `succeeded` or `failed`; the result sheet polls those flags.
struct RecordInfo {
    static constexpr float NO_SCORE = -std::numeric_limits<float>::max();
    static constexpr int DEFAULT_FLAG = 73;

    bool succeeded = false;
    bool failed = false;
    std::string name;
    /// Seconds; NO_SCORE until the backend answers.
    float score = NO_SCORE;
    int flag = DEFAULT_FLAG;
    /// month/day/year of a world record.
    std::string date = "1/1/1";
};

/// The backend session and record lookups, as the result sheet header waits on them. Calls
/// are asynchronous: the implementation sets the flags later, on the main thread.
class RecordLookups {
  public:
    virtual ~RecordLookups() = default;
    virtual bool loggedIn() const = 0;
    virtual bool loginError() const = 0;
    virtual void clearLoginError() = 0;
    /// Starts the login routine, with or without its success and failure notices.
    virtual void handleLogin(bool successMsg, bool failMsg) = 0;
    /// Starts the lookup of the event's world record into `info`, which must outlive it.
    virtual void GetWorldRecordInfo(RaceEvent raceEvent, RecordInfo& info) = 0;
    /// Starts the lookup of today's daily-challenge record into `info`, as above.
    virtual void GetDailyChallengeRecordInfo(RecordInfo& info) = 0;
};

}  // namespace game
