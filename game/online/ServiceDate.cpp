/*
 * Converts between the service's UTC text, a count of seconds from year 1, and a short date.
 * Reading checks the fixed layout first, then each number's range, then the calendar, and only
 * then does arithmetic. Both directions shift by the same day count between year 1 and the Unix
 * epoch, so they agree on the day.
 */
#include "game/online/ServiceDate.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace game {
namespace {

constexpr double kSecondsPerDay = 86400.0;
/// Days from 0001-01-01 to 1970-01-01.
constexpr int kYear1ToUnixDays = 719162;

/// The digits of text[from, from + count) as a number; nothing when any is not a digit.
std::optional<int> digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    // The caller must have checked that the range lies inside the text. from_chars accepts a minus
    // sign, so "-5" would read as a number; the sign test below turns it away.
    const char* first = text.data() + from;
    const auto [end, error] = std::from_chars(first, first + count, value);
    if (error != std::errc{} || end != first + count || *first == '-' || *first == '+') {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<double> ServiceDate::secondsFromYear1(std::string_view utc) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (utc.size() != 20 || utc[4] != '-' || utc[7] != '-' || utc[10] != 'T' || utc[13] != ':' ||
        utc[16] != ':' || utc[19] != 'Z') {
        return std::nullopt;
    }
    const auto year = digits(utc, 0, 4), month = digits(utc, 5, 2), day = digits(utc, 8, 2);
    const auto hour = digits(utc, 11, 2), minute = digits(utc, 14, 2), second = digits(utc, 17, 2);
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    if (!year || !month || !day || !hour || !minute || !second || *year < 1 || *hour > 23 ||
        *minute > 59 || *second > 60) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Catches what the ranges above leave open, such as month 13 or February 30.
    if (!date.ok()) {
        return std::nullopt;
    }
    const int unixDays = std::chrono::sys_days{date}.time_since_epoch().count();
    return (unixDays + kYear1ToUnixDays) * kSecondsPerDay + *hour * 3600.0 + *minute * 60.0 +
           *second;
}

std::string ServiceDate::monthDayYear(double seconds) {
    // Rounds down to whole days: 86399 gives day 0, "1/1/1", and 86400 gives day 1, "1/2/1".
    const auto days = static_cast<int>(std::floor(seconds / kSecondsPerDay));
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{days - kYear1ToUnixDays}}};
    return std::to_string(static_cast<unsigned>(date.month())) + "/" +
           std::to_string(static_cast<unsigned>(date.day())) + "/" +
           std::to_string(static_cast<int>(date.year()));
}

}  // namespace game
