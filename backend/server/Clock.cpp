/*
 * Supplies the default log sink and the UTC conversions for time points.
 */
#include "backend/server/Clock.h"

#include <ctime>
#include <iostream>

namespace backend {

LogSink stderrLog() {
    return [](std::string_view line) { std::cerr << "sprintline-server: " << line << '\n'; };
}

std::string formatUtc(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, so concurrent calls share no buffer.
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t size = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, size);
}

std::int64_t unixSeconds(TimePoint time) {
    // The cast drops fractions: 10.9 s gives 10.
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

}  // namespace backend
