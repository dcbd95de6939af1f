#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace backend {

using TimePoint = std::chrono::system_clock::time_point;
/// Where the service reads the time; tests install a clock they move by hand, so expiry and
/// rate limits are checked without waiting.
using Clock = std::function<TimePoint()>;
/// Where the service writes its log lines (stderr unless the embedding program says so).
using LogSink = std::function<void(std::string_view)>;

/// Writes each line to stderr, prefixed with the program's name.
[[nodiscard]] LogSink stderrLog();

/// `time` as UTC "YYYY-MM-DDTHH:MM:SSZ".
[[nodiscard]] std::string formatUtc(TimePoint time);
/// Whole seconds since 1970, UTC.
[[nodiscard]] std::int64_t unixSeconds(TimePoint time);

}  // namespace backend
