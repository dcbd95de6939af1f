/*
 * Answers each client request by looking its path up in a table that gives the method, the access
 * it needs and the operation to run. Operations decode the body, check it, and then either read
 * from storage and ranking at once or hand a write to the committer. Memory follows storage: the
 * directory, the sessions and the ranking change in the callback that runs after a write has
 * succeeded, and the reply is built there too. Statistics that come with runs to check take a
 * detour through the verification threads before their write. Because callbacks reach back into
 * the service, shutdown has to stop the purge thread, the verifications and the committer in that
 * order.
 */
#include "backend/server/Service.h"

#include <charconv>
#include <utility>

#include "backend/protocol/Json.h"
#include "backend/protocol/Routes.h"
#include "backend/server/DailyRotation.h"
#include "backend/server/Limits.h"
#include "backend/server/MemoryRanking.h"
#include "backend/server/PlayerCounts.h"
#include "backend/server/Tickets.h"
#include "backend/server/TimeBoards.h"

namespace backend {

// Without a ranking the service keeps its own in memory, built over directory_. Members are
// initialised in the order the class declares them, so settings_ has to stay ahead of the
// limiters, which read it, and storage_ ahead of committer_.
Service::Service(std::unique_ptr<Storage> storage, std::unique_ptr<Ranking> ranking,
                 ServiceSettings settings)
    : storage_(std::move(storage)),
      settings_(std::move(settings)),
      ranking_(ranking ? std::move(ranking) : std::make_unique<MemoryRanking>(directory_)),
      callLimiter_(settings_.rateLimit),
      loginLimiter_(settings_.loginRateLimit),
      addressLimiter_(settings_.addressLoginRateLimit),
      runLimiter_(settings_.runRateLimit),
      committer_(*storage_) {
    // verifications_ stays null when no verifier is installed. updateStatistics touches it only
    // when it has collected runs, which it does only with a verifier.
    if (settings_.runVerifier) {
        verifications_ = std::make_unique<VerificationPool>(settings_.verificationThreads,
                                                            settings_.verificationQueueLimit);
    }
    // The log has to be filled in before the purge thread starts, since purgeLoop copies it into
    // its callbacks and handle calls it without a test.
    if (!settings_.log) {
        settings_.log = stderrLog();
    }
    using namespace routes;
    // An Open operation runs with no check, a Session one gets the ticket's account in its Caller,
    // and an Operator one passes the operator token check but gets an empty Caller.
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
    // Started last, because the loop runs at once on another thread and uses the settings,
    // sessions and committer set up above.
    purgeThread_ = std::thread([this] { purgeLoop(); });
}

// The purge thread must be joined before its std::thread member is destroyed, or the program would
// be terminated.
Service::~Service() {
    shutdown();
}

// Reads everything it needs from storage before building the service, so a storage failure returns
// while no thread is running yet. The clock is read from settings here too, before settings are
// moved away.
Result<std::unique_ptr<Service>> Service::open(std::unique_ptr<Storage> storage,
                                               std::unique_ptr<Ranking> ranking,
                                               ServiceSettings settings) {
    auto sessions = storage->loadSessions(unixSeconds(settings.clock()));
    if (!sessions) {
        return sessions.error();
    }
    // A shared ranking is rebuilt by the reindex command, not by every process that starts;
    // this process then learns accounts as it meets them.
    const bool local = ranking == nullptr;
    std::vector<Account> accounts;
    std::vector<StatisticRow> rows;
    if (local) {
        auto loadedAccounts = storage->loadAccounts();
        auto loadedRows = storage->loadStatistics();
        // Both loads have been made by now; if both failed, the accounts' error is the one
        // returned.
        if (!loadedAccounts || !loadedRows) {
            return loadedAccounts ? loadedRows.error() : loadedAccounts.error();
        }
        accounts = std::move(loadedAccounts.value());
        rows = std::move(loadedRows.value());
    }
    std::unique_ptr<Service> service(
        new Service(std::move(storage), std::move(ranking), std::move(settings)));
    service->sessions_.load(sessions.value());
    // The flag was taken before ranking was moved into the service; testing the pointer here would
    // find it null every time and rebuild a shared ranking.
    if (local) {
        // The rebuild has to come before the directory load, which moves the accounts away. On
        // failure the unique_ptr destroys the service, and its destructor stops the purge thread.
        if (auto built = service->ranking_->rebuild(rows, accounts); !built) {
            return built.error();
        }
        service->directory_.load(std::move(accounts));
    }
    return service;
}

// Stops the sources of writes before the committer that takes them: first the purge thread, then
// the verifications.
void Service::shutdown() {
    {
        // The flag is set under the mutex the purge thread waits with. Otherwise the change could
        // fall between its test of the flag and its sleep, the wake-up would be lost, and the join
        // would last up to a whole purge interval.
        std::lock_guard lock(purgeMutex_);
        stopping_ = true;
    }
    purgeWake_.notify_all();
    // No longer joinable after an earlier shutdown, so the destructor can follow an explicit call
    // without joining twice.
    if (purgeThread_.joinable()) {
        purgeThread_.join();
    }
    // Runs still being raced commit when they are done, so before the committer stops.
    if (verifications_) {
        verifications_->stop();
    }
    committer_.stop();
}

// wait_for returns the value of the predicate: false when the interval ran out, which purges once,
// and true when stopping, which ends the loop. The first purge therefore comes one interval after
// the start. The mutex is held during a purge, so shutdown waits for a pass in progress.
void Service::purgeLoop() {
    std::unique_lock lock(purgeMutex_);
    while (
        !purgeWake_.wait_for(lock, settings_.sessionPurgeInterval, [this] { return stopping_; })) {
        // One reading of the clock serves both memory and storage, so the two purge by the same
        // cutoff.
        const std::int64_t now = unixSeconds(settings_.clock());
        sessions_.purge(now);
        committer_.submit(SessionPurgeWrite{now}, [log = settings_.log](Result<WriteResult> r) {
            if (!r) {
                log("purging expired sessions: " + r.error().report());
            }
        });
    }
}

// Finds the route, checks the method, then the access, and only then runs the operation. The
// request ends with this call while the reply may be given later from a commit or verification
// callback, so respond keeps its own copy of the path.
void Service::handle(ServiceRequest request, ReplyHandler done) {
    Respond respond = [this, path = request.path,
                       done = std::move(done)](Result<std::string> reply) {
        if (reply) {
            done({200, std::move(reply.value())});
            return;
        }
        const ApiError& error = reply.error();
        // Only failures of the service itself are logged, with the full report; refusals such as
        // 404 or 429 go to the client alone.
        if (error.status >= 500) {
            settings_.log(path + ": " + error.report());
        }
        done({error.status, encodeError(error)});
    };
    // An unknown path gives 404 and a known path with the wrong method gives 405. Both are decided
    // before the access check, so neither draws on the account's call limit.
    const auto route = routes_.find(request.path);
    if (route == routes_.end()) {
        respond(ApiError{404, errc::kUnknownOperation,
                         "no operation at " + request.method + " " + request.path});
        return;
    }
    if (request.method != route->second.method) {
        respond(
            ApiError{405, errc::kUnknownOperation,
                     request.path + " takes " + route->second.method + ", not " + request.method});
        return;
    }
    Caller caller;
    if (route->second.access == Access::Session) {
        auto authenticated = authenticate(request);
        if (!authenticated) {
            respond(authenticated.error());
            return;
        }
        caller = authenticated.value();
    } else if (route->second.access == Access::Operator) {
        if (auto allowed = authorizeOperator(request); !allowed) {
            respond(allowed.error());
            return;
        }
    }
    (this->*route->second.operation)(caller, request, std::move(respond));
}

// Turns a ticket into an account in steps of rising cost: presence, shape, the sessions in memory,
// then storage. Sessions are found by the ticket's SHA-256 hash, the same form login stores. A
// call counts against the account's limit only once its session is found and still valid.
Result<Service::Caller> Service::authenticate(const ServiceRequest& request) {
    if (!request.ticket || request.ticket->empty()) {
        return ApiError{401, errc::kNoTicket, "this call needs a session ticket: log in first"};
    }
    // A malformed ticket is turned away here without costing a hash or a storage lookup, and with
    // the same answer as an unknown one.
    if (!isTicketShaped(*request.ticket)) {
        return ApiError{401, errc::kBadTicket, "the session ticket is not valid"};
    }
    const std::string hash = sha256Hex(*request.ticket);
    std::optional<Session> session = sessions_.find(hash);
    // With shared storage another process may have handled the login, so a miss in memory is not
    // final. A session found in storage is kept in memory for the next call.
    if (!session && settings_.sharedStorage) {
        auto stored = storage_->findSession(hash);
        if (!stored) {
            return stored.error();
        }
        session = stored.value();
        if (session) {
            sessions_.put(hash, *session);
        }
    }
    if (!session) {
        return ApiError{401, errc::kBadTicket, "the session ticket is not valid"};
    }
    const TimePoint now = settings_.clock();
    // Needed beside the purge, which runs only at intervals. The end itself is excluded: a session
    // with expiresAt 1000 works at 999 and is refused at 1000.
    if (session->expiresAt <= unixSeconds(now)) {
        return ApiError{401, errc::kExpiredTicket, "the session has expired: log in again"};
    }
    // Per account, so that logging in again does not refill the bucket.
    if (!callLimiter_.allow(std::to_string(session->account), now)) {
        return ApiError{429, errc::kRateLimited, "too many calls for this account; slow down"};
    }
    return Caller{session->account};
}

// With no token configured every operator call is refused with 403, whatever it sends. Otherwise a
// missing token and a wrong one get the same 401.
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

// Looks an account up by its public id, in the directory first. Only with shared storage does a
// miss go on to storage, where another process may have created the account; without it a miss is
// a 404.
Result<Account> Service::existingAccount(const std::string& id) {
    if (auto known = directory_.findById(id)) {
        return *known;
    }
    if (settings_.sharedStorage) {
        auto stored = storage_->accountById(id);
        if (!stored) {
            return stored.error();
        }
        if (stored.value()) {
            // Kept so that the next lookup of this account is answered from memory.
            directory_.put(*stored.value());
            return *stored.value();
        }
    }
    return ApiError{404, errc::kAccountNotFound, "no account " + id};
}

// Looks up the account behind a session by its internal key. Unlike existingAccount, it asks
// storage on any miss, shared or not.
Result<Account> Service::accountByKey(AccountKey key) {
    if (auto known = directory_.findByKey(key)) {
        return *known;
    }
    auto stored = storage_->accountsByKey({key});
    if (!stored) {
        return stored.error();
    }
    // One key was asked for, so the first element is its answer; key 0 marks a key that has no
    // account.
    if (stored.value()[0].key == 0) {
        return ApiError{404, errc::kAccountNotFound, "the session's account is gone"};
    }
    directory_.put(stored.value()[0]);
    return stored.value()[0];
}

// Queues a write and answers when it is done. The reply function runs only after a successful
// write, which makes it the place to update memory and ranking. An error it returns reaches the
// client although the write is already stored.
void Service::commit(Write write, Respond respond,
                     std::function<Result<std::string>(WriteResult&)> reply) {
    committer_.submit(std::move(write), [respond = std::move(respond),
                                         reply = std::move(reply)](Result<WriteResult> result) {
        if (!result) {
            respond(result.error());
            return;
        }
        respond(reply(result.value()));
    });
}

// Logs in by custom id, creating the account if the request allows it. The new account id and the
// ticket are made before the write, so that account and session can be stored in one LoginWrite.
void Service::login(const Caller&, const ServiceRequest& http, Respond respond) {
    auto request = decode<LoginRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    const std::string& customId = request.value().customId;
    if (auto ok = checkCustomId(customId); !ok) {
        return respond(ok.error());
    }
    const TimePoint now = settings_.clock();
    // The address is charged first, so a call refused here does not use up the allowance of the
    // custom id it names.
    if (!addressLimiter_.allow(http.clientAddress, now)) {
        return respond(ApiError{429, errc::kRateLimited, "too many logins from this address"});
    }
    if (!loginLimiter_.allow(customId, now)) {
        return respond(ApiError{429, errc::kRateLimited, "too many logins for this custom id"});
    }
    auto newId = newAccountId();
    auto ticket = newTicket();
    if (!newId || !ticket) {
        return respond(newId ? ticket.error() : newId.error());
    }
    // The write and the session table get only this hash; the ticket itself goes out in the reply.
    const std::string hash = sha256Hex(ticket.value());
    // For example, a login at second 1000 with a lifetime of 3600 gives 4600, the first second at
    // which authenticate refuses the ticket.
    const std::int64_t expiresAt = unixSeconds(now) + settings_.ticketLifetime.count();
    commit(LoginWrite{customId, request.value().create, newId.value(), hash, expiresAt},
           std::move(respond),
           [this, hash, ticket = ticket.value(), expiresAt,
            created = newId.value()](WriteResult& result) -> Result<std::string> {
               // No account in the result means that the custom id is unknown and the request did
               // not ask for one to be created.
               if (!result.account) {
                   return ApiError{404, errc::kAccountNotFound, "no account has this custom id"};
               }
               const Account& account = *result.account;
               directory_.put(account);
               // An existing account comes back with its own id, so a match with the id proposed
               // above means this login created it. Only then does the ranking have to be told
               // about it.
               if (account.id == created) {
                   if (auto described = ranking_->describe(account); !described) {
                       return described.error();
                   }
               }
               // Entered only after the commit, so memory never holds a session whose write
               // failed.
               sessions_.put(hash, {account.key, expiresAt});
               return encode(LoginReply{account.id, ticket});
           });
}

// Uses the clock that session expiry and the rate limits also go by, so the client sees the
// service's own time.
void Service::serverTime(const Caller&, const ServiceRequest&, Respond respond) {
    respond(encode(ServerTimeReply{formatUtc(settings_.clock())}));
}

// Stores the name in the form storedDisplayName gives it, and replies with that form rather than
// the text sent.
void Service::setDisplayName(const Caller& caller, const ServiceRequest& http, Respond respond) {
    auto request = decode<DisplayNameRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    auto name = storedDisplayName(request.value().displayName);
    if (!name) {
        return respond(name.error());
    }
    // Fetched before the write, so a missing account fails with nothing changed; the callback
    // needs the whole account to describe it to the ranking.
    auto account = accountByKey(caller.account);
    if (!account) {
        return respond(account.error());
    }
    commit(DisplayNameWrite{caller.account, name.value()}, std::move(respond),
           [this, account = account.value(),
            name = name.value()](WriteResult&) mutable -> Result<std::string> {
               // The directory and the captured copy are both updated: later lookups use the
               // first, and the ranking is given the second.
               directory_.setDisplayName(account.key, name);
               account.displayName = name;
               if (auto described = ranking_->describe(account); !described) {
                   return described.error();
               }
               return encode(DisplayNameReply{name});
           });
}

// Sends the title data together with the player counts of the boards, which are worked out for
// each call.
void Service::titleData(const Caller&, const ServiceRequest& http, Respond respond) {
    auto request = decode<TitleDataRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    auto data = storage_->titleData();
    if (!data) {
        return respond(data.error());
    }
    // An account that is on no board (key 0 is none) stands after its last entry.
    addPlayerCounts(data.value(), [this](const std::string& board) -> std::optional<std::int64_t> {
        // Positions count from 0, so the place after the last entry equals the number of entries:
        // with three entries at 0, 1 and 2, it is 3.
        auto own = ranking_->around(Account{}, board, 1);
        // A ranking failure costs only this board's count; the title data is still sent.
        if (!own || own.value().empty()) {
            return std::nullopt;
        }
        return own.value().front().position;
    });
    respond(encode(TitleDataReply{std::move(data.value())}));
}

// Reads the data of the account the request names, not the caller's, so one player can read what
// another has stored.
void Service::readPlayerData(const Caller&, const ServiceRequest& http, Respond respond) {
    auto request = decode<PlayerDataReadRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    // The key list is optional. Without one there is nothing to limit or check, and the empty
    // optional is passed on to storage as it is.
    if (const auto& keys = request.value().keys) {
        if (keys->size() > kMaxKeysPerRead) {
            return respond(
                ApiError{400, errc::kInvalidRequest,
                         "at most " + std::to_string(kMaxKeysPerRead) + " keys per read"});
        }
        for (const std::string& key : *keys) {
            if (auto ok = checkKey(key, "a data key"); !ok) {
                return respond(ok.error());
            }
        }
    }
    auto account = existingAccount(request.value().accountId);
    if (!account) {
        return respond(account.error());
    }
    auto data = storage_->readPlayerData(account.value().key, request.value().keys);
    if (!data) {
        return respond(data.error());
    }
    PlayerDataReadReply reply;
    for (auto& [key, value] : data.value()) {
        reply.data.emplace(key, PlayerDataRecord{std::move(value)});
    }
    respond(encode(reply));
}

// Checks the whole request before queueing it, so one bad entry refuses all of them. The quota
// travels with the write.
void Service::writePlayerData(const Caller& caller, const ServiceRequest& http, Respond respond) {
    auto request = decode<PlayerDataWriteRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    if (auto ok = checkPlayerDataWrite(request.value()); !ok) {
        return respond(ok.error());
    }
    // Runs enter through updateStatistics, together with the time they belong to. A player writing
    // such a key directly could separate a stored run from its time.
    for (const auto& entry : request.value().data) {
        if (isRunKey(entry.first)) {
            return respond(ApiError{403, errc::kInvalidRequest,
                                    "'" + entry.first + "' is kept by the service with its time"});
        }
    }
    // The write always goes to the caller's own account: the request names no account.
    commit(PlayerDataWrite{caller.account, std::move(request.value().data), settings_.dataQuota},
           std::move(respond), [](WriteResult&) { return encode(EmptyReply{}); });
}

// Works in three stages: check every update, separate the runs from the values, then commit at
// once or after racing the runs. Until the commit nothing is stored, so a refusal at any stage
// drops the whole request.
void Service::updateStatistics(const Caller& caller, const ServiceRequest& http, Respond respond) {
    auto request = decode<StatisticsUpdateRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    auto& updates = request.value().statistics;
    if (updates.empty() || updates.size() > kMaxStatisticsPerUpdate) {
        return respond(
            ApiError{400, errc::kInvalidRequest,
                     "send 1 to " + std::to_string(kMaxStatisticsPerUpdate) + " statistics"});
    }
    // A pass of its own, so that the loop below, which takes the updates apart, starts only when
    // all of them are valid.
    for (const StatisticUpdate& update : updates) {
        if (auto ok = checkStatistic(update); !ok) {
            return respond(ok.error());
        }
    }
    StatisticsWrite write{caller.account, {}};
    std::vector<SubmittedRun> runs;
    const bool verifying = settings_.runVerifier != nullptr;
    for (StatisticUpdate& update : updates) {
        // A key comes back only for a board of race times; it is where the run will be stored.
        const std::optional<std::string> key = runKeyOf(update.name);
        if (!key) {
            // Only a board of race times keeps a run.
            update.run.reset();
            continue;
        }
        // Without a verifier a time may come without its run and is stored alone. With one, the
        // run is the proof of the time, so its absence refuses the request.
        if (!update.run) {
            if (!verifying) {
                continue;
            }
            return respond(ApiError{422, errc::kRunNotReproduced,
                                    "a time on " + update.name + " counts only with its run"});
        }
        if (auto ok = checkValue(*update.run, "run"); !ok) {
            return respond(ok.error());
        }
        // Moves the run out of the update, so write.updates carries only values and the text
        // travels once, in withBest.
        std::string run = *std::exchange(update.run, std::nullopt);
        if (verifying) {
            // The verifier has to know which day's challenge to race, and the board name alone
            // does not tell it.
            auto iteration = dailyIterationOf(update.name);
            if (!iteration) {
                return respond(iteration.error());
            }
            // Copies the run, because the line after this block moves it into the write.
            runs.push_back({update.name, update.value, run, iteration.value()});
        }
        write.withBest[update.name] = {*key, std::move(run)};
    }
    write.updates = std::move(updates);
    // Runs are collected only when a verifier is installed, so beyond this point verifications_
    // exists.
    if (runs.empty()) {
        return commitStatistics(std::move(write), std::move(respond));
    }
    // Charged once per request, however many runs it holds, and only when there is something to
    // race.
    if (!runLimiter_.allow(std::to_string(caller.account), settings_.clock())) {
        return respond(ApiError{429, errc::kRateLimited,
                                "too many runs to verify for this account; slow down"});
    }
    // Racing a run again takes a race's time: never on the thread that answers other calls.
    auto job =
        std::make_shared<std::pair<StatisticsWrite, Respond>>(std::move(write), std::move(respond));
    // The write and the reply sit in a shared job, not in the callback itself, because they are
    // still needed below to answer the client if the pool refuses the work.
    const bool queued = verifications_->submit([this, job, runs = std::move(runs)](bool started) {
        auto& [pending, reply] = *job;
        // The pool calls a job with false when it will not be run; the client still has to get an
        // answer.
        if (!started) {
            return reply(ApiError{503, errc::kVerificationBusy, "the service is stopping"});
        }
        // Races the runs in turn and stops at the first that fails. Even the request's other
        // statistics are then not stored.
        for (const SubmittedRun& run : runs) {
            const RunCheck check = settings_.runVerifier->verify(run);
            if (!check.reproduced) {
                settings_.log("a run on " + run.statistic + " refused: " + check.reason);
                return reply(ApiError{
                    422, errc::kRunNotReproduced,
                    "the run on " + run.statistic + " does not give its time: " + check.reason});
            }
        }
        // Runs on a verification thread, which is why shutdown stops the pool before the
        // committer.
        commitStatistics(std::move(pending), std::move(reply));
    });
    if (!queued) {
        auto& [pending, reply] = *job;
        reply(ApiError{503, errc::kVerificationBusy,
                       "the service is verifying as many runs as it takes; try again later"});
    }
}

// The common end of both paths of updateStatistics. The ranking is given the rows storage returned
// rather than the values sent, so it follows what was actually kept.
void Service::commitStatistics(StatisticsWrite write, Respond respond) {
    commit(std::move(write), std::move(respond),
           [this](WriteResult& result) -> Result<std::string> {
               // Every named statistic's stored row, changed or not, so that a row the
               // ranking missed before is repaired by the next send.
               if (auto applied = ranking_->apply(result.rows); !applied) {
                   return applied.error();
               }
               return encode(EmptyReply{});
           });
}

// Gives an empty optional for a board that is not a daily one, else the iteration whose board it
// is. With iteration 7 current, the name of 7's board gives 7 and the other daily board gives 6.
// The current iteration is read from the title data on each call.
Result<std::optional<std::int64_t>> Service::dailyIterationOf(const std::string& statistic) {
    if (!isDailyBoard(statistic)) {
        return std::optional<std::int64_t>();
    }
    auto data = storage_->titleData();
    if (!data) {
        return data.error();
    }
    const auto found = data.value().find(DailyRotation::ITERATION_KEY);
    std::int64_t current = 0;
    // from_chars reports an error when the text does not begin with a number or the number does
    // not fit; both count as no challenge running, like a missing key.
    if (found == data.value().end() ||
        std::from_chars(found->second.data(), found->second.data() + found->second.size(), current)
                .ec != std::errc{}) {
        return ApiError{422, errc::kRunNotReproduced, "no daily challenge is running"};
    }
    // A run of the day before may still arrive after the advance: its board is the other one.
    return std::optional<std::int64_t>(DailyRotation::boardOf(current) == statistic ? current
                                                                                    : current - 1);
}

void Service::leaderboard(const Caller&, const ServiceRequest& http, Respond respond) {
    auto request = decode<LeaderboardRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    const LeaderboardRequest& r = request.value();
    if (auto ok = checkStatisticName(r.statistic); !ok) {
        return respond(ok.error());
    }
    if (auto ok = checkBoardMax(r.max); !ok) {
        return respond(ok.error());
    }
    // Only the lower bound is checked here; a start beyond the last entry goes on to the ranking.
    if (r.start < 0) {
        return respond(ApiError{400, errc::kInvalidRequest, "start must not be negative"});
    }
    auto entries = ranking_->page(r.statistic, r.start, r.max);
    if (!entries) {
        return respond(entries.error());
    }
    respond(encode(LeaderboardReply{std::move(entries.value())}));
}

// Centres on the account the request names, which need not be the caller's. An unknown account
// gets 404, while a known one is passed to the ranking whether or not it is on the board.
void Service::leaderboardAround(const Caller&, const ServiceRequest& http, Respond respond) {
    auto request = decode<LeaderboardAroundRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    const LeaderboardAroundRequest& r = request.value();
    if (auto ok = checkStatisticName(r.statistic); !ok) {
        return respond(ok.error());
    }
    if (auto ok = checkBoardMax(r.max); !ok) {
        return respond(ok.error());
    }
    auto account = existingAccount(r.accountId);
    if (!account) {
        return respond(account.error());
    }
    auto entries = ranking_->around(account.value(), r.statistic, r.max);
    if (!entries) {
        return respond(entries.error());
    }
    respond(encode(LeaderboardReply{std::move(entries.value())}));
}

// No memory has to be updated after the write, since title data is read from storage on each call.
void Service::adminSetTitleData(const Caller&, const ServiceRequest& http, Respond respond) {
    auto request = decode<TitleDataSetRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    if (auto ok = checkKey(request.value().key, "key"); !ok) {
        return respond(ok.error());
    }
    if (auto ok = checkValue(request.value().value, "value"); !ok) {
        return respond(ok.error());
    }
    commit(TitleDataWrite{request.value().key, request.value().value}, std::move(respond),
           [](WriteResult&) { return encode(EmptyReply{}); });
}

void Service::adminDeleteTitleData(const Caller&, const ServiceRequest& http, Respond respond) {
    auto request = decode<TitleDataDeleteRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    if (auto ok = checkKey(request.value().key, "key"); !ok) {
        return respond(ok.error());
    }
    // The same write as for setting a key; the missing value is what makes it a deletion.
    commit(TitleDataWrite{request.value().key, std::nullopt}, std::move(respond),
           [](WriteResult&) { return encode(EmptyReply{}); });
}

// Deletes from storage first and from the ranking after, so a failed write leaves the board as it
// was.
void Service::adminDeleteStatistic(const Caller&, const ServiceRequest& http, Respond respond) {
    auto request = decode<StatisticDeleteRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    if (auto ok = checkStatisticName(request.value().statistic); !ok) {
        return respond(ok.error());
    }
    auto account = existingAccount(request.value().accountId);
    if (!account) {
        return respond(account.error());
    }
    commit(StatisticDeleteWrite{account.value().key, request.value().statistic}, std::move(respond),
           [this](WriteResult& result) -> Result<std::string> {
               // The deleted rows come back from storage because the ranking removes by whole row.
               // When there are none, the loop does nothing and the call still succeeds.
               for (const StatisticRow& row : result.rows) {
                   if (auto removed = ranking_->remove(row); !removed) {
                       return removed.error();
                   }
               }
               return encode(EmptyReply{});
           });
}

// The operator's counterpart of writePlayerData: it names the account, sets one key, passes no
// quota, and does not refuse the keys kept for runs.
void Service::adminSetPlayerData(const Caller&, const ServiceRequest& http, Respond respond) {
    auto request = decode<PlayerDataSetRequest>(http.body);
    if (!request) {
        return respond(request.error());
    }
    const PlayerDataSetRequest& r = request.value();
    if (auto ok = checkKey(r.key, "key"); !ok) {
        return respond(ok.error());
    }
    if (auto ok = checkValue(r.value, "value"); !ok) {
        return respond(ok.error());
    }
    auto account = existingAccount(r.accountId);
    if (!account) {
        return respond(account.error());
    }
    commit(PlayerDataWrite{account.value().key, {{r.key, r.value}}, std::nullopt},
           std::move(respond), [](WriteResult&) { return encode(EmptyReply{}); });
}

}  // namespace backend
