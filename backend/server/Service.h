#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backend/protocol/Result.h"
#include "backend/server/Clock.h"
#include "backend/server/Leaderboards.h"
#include "backend/server/RateLimiter.h"
#include "backend/server/Storage.h"

namespace backend {

struct ServiceSettings {
    /// Operator calls are refused while this is unset. Never logged.
    std::optional<std::string> operatorToken;
    RateLimit rateLimit;
    std::chrono::seconds ticketLifetime = std::chrono::hours(24);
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
};

struct ServiceReply {
    int status = 200;
    /// JSON: the operation's reply, or an error object for 4xx and 5xx.
    std::string body;
};

/// The game-backend service without its transport: routes a request to its operation, checks
/// the ticket, the rate limit, the operator token and every limit, and answers JSON. A refused
/// or malformed call changes nothing. Thread-safe; the HTTP layer calls it from its pool.
class Service {
  public:
    /// Loads the rank indexes from `storage`. Fails when the storage cannot be read.
    [[nodiscard]] static Result<std::unique_ptr<Service>> open(std::unique_ptr<Storage> storage,
                                                               ServiceSettings settings);

    [[nodiscard]] ServiceReply handle(const ServiceRequest& request);

  private:
    struct Caller {
        AccountKey account = 0;
        std::string session;
    };
    using Operation = Result<std::string> (Service::*)(const Caller&, std::string_view body);
    enum class Access { Open, Session, Operator };
    struct Route {
        const char* method;
        Access access;
        Operation operation;
    };

    Service(std::unique_ptr<Storage> storage, ServiceSettings settings);
    [[nodiscard]] Result<Caller> authenticate(const ServiceRequest& request);
    [[nodiscard]] Result<Done> authorizeOperator(const ServiceRequest& request) const;
    [[nodiscard]] Result<Account> existingAccount(const std::string& id);

    Result<std::string> login(const Caller&, std::string_view body);
    Result<std::string> serverTime(const Caller&, std::string_view body);
    Result<std::string> setDisplayName(const Caller&, std::string_view body);
    Result<std::string> titleData(const Caller&, std::string_view body);
    Result<std::string> readPlayerData(const Caller&, std::string_view body);
    Result<std::string> writePlayerData(const Caller&, std::string_view body);
    Result<std::string> updateStatistics(const Caller&, std::string_view body);
    Result<std::string> leaderboard(const Caller&, std::string_view body);
    Result<std::string> leaderboardAround(const Caller&, std::string_view body);
    Result<std::string> adminSetTitleData(const Caller&, std::string_view body);
    Result<std::string> adminDeleteTitleData(const Caller&, std::string_view body);
    Result<std::string> adminDeleteStatistic(const Caller&, std::string_view body);
    Result<std::string> adminSetPlayerData(const Caller&, std::string_view body);
    [[nodiscard]] Result<std::string> boardReply(const std::vector<RankedEntry>& entries);

    std::unique_ptr<Storage> storage_;
    ServiceSettings settings_;
    RateLimiter rateLimiter_;
    Leaderboards boards_;
    std::map<std::string, Route, std::less<>> routes_;
};

}  // namespace backend
