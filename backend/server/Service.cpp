#include "backend/server/Service.h"

#include "backend/protocol/Json.h"
#include "backend/protocol/Routes.h"
#include "backend/server/Limits.h"
#include "backend/server/PlayerCounts.h"
#include "backend/server/Tickets.h"

namespace backend {

Service::Service(std::unique_ptr<Storage> storage, ServiceSettings settings)
    : storage_(std::move(storage)),
      settings_(std::move(settings)),
      rateLimiter_(settings_.rateLimit) {
    if (!settings_.log) {
        settings_.log = stderrLog();
    }
    using namespace routes;
    routes_ = {
        {kLogin, {"POST", Access::Open, &Service::login}},
        {kTime, {"GET", Access::Open, &Service::serverTime}},
        {kDisplayName, {"POST", Access::Session, &Service::setDisplayName}},
        {kTitleData, {"POST", Access::Session, &Service::titleData}},
        {kPlayerDataRead, {"POST", Access::Session, &Service::readPlayerData}},
        {kPlayerDataWrite, {"POST", Access::Session, &Service::writePlayerData}},
        {kStatisticsUpdate, {"POST", Access::Session, &Service::updateStatistics}},
        {kLeaderboard, {"POST", Access::Session, &Service::leaderboard}},
        {kLeaderboardAround, {"POST", Access::Session, &Service::leaderboardAround}},
        {kAdminTitleDataSet, {"POST", Access::Operator, &Service::adminSetTitleData}},
        {kAdminTitleDataDelete, {"POST", Access::Operator, &Service::adminDeleteTitleData}},
        {kAdminStatisticDelete, {"POST", Access::Operator, &Service::adminDeleteStatistic}},
        {kAdminPlayerDataSet, {"POST", Access::Operator, &Service::adminSetPlayerData}},
    };
}

Result<std::unique_ptr<Service>> Service::open(std::unique_ptr<Storage> storage,
                                               ServiceSettings settings) {
    auto rows = storage->loadStatistics();
    if (!rows) {
        return rows.error();
    }
    std::unique_ptr<Service> service(new Service(std::move(storage), std::move(settings)));
    service->boards_.load(rows.value());
    return service;
}

ServiceReply Service::handle(const ServiceRequest& request) {
    const auto route = routes_.find(request.path);
    Result<std::string> reply = ApiError{404, errc::kUnknownOperation,
                                         "no operation at " + request.method + " " + request.path};
    if (route != routes_.end() && request.method != route->second.method) {
        reply =
            ApiError{405, errc::kUnknownOperation,
                     request.path + " takes " + route->second.method + ", not " + request.method};
    } else if (route != routes_.end()) {
        Caller caller;
        Result<Done> allowed = Done{};
        if (route->second.access == Access::Session) {
            auto authenticated = authenticate(request);
            if (authenticated) {
                caller = std::move(authenticated.value());
            } else {
                allowed = authenticated.error();
            }
        } else if (route->second.access == Access::Operator) {
            allowed = authorizeOperator(request);
        }
        reply = allowed ? (this->*route->second.operation)(caller, request.body) : allowed.error();
    }
    if (reply) {
        return {200, std::move(reply.value())};
    }
    const ApiError& error = reply.error();
    if (error.status >= 500) {
        settings_.log(request.path + ": " + error.report());
    }
    return {error.status, encodeError(error)};
}

Result<Service::Caller> Service::authenticate(const ServiceRequest& request) {
    if (!request.ticket || request.ticket->empty()) {
        return ApiError{401, errc::kNoTicket, "this call needs a session ticket: log in first"};
    }
    if (!isTicketShaped(*request.ticket)) {
        return ApiError{401, errc::kBadTicket, "the session ticket is not valid"};
    }
    const std::string hash = sha256Hex(*request.ticket);
    auto session = storage_->findSession(hash);
    if (!session) {
        return session.error();
    }
    if (!session.value()) {
        return ApiError{401, errc::kBadTicket, "the session ticket is not valid"};
    }
    const TimePoint now = settings_.clock();
    if (session.value()->expiresAt <= unixSeconds(now)) {
        return ApiError{401, errc::kExpiredTicket, "the session has expired: log in again"};
    }
    if (!rateLimiter_.allow(hash, now)) {
        return ApiError{429, errc::kRateLimited, "too many calls in this session; slow down"};
    }
    return Caller{session.value()->account, hash};
}

Result<Done> Service::authorizeOperator(const ServiceRequest& request) const {
    if (!settings_.operatorToken) {
        return ApiError{403, errc::kOperatorDisabled,
                        "operator calls are disabled: the service has no operator token"};
    }
    if (!request.operatorToken || !secretsEqual(*request.operatorToken, *settings_.operatorToken)) {
        return ApiError{401, errc::kBadOperatorToken, "missing or wrong operator token"};
    }
    return Done{};
}

Result<Account> Service::existingAccount(const std::string& id) {
    auto account = storage_->accountById(id);
    if (!account) {
        return account.error();
    }
    if (!account.value()) {
        return ApiError{404, errc::kAccountNotFound, "no account " + id};
    }
    return *account.value();
}

Result<std::string> Service::login(const Caller&, std::string_view body) {
    auto request = decode<LoginRequest>(body);
    if (!request) {
        return request.error();
    }
    if (auto ok = checkCustomId(request.value().customId); !ok) {
        return ok.error();
    }
    auto newId = newAccountId();
    auto ticket = newTicket();
    if (!newId || !ticket) {
        return (newId ? ticket.error() : newId.error());
    }
    auto account =
        storage_->loginAccount(request.value().customId, request.value().create, newId.value());
    if (!account) {
        return account.error();
    }
    if (!account.value()) {
        return ApiError{404, errc::kAccountNotFound, "no account has this custom id"};
    }
    const std::int64_t now = unixSeconds(settings_.clock());
    if (auto purged = storage_->purgeSessions(now); !purged) {
        return purged.error();
    }
    const Session session{account.value()->key, now + settings_.ticketLifetime.count()};
    if (auto saved = storage_->saveSession(sha256Hex(ticket.value()), session); !saved) {
        return saved.error();
    }
    return encode(LoginReply{account.value()->id, ticket.value()});
}

Result<std::string> Service::serverTime(const Caller&, std::string_view) {
    return encode(ServerTimeReply{formatUtc(settings_.clock())});
}

Result<std::string> Service::setDisplayName(const Caller& caller, std::string_view body) {
    auto request = decode<DisplayNameRequest>(body);
    if (!request) {
        return request.error();
    }
    const std::string& name = request.value().displayName;
    if (auto ok = checkDisplayName(name); !ok) {
        return ok.error();
    }
    if (auto saved = storage_->setDisplayName(caller.account, name); !saved) {
        return saved.error();
    }
    return encode(DisplayNameReply{name});
}

Result<std::string> Service::titleData(const Caller&, std::string_view body) {
    auto request = decode<TitleDataRequest>(body);
    if (!request) {
        return request.error();
    }
    auto data = storage_->titleData();
    if (!data) {
        return data.error();
    }
    // An account that is on no board (key 0 is none) stands after its last entry.
    addPlayerCounts(data.value(), [this](const std::string& board) {
        return boards_.around(0, board, 1).front().position;
    });
    return encode(TitleDataReply{std::move(data.value())});
}

Result<std::string> Service::readPlayerData(const Caller&, std::string_view body) {
    auto request = decode<PlayerDataReadRequest>(body);
    if (!request) {
        return request.error();
    }
    if (const auto& keys = request.value().keys) {
        if (keys->size() > kMaxKeysPerRead) {
            return ApiError{400, errc::kInvalidRequest,
                            "at most " + std::to_string(kMaxKeysPerRead) + " keys per read"};
        }
        for (const std::string& key : *keys) {
            if (auto ok = checkKey(key, "a data key"); !ok) {
                return ok.error();
            }
        }
    }
    auto account = existingAccount(request.value().accountId);
    if (!account) {
        return account.error();
    }
    auto data = storage_->readPlayerData(account.value().key, request.value().keys);
    if (!data) {
        return data.error();
    }
    PlayerDataReadReply reply;
    for (auto& [key, value] : data.value()) {
        reply.data.emplace(key, PlayerDataRecord{std::move(value)});
    }
    return encode(reply);
}

Result<std::string> Service::writePlayerData(const Caller& caller, std::string_view body) {
    auto request = decode<PlayerDataWriteRequest>(body);
    if (!request) {
        return request.error();
    }
    if (auto ok = checkPlayerDataWrite(request.value()); !ok) {
        return ok.error();
    }
    // The write always goes to the caller's own account: the request names no account.
    if (auto saved = storage_->writePlayerData(caller.account, request.value().data); !saved) {
        return saved.error();
    }
    return encode(EmptyReply{});
}

Result<std::string> Service::updateStatistics(const Caller& caller, std::string_view body) {
    auto request = decode<StatisticsUpdateRequest>(body);
    if (!request) {
        return request.error();
    }
    const auto& updates = request.value().statistics;
    if (updates.empty() || updates.size() > kMaxStatisticsPerUpdate) {
        return ApiError{400, errc::kInvalidRequest,
                        "send 1 to " + std::to_string(kMaxStatisticsPerUpdate) + " statistics"};
    }
    for (const StatisticUpdate& update : updates) {
        if (auto ok = checkStatisticName(update.name); !ok) {
            return ok.error();
        }
    }
    if (auto saved = boards_.submit(caller.account, updates, *storage_); !saved) {
        return saved.error();
    }
    return encode(EmptyReply{});
}

Result<std::string> Service::boardReply(const std::vector<RankedEntry>& entries) {
    std::vector<AccountKey> keys;
    keys.reserve(entries.size());
    for (const RankedEntry& ranked : entries) {
        keys.push_back(ranked.entry.account);
    }
    auto accounts = storage_->accountsByKey(keys);
    if (!accounts) {
        return accounts.error();
    }
    LeaderboardReply reply;
    reply.entries.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Account& account = accounts.value()[i];
        reply.entries.push_back(
            {account.id, account.displayName, entries[i].position, entries[i].entry.value});
    }
    return encode(reply);
}

