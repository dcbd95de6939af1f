#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// The service's clock as the date service keeps it: seconds from 0001-01-01 00:00:00 UTC
/// (the epoch `year1`), in the proleptic Gregorian calendar.
struct ServiceDate {
    /// The service's "YYYY-MM-DDTHH:MM:SSZ" as seconds from year 1; nothing for any other
    /// text (the reply comes from outside).
    static std::optional<double> secondsFromYear1(std::string_view utc);
    /// month/day/year without leading zeros ("3/7/2024") of the day `seconds` falls in;
    /// 0 gives "1/1/1".
    static std::string monthDayYear(double seconds);
};

}  // namespace game
