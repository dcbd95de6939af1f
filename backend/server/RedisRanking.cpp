/*
 * Keeps each board in Redis as a sorted set of members, beside a hash from account to current
 * member, so that an update can find and drop the account's old entry. Changes to single entries
 * and reads around a player run as Lua scripts, which Redis executes atomically, so other server
 * processes never see one key changed without the other. A call borrows a connection from a
 * mutex-guarded idle list or opens a new one, and the loan's destructor puts it back. Reads first
 * fill entries with account keys, which name() then swaps for public ids and display names.
 */
#include "backend/server/RedisRanking.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include <hiredis.h>

namespace backend {
namespace {

/// Commands per pipelined batch when a rebuild writes whole boards.
constexpr std::size_t kRebuildBatch = 1000;
/// Every call gives up after this; a dead Redis fails calls instead of holding them.
constexpr timeval kTimeout{2, 0};
/// Sequence numbers are inverted under this so that earlier ones sort last as text.
constexpr std::int64_t kSeqCeiling = std::int64_t{1} << 62;

// A hash shared by all boards, from account key to public id, tab and display name. The set below
// lists the statistics that have a board, which is how a rebuild finds the ones to drop.
constexpr const char* kNames = "sl:names";
constexpr const char* kBoards = "sl:boards";

// KEYS are the board and its member hash; ARGV holds account, value and member. With 50 on the
// board, a late row of 40 or another 50 returns 0 and keeps the earlier entry, while 60 removes
// the old member first, since the sorted set would otherwise list the account twice. A hash entry
// whose member is not on the board does not block the new row.
constexpr const char* kApplyScript = R"lua(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if old == ARGV[3] then return 0 end
if old then
  local score = redis.call('ZSCORE', KEYS[1], old)
  if score and tonumber(ARGV[2]) <= tonumber(score) then return 0 end
  redis.call('ZREM', KEYS[1], old)
end
redis.call('ZADD', KEYS[1], ARGV[2], ARGV[3])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
return 1
)lua";

// Comparing the whole member, which includes the sequence number, keeps a late removal from
// deleting an entry that a newer row has since replaced.
constexpr const char* kRemoveScript = R"lua(
if redis.call('HGET', KEYS[2], ARGV[1]) == ARGV[2] then
  redis.call('ZREM', KEYS[1], ARGV[2])
  redis.call('HDEL', KEYS[2], ARGV[1])
  return 1
end
return 0
)lua";

// Answers with the size alone when the account is not on the board, otherwise with size, own
// position, first position and the window. On a board of 10 with max 5, position 9 gives first 7,
// pulled back to 5 so that the window is 5 to 9. The clamp to 0 must come last: on a board of 3
// the end clamp gives -2. Size, rank and range come from one atomic run, so they agree with one
// another.
constexpr const char* kAroundScript = R"lua(
local size = redis.call('ZCARD', KEYS[1])
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return {size} end
local own = redis.call('ZREVRANK', KEYS[1], member)
if not own then return {size} end
local max = tonumber(ARGV[2])
local first = own - math.floor((max - 1) / 2)
if first > size - max then first = size - max end
if first < 0 then first = 0 end
return {size, own, first, redis.call('ZREVRANGE', KEYS[1], first, first + max - 1, 'WITHSCORES')}
)lua";

// The braces are a Redis Cluster hash tag: only the statistic inside them picks the slot, so a
// board, its member hash and their "bn" and "mn" build copies stay together, as multi-key scripts
// and RENAME require there.
std::string boardKey(const std::string& statistic, const char* kind = "b") {
    return std::string("sl:") + kind + ":{" + statistic + "}";
}
std::string membersKey(const std::string& statistic, const char* kind = "m") {
    return boardKey(statistic, kind);
}
// Redis orders equal scores by member text, and the reverse range reads shows the greatest text
// first. Sequence 1 becomes 3fffffffffffffff and sequence 2 becomes 3ffffffffffffffe, so the
// earlier submission ranks higher. The zero-padded fixed width makes text order match numeric
// order.
std::string member(const StatisticRow& row) {
    // Sixteen hex digits and the terminating null.
    char inverted[17];
    std::snprintf(inverted, sizeof inverted, "%016llx",
                  static_cast<unsigned long long>(kSeqCeiling - row.seq));
    return std::string(inverted) + ":" + std::to_string(row.account);
}
AccountKey accountOf(const std::string& member) {
    return std::strtoll(member.c_str() + member.find(':') + 1, nullptr, 10);
}

