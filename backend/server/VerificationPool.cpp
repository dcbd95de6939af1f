/*
 * Worker threads take jobs from the front of one queue guarded by a mutex. An accepted job is
 * called with true by a worker, or with false by the thread that runs stop().
 */
#include "backend/server/VerificationPool.h"

#include <algorithm>

namespace backend {

VerificationPool::VerificationPool(int threads, std::size_t queueLimit) : queueLimit_(queueLimit) {
    // A count of zero or less still starts one thread, without which queued jobs would wait until
    // stop().
    for (int i = 0; i < std::max(threads, 1); ++i) {
        threads_.emplace_back([this] { run(); });
    }
}

VerificationPool::~VerificationPool() {
    stop();
}

bool VerificationPool::submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= queueLimit_) {
            return false;
        }
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void VerificationPool::stop() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Emptying the queue under the lock that sets the flag leaves no gap for a late job, and
        // idle workers wake to an empty queue and return.
        dropped.swap(queue_);
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        // A thread joined by an earlier stop() is no longer joinable, which lets the destructor
        // call it again.
        if (thread.joinable()) {
            thread.join();
        }
    }
    for (Job& job : dropped) {
        job(false);
    }
}

void VerificationPool::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // The wait ends with an empty queue only when the pool is stopping.
            if (queue_.empty()) {
                return;
            }
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs outside the lock, so a long job blocks neither submit() nor the other workers.
        job(true);
    }
}

}  // namespace backend
