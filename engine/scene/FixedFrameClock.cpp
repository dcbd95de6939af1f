#include "engine/scene/FixedFrameClock.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// A display frame as long as a simulation frame pays out exactly one, whatever the rounding
/// of the times summed.
constexpr double kRounding = 1e-9;

}  // namespace

int FixedFrameClock::framesFor(double seconds) {
    banked_ += std::max(seconds, 0.0);
    int due = 0;
    while (banked_ + kRounding >= kFrameSeconds && due < kMaxCatchUpFrames) {
        banked_ -= kFrameSeconds;
        ++due;
    }
    if (banked_ + kRounding >= kFrameSeconds) {
        banked_ = std::fmod(banked_, kFrameSeconds);
    }
    banked_ = std::max(banked_, 0.0);
    return due;
}

}  // namespace engine