struct FreeReply {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, FreeReply>;

// A nil reply, such as a missing hash field, gives an empty string, which name() and around() rely
// on.
std::string text(const redisReply* r) {
    return r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS)
               ? std::string(r->str, r->len)
               : std::string();
}

}  // namespace

// A non-empty `socket` selects the Unix socket, and host and port are then ignored.
struct RedisRanking::Endpoint {
    std::string host;
    int port = 6379;
    std::string socket;
    std::string password;
};

/// One hiredis connection with the scripts loaded.
class RedisRanking::Connection {
  public:
    // Takes ownership of the context and frees it in the destructor.
    explicit Connection(redisContext* context) : c_(context) {}
    ~Connection() { redisFree(c_); }

    /// One command; null when the connection failed (it is then dropped) or Redis answered
    /// with an error, whose text goes to `error`.
    Reply command(const std::vector<std::string>& args, std::string& error) {
        append(args);
        return next(error);
    }
    // Only queues the command in hiredis's output buffer, which keeps its own copy, so `args` may
    // be a temporary. Passing lengths lets arguments hold any bytes. Each append needs exactly one
    // later next(), because replies arrive in the order the commands were queued.
    void append(const std::vector<std::string>& args) {
        std::vector<const char*> argv;
        std::vector<std::size_t> lengths;
        for (const std::string& arg : args) {
            argv.push_back(arg.data());
            lengths.push_back(arg.size());
        }
        redisAppendCommandArgv(c_, static_cast<int>(args.size()), argv.data(), lengths.data());
    }
    Reply next(std::string& error) {
        void* raw = nullptr;
        // Sends whatever is still queued if no reply has been read yet, then waits for one. A
        // failure here, a timeout included, marks the connection broken, as hiredis cannot resume
        // a context after an error.
        if (redisGetReply(c_, &raw) != REDIS_OK || !raw) {
            broken_ = true;
            error = c_->errstr[0] ? c_->errstr : "connection lost";
            return nullptr;
        }
        Reply reply(static_cast<redisReply*>(raw));
        // An error answer concerns one command only, so the connection is not marked broken.
        if (reply->type == REDIS_REPLY_ERROR) {
            error = std::string(reply->str, reply->len);
            return nullptr;
        }
        return reply;
    }
    [[nodiscard]] bool broken() const { return broken_ || c_->err != 0; }

    std::string applySha, removeSha, aroundSha;

  private:
    redisContext* c_;
    bool broken_ = false;
};

// A loan of one connection: the destructor puts it back on the owner's idle list, or closes it
// when it is broken. The owner must outlive the loan.
class RedisRanking::Borrowed {
  public:
    Borrowed(RedisRanking& owner, std::unique_ptr<Connection> c)
        : owner_(&owner), c_(std::move(c)) {}
    // Moving leaves the source's pointer null, so only the last holder returns the connection.
    Borrowed(Borrowed&&) = default;
    ~Borrowed() {
        if (c_ && !c_->broken()) {
            std::lock_guard lock(owner_->mutex_);
            owner_->idle_.push_back(std::move(c_));
        }
    }
    Connection& operator*() { return *c_; }
    Connection* operator->() { return c_.get(); }

  private:
    RedisRanking* owner_;
    std::unique_ptr<Connection> c_;
};

RedisRanking::RedisRanking(std::unique_ptr<Endpoint> endpoint, LogSink log)
    : endpoint_(std::move(endpoint)), log_(std::move(log)) {}

RedisRanking::~RedisRanking() = default;

