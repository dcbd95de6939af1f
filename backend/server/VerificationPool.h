#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace backend {

/// Threads of their own for the long jobs of the service (racing runs again), so that no
/// other call ever waits behind one: the I/O threads only queue a job and go on. The queue
/// is bounded: a flood is refused at once rather than piling up.
class VerificationPool {
  public:
    /// A job is told whether it runs (false: the pool stopped before it did, and it must only
    /// answer that the service is going away).
    using Job = std::function<void(bool runs)>;

    /// `threads` at least 1; at most `queueLimit` jobs wait beyond those running.
    VerificationPool(int threads, std::size_t queueLimit);
    /// stop().
    ~VerificationPool();
    VerificationPool(const VerificationPool&) = delete;
    VerificationPool& operator=(const VerificationPool&) = delete;

    /// Queues `job`; false (and the job dropped) when queueLimit jobs already wait or the
    /// pool has stopped.
    [[nodiscard]] bool submit(Job job);
    /// Lets the running jobs finish, tells the waiting ones they do not run, and joins the
    /// threads. Idempotent.
    void stop();

  private:
    void run();

    std::size_t queueLimit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace backend
