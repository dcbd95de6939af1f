/*
 * Refills buckets lazily: no timer runs, and allow() works out under the shard's lock what a
 * bucket has gained since its last call.
 */
#include "backend/server/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace backend {

double RateLimiter::refilled(const Bucket& bucket, TimePoint now) const {
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    // With burst 120 and 20 per second, an empty bucket holds 30 after 1.5 s; a clock reading
    // earlier than the last one adds nothing.
    return std::min(limit_.burst, bucket.tokens + std::max(0.0, elapsed) * limit_.perSecond);
}

bool RateLimiter::allow(const std::string& key, TimePoint now) {
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);
    if (shard.buckets.size() > kPruneAbove / kShards) {
        std::erase_if(shard.buckets,
                      [&](const auto& item) { return refilled(item.second, now) >= limit_.burst; });
    }
    auto [it, inserted] = shard.buckets.try_emplace(key, Bucket{limit_.burst, now});
    Bucket& bucket = it->second;
    if (!inserted) {
        bucket.tokens = refilled(bucket, now);
        bucket.updated = now;
    }
    if (bucket.tokens < 1.0) {
        return false;
    }
    bucket.tokens -= 1.0;
    return true;
}

}  // namespace backend