Result<std::unique_ptr<RedisRanking>> RedisRanking::open(const std::string& url, LogSink log) {
    auto endpoint = std::make_unique<Endpoint>();
    const auto invalid = [] {
        return ApiError{400, errc::kInvalidRequest,
                        "unsupported rank URL: use redis://[:PASSWORD@]HOST:PORT or "
                        "redis+unix:///PATH"};
    };
    if (url.starts_with("redis+unix://")) {
        endpoint->socket = url.substr(std::strlen("redis+unix://"));
        if (endpoint->socket.empty()) {
            return invalid();
        }
    } else if (url.starts_with("redis://")) {
        std::string rest = url.substr(std::strlen("redis://"));
        rest = rest.substr(0, rest.find('/'));
        // Searching from the right allows an '@' inside the password.
        if (const auto at = rest.rfind('@'); at != std::string::npos) {
            const std::string credentials = rest.substr(0, at);
            // Drops a user name before the colon; without a colon, npos + 1 wraps to 0 and the
            // whole text is taken as the password.
            endpoint->password = credentials.substr(credentials.find(':') + 1);
            rest = rest.substr(at + 1);
        }
        const auto colon = rest.rfind(':');
        endpoint->host = rest.substr(0, colon);
        if (colon != std::string::npos) {
            endpoint->port = std::atoi(rest.c_str() + colon + 1);
        }
        if (endpoint->host.empty() || endpoint->port <= 0) {
            return invalid();
        }
    } else {
        return invalid();
    }
    std::unique_ptr<RedisRanking> ranking(new RedisRanking(std::move(endpoint), std::move(log)));
    // Connecting now makes a wrong address or password fail at start-up. The connection goes to
    // the idle list when this function returns, ready for the first call.
    auto first = ranking->connection();
    if (!first) {
        return first.error();
    }
    return ranking;
}

Result<RedisRanking::Borrowed> RedisRanking::connection() {
    {
        // The lock covers only the idle list; connecting below happens outside it, so a slow Redis
        // does not hold up callers that could reuse a connection.
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Borrowed(*this, std::move(c));
        }
    }
    const Endpoint& e = *endpoint_;
    redisContext* context = e.socket.empty()
                                ? redisConnectWithTimeout(e.host.c_str(), e.port, kTimeout)
                                : redisConnectUnixWithTimeout(e.socket.c_str(), kTimeout);
    const auto fail = [&](const std::string& why) {
        log_("rank index: " + why);
        return ApiError{503, errc::kStorageFailure, "the rank index is unavailable"};
    };
    if (!context || context->err) {
        // The error text lives inside the context, so it is copied before the context is freed.
        // hiredis accepts a null context in redisFree.
        const std::string why = context ? context->errstr : "out of memory";
        redisFree(context);
        return fail("cannot connect to Redis: " + why);
    }
    redisSetTimeout(context, kTimeout);
    // From here the Connection owns the context, so the failure returns below close it.
    auto c = std::make_unique<Connection>(context);
    std::string error;
    // Must precede the script loads, which a password-protected Redis refuses until the client has
    // authenticated.
    if (!e.password.empty() && !c->command({"AUTH", e.password}, error)) {
        return fail("Redis refused the password: " + error);
    }
    // SCRIPT LOAD answers with the script's SHA-1, which EVALSHA later sends in place of the full
    // text. Loading a script again is harmless and yields the same hash.
    for (auto [sha, script] :
         {std::pair{&c->applySha, kApplyScript}, std::pair{&c->removeSha, kRemoveScript},
          std::pair{&c->aroundSha, kAroundScript}}) {
        Reply loaded = c->command({"SCRIPT", "LOAD", script}, error);
        if (!loaded) {
            return fail("cannot load a script: " + error);
        }
        *sha = text(loaded.get());
    }
    return Borrowed(*this, std::move(c));
}

namespace {

// The log gets the details; the caller gets only a general 503.
ApiError redisFailure(const LogSink& log, const std::string& what, const std::string& error) {
    log("rank index: " + what + ": " + error);
    return {503, errc::kStorageFailure, "the rank index is unavailable"};
}

}  // namespace

