/*
 * Reads the system clock anew at each call and takes the seconds or the date from local time.
 */
#include "game/flow/SystemClock.h"

#include <chrono>
#include <ctime>

namespace game {
namespace {

std::tm localNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

int SystemClock::currentSecond() const {
    // A leap second reads as 60; the draw wants 0 to 59.
    return localNow().tm_sec % 60;
}

std::string SystemClock::dateText() const {
    const std::tm local = localNow();
    // tm_mon counts from 0 and tm_year from 1900, so tm_year 100 gives 2000; nothing is
    // zero-padded.
    return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
           std::to_string(local.tm_year + 1900);
}

}  // namespace game
