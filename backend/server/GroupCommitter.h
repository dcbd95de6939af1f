#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/server/Storage.h"

namespace backend {

/// Commits writes in groups on a thread of its own: every write queued while one group
/// commits goes into the next, so many concurrent writers share one transaction and its
/// sync. A write's completion runs on that thread after its group committed, which is when
/// the service may answer it (an acknowledged write is a durable one). Completions must be
/// short: the next group waits for them.
class GroupCommitter {
  public:
    using Completion = std::function<void(Result<WriteResult>)>;
    /// Most writes in one group: bounds the transaction and the wait of the last in it.
    static constexpr std::size_t kMaxGroup = 512;

    /// `storage` must outlive the committer.
    explicit GroupCommitter(Storage& storage);
    /// Commits what is queued, then stops.
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    /// Queues `write`; `done` gets its result. After stop(), `done` gets a 503 at once.
    void submit(Write write, Completion done);
    /// Commits what is queued and joins the thread. Idempotent.
    void stop();

  private:
    struct Pending {
        Write write;
        Completion done;
    };
    void run();

    Storage& storage_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Pending> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace backend