Result<Done> RedisRanking::rebuild(const std::vector<StatisticRow>& rows,
                                   const std::vector<Account>& accounts) {
    auto c = connection();
    if (!c) {
        return c.error();
    }
    std::string error;
    // Holds pointers into `rows`, which outlives the map, to avoid copying every row.
    std::map<std::string, std::vector<const StatisticRow*>> boards;
    for (const StatisticRow& row : rows) {
        boards[row.statistic].push_back(&row);
    }
    // Each board is built under new names and renamed over the old in one transaction, so
    // readers see the old board or the new one, never a half-built one.
    for (const auto& [statistic, entries] : boards) {
        // Counts queued commands so that exactly as many replies are read back. A board of 2500
        // entries takes three batches: 1 + 3 * 2 + 5 = 12.
        std::size_t sent = 0;
        // Clears build keys that an interrupted rebuild may have left, whose entries would
        // otherwise end up on the new board.
        c.value()->append({"DEL", boardKey(statistic, "bn"), membersKey(statistic, "mn")});
        ++sent;
        for (std::size_t first = 0; first < entries.size(); first += kRebuildBatch) {
            std::vector<std::string> zadd{"ZADD", boardKey(statistic, "bn")};
            std::vector<std::string> hset{"HSET", membersKey(statistic, "mn")};
            for (std::size_t i = first; i < std::min(entries.size(), first + kRebuildBatch); ++i) {
                const std::string m = member(*entries[i]);
                zadd.push_back(std::to_string(entries[i]->value));
                zadd.push_back(m);
                hset.push_back(std::to_string(entries[i]->account));
                hset.push_back(m);
            }
            c.value()->append(zadd);
            c.value()->append(hset);
            sent += 2;
        }
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"MULTI"},
                 {"RENAME", boardKey(statistic, "bn"), boardKey(statistic)},
                 {"RENAME", membersKey(statistic, "mn"), membersKey(statistic)},
                 {"EXEC"},
                 {"SADD", kBoards, statistic}}) {
            c.value()->append(args);
            ++sent;
        }
        for (std::size_t i = 0; i < sent; ++i) {
            if (!c.value()->next(error)) {
                return redisFailure(log_, "rebuilding " + statistic, error);
            }
        }
    }
    // Boards that have no rows any more were not touched by the loop above, so they are looked up
    // in the set of known boards and deleted.
    Reply known = c.value()->command({"SMEMBERS", kBoards}, error);
    if (!known) {
        return redisFailure(log_, "listing boards", error);
    }
    for (std::size_t i = 0; i < known->elements; ++i) {
        const std::string statistic = text(known->element[i]);
        // The keys go before the set entry: if the first command fails, the board is still listed
        // and the next rebuild can find it.
        if (!boards.count(statistic) &&
            (!c.value()->command({"DEL", boardKey(statistic), membersKey(statistic)}, error) ||
             !c.value()->command({"SREM", kBoards, statistic}, error))) {
            return redisFailure(log_, "dropping " + statistic, error);
        }
    }
    // With no accounts the loop does not run, which matters because HSET without a field is an
    // error.
    for (std::size_t first = 0; first < accounts.size(); first += kRebuildBatch) {
        std::vector<std::string> hset{"HSET", kNames};
        for (std::size_t i = first; i < std::min(accounts.size(), first + kRebuildBatch); ++i) {
            hset.push_back(std::to_string(accounts[i].key));
            hset.push_back(accounts[i].id + "\t" + accounts[i].displayName);
        }
        if (!c.value()->command(hset, error)) {
            return redisFailure(log_, "writing names", error);
        }
    }
    return Done{};
}

Result<Done> RedisRanking::apply(const std::vector<StatisticRow>& rows) {
    if (rows.empty()) {
        return Done{};
    }
    auto c = connection();
    if (!c) {
        return c.error();
    }
    // All commands are queued before any reply is read, which saves a round trip per row. Each
    // script run is atomic, but the rows together are not: when one fails, others may already be
    // applied, and applying them again does no harm.
    for (const StatisticRow& row : rows) {
        c.value()->append({"EVALSHA", c.value()->applySha, "2", boardKey(row.statistic),
                           membersKey(row.statistic), std::to_string(row.account),
                           std::to_string(row.value), member(row)});
        c.value()->append({"SADD", kBoards, row.statistic});
    }
    std::string error;
    // Two replies per row, one for the script and one for the SADD. A script result of 0, meaning
    // the row was outdated, counts as success.
    for (std::size_t i = 0; i < rows.size() * 2; ++i) {
        if (!c.value()->next(error)) {
            return redisFailure(log_, "updating a board", error);
        }
    }
    return Done{};
}

Result<Done> RedisRanking::remove(const StatisticRow& row) {
    auto c = connection();
    if (!c) {
        return c.error();
    }
    std::string error;
    // A result of 0 means the entry was already gone or replaced, which is also success.
    if (!c.value()->command({"EVALSHA", c.value()->removeSha, "2", boardKey(row.statistic),
                             membersKey(row.statistic), std::to_string(row.account), member(row)},
                            error)) {
        return redisFailure(log_, "removing an entry", error);
    }
    return Done{};
}

Result<Done> RedisRanking::describe(const Account& account) {
    auto c = connection();
    if (!c) {
        return c.error();
    }
    std::string error;
    if (!c.value()->command(
            {"HSET", kNames, std::to_string(account.key), account.id + "\t" + account.displayName},
            error)) {
        return redisFailure(log_, "naming an account", error);
    }
    return Done{};
}

