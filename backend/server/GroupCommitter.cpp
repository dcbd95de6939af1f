/*
 * Turns writes from many threads into batches for Storage::commit, run by one thread. submit() and
 * run() share the queue and the stop flag under one mutex, which is free during a commit so that
 * new writes can queue meanwhile.
 */
#include "backend/server/GroupCommitter.h"

namespace backend {

GroupCommitter::GroupCommitter(Storage& storage) : storage_(storage) {
    thread_ = std::thread([this] { run(); });
}

GroupCommitter::~GroupCommitter() {
    stop();
}

void GroupCommitter::submit(Write write, Completion done) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            queue_.push_back({std::move(write), std::move(done)});
            wake_.notify_one();
            return;
        }
    }
    // Called after the lock is released, so a completion may call submit() again without deadlock.
    done(ApiError{503, errc::kStorageFailure, "the service is stopping"});
}

void GroupCommitter::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void GroupCommitter::run() {
    std::vector<Pending> group;
    std::vector<Write> writes;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // An empty queue after the wait means stopping_ is set, so the thread leaves only once
            // everything queued is committed.
            if (queue_.empty()) {
                return;
            }
            // With 1300 writes waiting, successive groups take 512, 512 and 276.
            const std::size_t count = std::min(queue_.size(), kMaxGroup);
            group.assign(std::make_move_iterator(queue_.begin()),
                         std::make_move_iterator(queue_.begin() + static_cast<long>(count)));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(count));
        }
        writes.clear();
        for (Pending& pending : group) {
            writes.push_back(std::move(pending.write));
        }
        std::vector<Result<WriteResult>> results = storage_.commit(writes);
        for (std::size_t i = 0; i < group.size(); ++i) {
            // Results are matched to writes by position, so commit() must return one per write in
            // the same order.
            group[i].done(std::move(results[i]));
        }
        group.clear();
    }
}

}  // namespace backend