Result<std::string> Service::leaderboard(const Caller&, std::string_view body) {
    auto request = decode<LeaderboardRequest>(body);
    if (!request) {
        return request.error();
    }
    const LeaderboardRequest& r = request.value();
    if (auto ok = checkStatisticName(r.statistic); !ok) {
        return ok.error();
    }
    if (auto ok = checkBoardMax(r.max); !ok) {
        return ok.error();
    }
    if (r.start < 0) {
        return ApiError{400, errc::kInvalidRequest, "start must not be negative"};
    }
    return boardReply(boards_.page(r.statistic, r.start, r.max));
}

Result<std::string> Service::leaderboardAround(const Caller&, std::string_view body) {
    auto request = decode<LeaderboardAroundRequest>(body);
    if (!request) {
        return request.error();
    }
    const LeaderboardAroundRequest& r = request.value();
    if (auto ok = checkStatisticName(r.statistic); !ok) {
        return ok.error();
    }
    if (auto ok = checkBoardMax(r.max); !ok) {
        return ok.error();
    }
    auto account = existingAccount(r.accountId);
    if (!account) {
        return account.error();
    }
    return boardReply(boards_.around(account.value().key, r.statistic, r.max));
}

Result<std::string> Service::adminSetTitleData(const Caller&, std::string_view body) {
    auto request = decode<TitleDataSetRequest>(body);
    if (!request) {
        return request.error();
    }
    if (auto ok = checkKey(request.value().key, "key"); !ok) {
        return ok.error();
    }
    if (auto ok = checkValue(request.value().value, "value"); !ok) {
        return ok.error();
    }
    if (auto saved = storage_->setTitleData(request.value().key, request.value().value); !saved) {
        return saved.error();
    }
    return encode(EmptyReply{});
}

