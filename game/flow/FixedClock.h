#pragma once

#include <string>

#include "game/race/SetupHooks.h"

namespace game {

/// The clock of a race run without a player's device: a fixed second for the lane draws and a
/// fixed date for the records.
class FixedClock : public DeviceClock {
  public:
    explicit FixedClock(int second) : second_(second) {}
    int currentSecond() const override { return second_; }
    std::string dateText() const override { return "1/1/2024"; }

  private:
    int second_;
};

}  // namespace game
