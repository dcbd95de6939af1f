#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace backend {

/// A run sent with a value on a board of race times.
struct SubmittedRun {
    std::string statistic;
    std::int32_t value = 0;
    /// The ghost text the value comes from.
    std::string ghostText;
    /// On a daily-challenge board: the iteration whose board it is.
    std::optional<std::int64_t> dailyChallengeIteration;
};

/// The outcome of racing a run again.
struct RunCheck {
    bool reproduced = false;
    /// Why not, for the reply and the log; empty when reproduced.
    std::string reason;
};

/// Races runs sent with times on the boards of race times again. The service knows nothing
/// of races; the program that runs it installs one (the game's headless race).
class RunVerifier {
  public:
    virtual ~RunVerifier() = default;
    /// Races the run again and says whether it gives the value. Called on the service's
    /// verification threads, several at once.
    [[nodiscard]] virtual RunCheck verify(const SubmittedRun& run) const = 0;
};

}  // namespace backend
