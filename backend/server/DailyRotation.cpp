/*
 * Moves the daily challenge on when the UTC day changes. advanceIfDue compares the day stored in
 * the title data with today, clears the board the next iteration will use, then stores the new
 * iteration and the day. start makes a first attempt on the caller's thread and then launches run,
 * which repeats it until the destructor stops the thread. advanceMutex_ serialises the attempts,
 * while threadMutex_ guards just the stop flag and the waiting.
 */
#include "backend/server/DailyRotation.h"

#include <algorithm>
#include <charconv>
#include <future>

#include "backend/protocol/Json.h"
#include "backend/protocol/Routes.h"
#include "backend/server/TitleDataSeed.h"

namespace backend {
namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

/// The service's answer to `request`, waited for (a write is answered once committed). Never
/// called from the service's own threads.
ServiceReply callService(Service& service, ServiceRequest request) {
    std::promise<ServiceReply> answered;
    std::future<ServiceReply> reply = answered.get_future();
    service.handle(std::move(request),
                   [&answered](ServiceReply r) { answered.set_value(std::move(r)); });
    // Blocks until the callback has delivered a reply, so a request that is never answered would
    // hang the caller. The callback must come once: a second set_value throws.
    return reply.get();
}

/// "YYYY-MM-DD" of `time`, in UTC.
std::string utcDay(TimePoint time) {
    // Relies on formatUtc's fixed layout, whose first ten characters are the day.
    return formatUtc(time).substr(0, 10);
}

// Checks the shape and not the calendar: a month of 13 passes.
bool isDay(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '-' || (c >= '0' && c <= '9'); });
}

std::optional<std::int64_t> parseIteration(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12x" gives nothing, and neither does an empty or
    // overflowing number.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

DailyRotation::DailyRotation(Service& service, Storage& storage, std::string operatorToken,
                             DailyRotationSettings settings)
    : service_(service),
      storage_(storage),
      operatorToken_(std::move(operatorToken)),
      settings_(std::move(settings)) {
    // Calling an empty std::function throws, so a missing sink is replaced before anything can
    // log.
    if (!settings_.log) {
        settings_.log = stderrLog();
    }
}

DailyRotation::~DailyRotation() {
    {
        // Setting the flag under the mutex keeps run from missing the wake-up between testing the
        // flag and going to sleep.
        std::lock_guard lock(threadMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The thread is not joinable if start was never called. Otherwise join also waits for an
    // attempt in progress.
    if (thread_.joinable()) {
        thread_.join();
    }
}

const char* DailyRotation::boardOf(std::int64_t iteration) {
    // Consecutive iterations alternate between the two boards, so clearing the next one leaves the
    // current one alone: 4 uses EVEN_BOARD, 5 uses ODD_BOARD.
    return iteration % 2 == 0 ? EVEN_BOARD : ODD_BOARD;
}

// Finds the accounts in the storage but deletes through the service's operator route, one request
// per account. The first failure stops the loop; rows already deleted stay deleted, and a later
// call deals with those that remain.
Result<Done> DailyRotation::clearBoard(const std::string& statistic) {
    auto rows = storage_.loadStatistics();
    if (!rows) {
        return rows.error();
    }
    std::vector<AccountKey> keys;
    for (const StatisticRow& row : rows.value()) {
        if (row.statistic == statistic) {
            keys.push_back(row.account);
        }
    }
    auto accounts = storage_.accountsByKey(keys);
    if (!accounts) {
        return accounts.error();
    }
    for (const Account& account : accounts.value()) {
        const ServiceReply reply =
            callService(service_, {"POST", routes::kAdminStatisticDelete,
                                   encode(StatisticDeleteRequest{account.id, statistic}),
                                   std::nullopt, operatorToken_, ""});
        if (reply.status != 200) {
            return decodeError(reply.status, reply.body);
        }
    }
    return Done{};
}

Result<bool> DailyRotation::advanceIfDue() {
    std::lock_guard lock(advanceMutex_);
    const std::string today = utcDay(settings_.clock());
    // Once a day is settled, later looks end here without reading the storage.
    if (today == settledDay_) {
        return false;
    }
    auto title = storage_.titleData();
    if (!title) {
        return title.error();
    }
    const auto stored = title.value().find(DATE_KEY);
    if (stored == title.value().end() || !isDay(stored->second)) {
        // A new database (or a day nobody can read): today's challenge is the current one.
        if (auto noted = storeTitleData(storage_, DATE_KEY, today); !noted) {
            return noted.error();
        }
        settledDay_ = today;
        return false;
    }
    // Text comparison matches date order because year, month and day are zero-padded and run from
    // largest to smallest. A stored day later than today, as after the clock is set back, also
    // counts as settled.
    if (stored->second >= today) {
        settledDay_ = today;
        return false;
    }
    std::int64_t iteration = 0;
    if (const auto it = title.value().find(ITERATION_KEY); it != title.value().end()) {
        // A missing or unreadable iteration counts as 0, so the next one is 1, on ODD_BOARD.
        iteration = parseIteration(it->second).value_or(0);
    }
    // Moves by one step however many days have passed: after three days offline, iteration 7
    // becomes 8, not 10.
    const std::int64_t next = iteration + 1;
    // The board first: until the iteration moves, no game sends to it, so nothing sent for
    // the new challenge can be cleared away.
    if (auto cleared = clearBoard(boardOf(next)); !cleared) {
        settings_.log(std::string("daily challenge: could not clear ") + boardOf(next) + ": " +
                      cleared.error().report());
        return cleared.error();
    }
    if (auto set = storeTitleData(storage_, ITERATION_KEY, std::to_string(next)); !set) {
        return set.error();
    }
    if (auto noted = storeTitleData(storage_, DATE_KEY, today); !noted) {
        return noted.error();
    }
    // Set only after the writes have succeeded; an earlier error return leaves the day unsettled,
    // so the next look tries again.
    settledDay_ = today;
    settings_.log("daily challenge: iteration " + std::to_string(next) + " from " + today +
                  " on the cleared board " + boardOf(next));
    return true;
}

void DailyRotation::start() {
    // A failure here is only logged, and the thread still starts and retries. Call start once,
    // since assigning to a std::thread that is still joinable terminates the program.
    if (auto first = advanceIfDue(); !first) {
        settings_.log("daily challenge: " + first.error().report());
    }
    thread_ = std::thread([this] { run(); });
}

void DailyRotation::run() {
    std::unique_lock lock(threadMutex_);
    while (!stopping_) {
        // Wake at the next 00:00 UTC when that comes before the next regular look.
        const std::int64_t now = unixSeconds(settings_.clock());
        // The extra second lands the wake-up just after midnight: at 86390 seconds into the day
        // the wait is 86400 - 86390 + 1 = 11 s.
        const auto untilMidnight = std::chrono::seconds(kSecondsPerDay - now % kSecondsPerDay + 1);
        const auto wait = std::min<std::chrono::milliseconds>(
            settings_.pollInterval,
            std::chrono::duration_cast<std::chrono::milliseconds>(untilMidnight));
        if (wake_.wait_for(lock, wait, [this] { return stopping_; })) {
            break;
        }
        // The lock is released during the attempt, which may wait on the service, so that the
        // destructor can set stopping_ meanwhile; the loop condition tests it once the lock is
        // held again.
        lock.unlock();
        if (auto advanced = advanceIfDue(); !advanced) {
            settings_.log("daily challenge: " + advanced.error().report());
        }
        lock.lock();
    }
}

}  // namespace backend
