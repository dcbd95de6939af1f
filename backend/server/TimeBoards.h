#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend {

/// The daily challenge's two boards: even iterations on one, odd ones on the other.
inline constexpr const char* kDailyEvenBoard = "DailyChallengeEven";
inline constexpr const char* kDailyOddBoard = "DailyChallengeOdd";

/// The boards of race times: the six events' (named by their short names) and the daily
/// challenge's two. Their values are times (0 means none); a value comes with its run, which
/// the service keeps as the board's ghost beside the best it gave.
[[nodiscard]] bool isTimeBoard(std::string_view statistic);
[[nodiscard]] bool isDailyBoard(std::string_view statistic);
/// The player-data key a time board's run is kept under ("RacerData_" + the event's short
/// name, or "RacerData_DC"); nothing for another statistic. Only the service writes these.
[[nodiscard]] std::optional<std::string> runKeyOf(std::string_view statistic);
[[nodiscard]] bool isRunKey(std::string_view key);

}  // namespace backend