Result<std::string> Service::adminDeleteTitleData(const Caller&, std::string_view body) {
    auto request = decode<TitleDataDeleteRequest>(body);
    if (!request) {
        return request.error();
    }
    if (auto ok = checkKey(request.value().key, "key"); !ok) {
        return ok.error();
    }
    if (auto deleted = storage_->deleteTitleData(request.value().key); !deleted) {
        return deleted.error();
    }
    return encode(EmptyReply{});
}

Result<std::string> Service::adminDeleteStatistic(const Caller&, std::string_view body) {
    auto request = decode<StatisticDeleteRequest>(body);
    if (!request) {
        return request.error();
    }
    if (auto ok = checkStatisticName(request.value().statistic); !ok) {
        return ok.error();
    }
    auto account = existingAccount(request.value().accountId);
    if (!account) {
        return account.error();
    }
    auto removed = boards_.remove(account.value().key, request.value().statistic, *storage_);
    if (!removed) {
        return removed.error();
    }
    return encode(EmptyReply{});
}

Result<std::string> Service::adminSetPlayerData(const Caller&, std::string_view body) {
    auto request = decode<PlayerDataSetRequest>(body);
    if (!request) {
        return request.error();
    }
    const PlayerDataSetRequest& r = request.value();
    if (auto ok = checkKey(r.key, "key"); !ok) {
        return ok.error();
    }
    if (auto ok = checkValue(r.value, "value"); !ok) {
        return ok.error();
    }
    auto account = existingAccount(r.accountId);
    if (!account) {
        return account.error();
    }
    if (auto saved = storage_->writePlayerData(account.value().key, {{r.key, r.value}}); !saved) {
        return saved.error();
    }
    return encode(EmptyReply{});
}

}  // namespace backend