// Expects each `accountId` to hold the account key as text and overwrites it with the public id.
// It runs on the caller's connection rather than borrowing a second one.
Result<Done> RedisRanking::name(Connection& c, std::vector<BoardEntry>& entries) {
    if (entries.empty()) {
        return Done{};
    }
    std::vector<std::string> args{"HMGET", kNames};
    for (const BoardEntry& entry : entries) {
        args.push_back(entry.accountId);
    }
    std::string error;
    Reply names = c.command(args, error);
    // HMGET answers with one element per requested field, in request order and nil for unknown
    // ones, so index i belongs to entry i.
    if (!names || names->elements != entries.size()) {
        return redisFailure(log_, "reading names", error);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string both = text(names->element[i]);
        // Splits at the first tab, so a display name may itself contain tabs. An unknown account
        // yields an empty id and name.
        const auto tab = both.find('\t');
        entries[i].accountId = both.substr(0, tab);
        entries[i].displayName = tab == std::string::npos ? "" : both.substr(tab + 1);
    }
    return Done{};
}

namespace {

/// Entries from a WITHSCORES reply (member, score, member, score, …) from `position` on; the
/// account key stands in the account id until the names are read.
void readRange(const redisReply* range, std::int64_t position, std::vector<BoardEntry>& out) {
    for (std::size_t i = 0; i + 1 < range->elements; i += 2, ++position) {
        // Redis sends scores as text; a double represents every 32-bit value exactly, so the cast
        // back loses nothing.
        out.push_back({std::to_string(accountOf(text(range->element[i]))), "", position,
                       static_cast<std::int32_t>(std::atof(text(range->element[i + 1]).c_str()))});
    }
}

}  // namespace

Result<std::vector<BoardEntry>> RedisRanking::page(const std::string& statistic, std::int64_t start,
                                                   std::int64_t max) {
    auto c = connection();
    if (!c) {
        return c.error();
    }
    std::string error;
    // ZREVRANGE includes its end position, hence the -1: start 20 with max 10 reads 20 to 29. A
    // missing key gives an empty array, so an unknown board yields an empty page.
    Reply range = c.value()->command({"ZREVRANGE", boardKey(statistic), std::to_string(start),
                                      std::to_string(start + max - 1), "WITHSCORES"},
                                     error);
    if (!range || range->type != REDIS_REPLY_ARRAY) {
        return redisFailure(log_, "reading a page", error);
    }
    std::vector<BoardEntry> entries;
    readRange(range.get(), start, entries);
    if (auto named = name(*c.value(), entries); !named) {
        return named.error();
    }
    return entries;
}

Result<std::vector<BoardEntry>> RedisRanking::around(const Account& account,
                                                     const std::string& statistic,
                                                     std::int64_t max) {
    auto c = connection();
    if (!c) {
        return c.error();
    }
    std::string error;
    Reply window = c.value()->command(
        {"EVALSHA", c.value()->aroundSha, "2", boardKey(statistic), membersKey(statistic),
         std::to_string(account.key), std::to_string(max)},
        error);
    if (!window || window->type != REDIS_REPLY_ARRAY || window->elements < 1) {
        return redisFailure(log_, "reading around a player", error);
    }
    std::vector<BoardEntry> entries;
    // The script sent only the size: the account has no entry and is shown with value 0 just past
    // the last position.
    if (window->elements < 4) {
        entries.push_back({std::to_string(account.key), "", window->element[0]->integer, 0});
    } else {
        const std::int64_t own = window->element[1]->integer;
        std::vector<BoardEntry> range;
        readRange(window->element[3], window->element[2]->integer, range);
        for (BoardEntry& entry : range) {
            // Moves the own entry to the front and keeps the rest in board order: window 5 to 9
            // with own position 7 becomes 7, 5, 6, 8, 9.
            if (entry.position == own) {
                entries.insert(entries.begin(), entry);
            } else {
                entries.push_back(entry);
            }
        }
    }
    if (auto named = name(*c.value(), entries); !named) {
        return named.error();
    }
    // An account this Redis has not been told about yet is named as the caller knows it.
    if (entries[0].accountId.empty()) {
        entries[0].accountId = account.id;
        entries[0].displayName = account.displayName;
    }
    return entries;
}

}  // namespace backend
