#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

#include "backend/server/Clock.h"

namespace backend {

/// A token bucket per key (an account, a custom id, a client address): `burst` calls at
/// once, refilled at `perSecond`. The game's largest bursts (ten player-data reads for a
/// page, seven ghost downloads, every unsent score after a login with its data writes and the
/// deletion check) stay well under 40 calls.
struct RateLimit {
    double burst = 120.0;
    double perSecond = 20.0;
};

/// Thread-safe; the buckets are split into shards by key, each with its own lock, so that
/// calls of different players do not wait for one another.
class RateLimiter {
  public:
    /// Keys tracked before full (idle) buckets are forgotten: a full bucket is the same as no
    /// bucket, so forgetting one changes no answer.
    static constexpr std::size_t kPruneAbove = 100000;

    explicit RateLimiter(RateLimit limit) : limit_(limit) {}

    /// Takes one token from `key`'s bucket; false when it is empty.
    [[nodiscard]] bool allow(const std::string& key, TimePoint now);

  private:
    struct Bucket {
        double tokens = 0.0;
        TimePoint updated;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr std::size_t kShards = 64;
    double refilled(const Bucket& bucket, TimePoint now) const;

    RateLimit limit_;
    std::array<Shard, kShards> shards_;
};

}  // namespace backend
