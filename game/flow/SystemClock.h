#pragma once

#include "game/race/SetupHooks.h"

namespace game {

/// The device's local clock: the seconds field of the current local time (the lane draw's
/// seed) and today's date as month/day/year (record dates).
class SystemClock : public DeviceClock {
  public:
    int currentSecond() const override;
    std::string dateText() const override;
};

}  // namespace game
