#pragma once

#include <string>

#include "backend/protocol/Result.h"
#include "backend/server/Clock.h"
#include "backend/server/Storage.h"

namespace backend {

/// The title data a game expects to find on any service.
struct TitleDataSeed {
    /// "Most Recent Version": the newest game version (the games older than it are told to
    /// update).
    std::string latestVersion;
    /// Dates the first "DailyChallengeIteration": the number of UTC days since 1970-01-01, so
    /// that services started apart on the same day offer the same challenge.
    TimePoint now;
};

/// Sets one title data key straight in the storage (the service reads title data from there).
[[nodiscard]] Result<Done> storeTitleData(Storage& storage, const std::string& key,
                                          const std::string& value);

/// Sets each of "Most Recent Version" and "DailyChallengeIteration" that the title data
/// lacks; a key already there, set by an operator or an earlier start, is left alone. (The
/// player counts are the service's own, from its boards.)
[[nodiscard]] Result<Done> seedTitleData(Storage& storage, const TitleDataSeed& seed);

}  // namespace backend
