#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "backend/protocol/Result.h"
#include "backend/server/Clock.h"
#include "backend/server/Service.h"
#include "backend/server/Storage.h"
#include "backend/server/TimeBoards.h"

namespace backend {

struct DailyRotationSettings {
    Clock clock = [] { return std::chrono::system_clock::now(); };
    LogSink log;
    /// How often the running rotation looks at the clock; it also wakes at each 00:00 UTC.
    std::chrono::milliseconds pollInterval{30000};
};

/// The daily challenge, run by the service itself: at the first look after 00:00 UTC it
/// clears the board that the next iteration uses, then raises the title data
/// "DailyChallengeIteration" by one and notes the day in "DailyChallengeDate", so every game
/// that reads the iteration meets a fresh challenge on an empty board. An operator may still
/// set the iteration; the next day counts on from that value.
///
/// It works through the service's own operations (the operator call that deletes a board
/// entry, so the service's rank index stays in step) and the storage's title data, with the
/// service's operator token; both must outlive it.
class DailyRotation {
  public:
    static constexpr const char* ITERATION_KEY = "DailyChallengeIteration";
    /// The UTC day ("YYYY-MM-DD") of the last advance.
    static constexpr const char* DATE_KEY = "DailyChallengeDate";
    static constexpr const char* EVEN_BOARD = kDailyEvenBoard;
    static constexpr const char* ODD_BOARD = kDailyOddBoard;

    DailyRotation(Service& service, Storage& storage, std::string operatorToken,
                  DailyRotationSettings settings);
    /// Stops the running rotation.
    ~DailyRotation();
    DailyRotation(const DailyRotation&) = delete;
    DailyRotation& operator=(const DailyRotation&) = delete;

    /// The board an iteration's scores go to: even iterations EVEN_BOARD, odd ones ODD_BOARD.
    [[nodiscard]] static const char* boardOf(std::int64_t iteration);

    /// Advances the iteration when the clock's UTC day is later than the day of the last
    /// advance; a database without that day only notes today. True when it advanced. A
    /// failure (logged) leaves the iteration as it was; the next look tries again.
    [[nodiscard]] Result<bool> advanceIfDue();
    /// Looks once now, then keeps looking on a thread of its own until destroyed.
    void start();

  private:
    [[nodiscard]] Result<Done> clearBoard(const std::string& statistic);
    void run();

    Service& service_;
    Storage& storage_;
    std::string operatorToken_;
    DailyRotationSettings settings_;
    /// Serialises advances (the thread's and any caller's).
    std::mutex advanceMutex_;
    /// The UTC day found up to date at the last look, so a look within the same day reads
    /// nothing.
    std::string settledDay_;

    std::mutex threadMutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace backend
