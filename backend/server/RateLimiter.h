#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "backend/server/Clock.h"

namespace backend {

/// A token bucket per session: `burst` calls at once, refilled at `perSecond`. The game's
/// largest bursts (ten player-data reads for a page, seven ghost downloads, every unsent score
/// after a login with its data writes and the deletion check) stay well under 40 calls.
struct RateLimit {
    double burst = 120.0;
    double perSecond = 20.0;
};

/// Thread-safe; one per service.
class RateLimiter {
  public:
    /// Sessions tracked before full (idle) buckets are forgotten: a full bucket is the same
    /// as no bucket, so forgetting one changes no answer.
    static constexpr std::size_t kPruneAbove = 100000;

    explicit RateLimiter(RateLimit limit) : limit_(limit) {}

    /// Takes one token from `session`'s bucket; false when it is empty.
    [[nodiscard]] bool allow(const std::string& session, TimePoint now);

  private:
    struct Bucket {
        double tokens = 0.0;
        TimePoint updated;
    };
    double refilled(const Bucket& bucket, TimePoint now) const;

    RateLimit limit_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace backend
