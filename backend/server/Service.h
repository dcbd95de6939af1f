#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "backend/protocol/Result.h"
#include "backend/server/AccountDirectory.h"
#include "backend/server/Clock.h"
#include "backend/server/GroupCommitter.h"
#include "backend/server/Ranking.h"
#include "backend/server/RateLimiter.h"
#include "backend/server/RunVerifier.h"
#include "backend/server/SessionTable.h"
#include "backend/server/Storage.h"
#include "backend/server/VerificationPool.h"

namespace backend {

struct ServiceSettings {
    /// Operator calls are refused while this is unset. Never logged.
    std::optional<std::string> operatorToken;
    /// Calls per account, whatever session they come in.
    RateLimit rateLimit;
    /// Logins per custom id: the game logs in once per start and after a lost session.
    RateLimit loginRateLimit{10.0, 0.2};
    /// Logins per client address: room for a household or a school behind one address.
    RateLimit addressLoginRateLimit{60.0, 1.0};
    /// Races the runs sent with times on the boards of race times again before the times
    /// count, on verificationThreads threads of their own; unset, those boards take their
    /// values as sent (tests and load runs of the storage and the boards). Thread-safe.
    std::shared_ptr<const RunVerifier> runVerifier;
    int verificationThreads = 2;
    /// Runs waiting beyond those being raced; more get 503 verification_busy at once.
    std::size_t verificationQueueLimit = 64;
    /// Runs per account: a player sets a best at most once a race, and each costs a race.
    RateLimit runRateLimit{6.0, 0.2};
    DataQuota dataQuota{64, 8 * 1024 * 1024};
    std::chrono::seconds ticketLifetime = std::chrono::hours(24);
    /// How often expired sessions leave memory and storage.
    std::chrono::milliseconds sessionPurgeInterval = std::chrono::minutes(10);
    /// Set when other server processes write the same storage: sessions and accounts this
    /// process has not seen are then looked up there (and kept) instead of refused.
    bool sharedStorage = false;
    Clock clock = [] { return std::chrono::system_clock::now(); };
    LogSink log;
};

/// One HTTP request as the service needs it; the HTTP layer fills it.
struct ServiceRequest {
    std::string method;
    std::string path;
    std::string body;
    std::optional<std::string> ticket;
    std::optional<std::string> operatorToken;
    /// The peer's address, for the login limit.
    std::string clientAddress;
};

struct ServiceReply {
    int status = 200;
    /// JSON: the operation's reply, or an error object for 4xx and 5xx.
    std::string body;
};

using ReplyHandler = std::function<void(ServiceReply)>;

/// The game-backend service without its transport: routes a request to its operation, checks
/// the ticket, the rate limits, the operator token and every limit, and answers JSON. A
/// refused or malformed call changes nothing. Reads are answered from memory (sessions,
/// accounts, boards) or the storage's readers and never wait for a write; writes go to the
/// group committer and are answered once committed. A time on a board of race times comes
/// with its run, kept as the board's ghost beside the best it gave; with a run verifier the
/// time counts only when the run, raced again on the verification threads (never on the
/// threads that answer other calls), gives it: otherwise 422 run_not_reproduced and nothing
/// stored. Thread-safe.
class Service {
  public:
    /// Loads sessions and, unless `ranking` is shared with other processes, accounts and
    /// boards from `storage`. `ranking` null: boards in memory. Fails when the storage
    /// cannot be read.
    [[nodiscard]] static Result<std::unique_ptr<Service>> open(std::unique_ptr<Storage> storage,
                                                               std::unique_ptr<Ranking> ranking,
                                                               ServiceSettings settings);
    ~Service();

    /// Answers through `done`, at once for reads and refusals, from the committer's thread
    /// for writes. `done` is called exactly once.
    void handle(ServiceRequest request, ReplyHandler done);
    /// Commits the queued writes (answering them) and stops the timers. Later writes get 503.
    void shutdown();

  private:
    struct Caller {
        AccountKey account = 0;
    };
    using Respond = std::function<void(Result<std::string>)>;
    using Operation = void (Service::*)(const Caller&, const ServiceRequest&, Respond);
    enum class Access { Open, Session, Operator };
    struct Route {
        const char* method;
        Access access;
        Operation operation;
    };

    Service(std::unique_ptr<Storage> storage, std::unique_ptr<Ranking> ranking,
            ServiceSettings settings);
    [[nodiscard]] Result<Caller> authenticate(const ServiceRequest& request);
    [[nodiscard]] Result<Done> authorizeOperator(const ServiceRequest& request) const;
    [[nodiscard]] Result<Account> existingAccount(const std::string& id);
    [[nodiscard]] Result<Account> accountByKey(AccountKey key);
    /// Queues `write` and answers with `reply(result)` once it is committed.
    void commit(Write write, Respond respond,
                std::function<Result<std::string>(WriteResult&)> reply);
    /// Commits a statistics write and answers once its rows are in the ranking.
    void commitStatistics(StatisticsWrite write, Respond respond);
    /// The iteration whose daily-challenge board `statistic` is, when it is one.
    [[nodiscard]] Result<std::optional<std::int64_t>> dailyIterationOf(
        const std::string& statistic);
    void purgeLoop();

    void login(const Caller&, const ServiceRequest&, Respond);
    void serverTime(const Caller&, const ServiceRequest&, Respond);
    void setDisplayName(const Caller&, const ServiceRequest&, Respond);
    void titleData(const Caller&, const ServiceRequest&, Respond);
    void readPlayerData(const Caller&, const ServiceRequest&, Respond);
    void writePlayerData(const Caller&, const ServiceRequest&, Respond);
    void updateStatistics(const Caller&, const ServiceRequest&, Respond);
    void leaderboard(const Caller&, const ServiceRequest&, Respond);
    void leaderboardAround(const Caller&, const ServiceRequest&, Respond);
    void adminSetTitleData(const Caller&, const ServiceRequest&, Respond);
    void adminDeleteTitleData(const Caller&, const ServiceRequest&, Respond);
    void adminDeleteStatistic(const Caller&, const ServiceRequest&, Respond);
    void adminSetPlayerData(const Caller&, const ServiceRequest&, Respond);

    std::unique_ptr<Storage> storage_;
    ServiceSettings settings_;
    AccountDirectory directory_;
    SessionTable sessions_;
    std::unique_ptr<Ranking> ranking_;
    RateLimiter callLimiter_;
    RateLimiter loginLimiter_;
    RateLimiter addressLimiter_;
    RateLimiter runLimiter_;
    std::map<std::string, Route, std::less<>> routes_;
    GroupCommitter committer_;
    /// Declared after the committer: stopped first, as its jobs commit.
    std::unique_ptr<VerificationPool> verifications_;

    std::mutex purgeMutex_;
    std::condition_variable purgeWake_;
    bool stopping_ = false;
    std::thread purgeThread_;
};

}  // namespace backend
