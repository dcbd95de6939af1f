#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace backend {

/// Things kept for reuse (a storage's read connections): each taken by one caller at a time
/// and given back when done. Any thread.
template <class T>
class IdlePool {
  public:
    /// One given back before, or null when none is idle.
    std::unique_ptr<T> take() {
        const std::lock_guard lock(mutex_);
        if (idle_.empty()) {
            return nullptr;
        }
        std::unique_ptr<T> item = std::move(idle_.back());
        idle_.pop_back();
        return item;
    }
    void giveBack(std::unique_ptr<T> item) {
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(item));
    }

  private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<T>> idle_;
};

}  // namespace backend
