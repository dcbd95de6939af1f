#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend/server/Clock.h"
#include "backend/server/Ranking.h"

namespace backend {

/// The boards in Redis, shared by every server process that names the same Redis: each
/// board is a sorted set scored by value, whose members are the account prefixed with its
/// inverted sequence number (so Redis's reverse order of equal scores puts the earlier
/// submission first), beside a hash from account to member. Changes run as Lua scripts, so
/// each is atomic and keeps the better row whatever order the processes send them in. A
/// board's keys share one hash tag, so every command touches one slot. Display names live in
/// one hash. Thread-safe: calls borrow a connection from a pool.
class RedisRanking final : public Ranking {
  public:
    /// `url`: "redis://[:PASSWORD@]HOST:PORT" or "redis+unix:///PATH". Connects once to check.
    [[nodiscard]] static Result<std::unique_ptr<RedisRanking>> open(const std::string& url,
                                                                    LogSink log);
    ~RedisRanking() override;

    Result<Done> rebuild(const std::vector<StatisticRow>& rows,
                         const std::vector<Account>& accounts) override;
    Result<Done> apply(const std::vector<StatisticRow>& rows) override;
    Result<Done> remove(const StatisticRow& row) override;
    Result<Done> describe(const Account& account) override;
    Result<std::vector<BoardEntry>> page(const std::string& statistic, std::int64_t start,
                                         std::int64_t max) override;
    Result<std::vector<BoardEntry>> around(const Account& account, const std::string& statistic,
                                           std::int64_t max) override;

  private:
    struct Endpoint;
    class Connection;
    class Borrowed;

    RedisRanking(std::unique_ptr<Endpoint> endpoint, LogSink log);
    [[nodiscard]] Result<Borrowed> connection();
    /// Fills in the public ids and display names of `entries` (whose accountId holds the key).
    [[nodiscard]] Result<Done> name(Connection& c, std::vector<BoardEntry>& entries);

    std::unique_ptr<Endpoint> endpoint_;
    LogSink log_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace backend
