#include "backend/server/RateLimiter.h"

#include <algorithm>

namespace backend {

double RateLimiter::refilled(const Bucket& bucket, TimePoint now) const {
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    return std::min(limit_.burst, bucket.tokens + std::max(0.0, elapsed) * limit_.perSecond);
}

bool RateLimiter::allow(const std::string& session, TimePoint now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() > kPruneAbove) {
        std::erase_if(buckets_,
                      [&](const auto& item) { return refilled(item.second, now) >= limit_.burst; });
    }
    auto [it, inserted] = buckets_.try_emplace(session, Bucket{limit_.burst, now});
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
