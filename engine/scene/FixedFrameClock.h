#pragma once

#include "engine/scene/Time.h"

namespace engine {

/// Pays display time out in fixed simulation frames. The simulation advances only in whole
/// frames of kFrameSeconds whatever the display's rate, so a race is the same at any frame
/// rate and under any jitter; a display frame pays out at most kMaxCatchUpFrames (a slow
/// machine falls behind in real time rather than running longer frames); the time left over
/// says how far the display stands between the last two simulation frames.
class FixedFrameClock {
  public:
    static constexpr double kFrameSeconds = Time::kHeadlessFrameTime;
    /// Enough for a display at 15 frames a second to keep up.
    static constexpr int kMaxCatchUpFrames = 4;

    /// Banks a display frame of `seconds` (negative counts as 0) and returns how many
    /// simulation frames are due now, 0 to kMaxCatchUpFrames; time beyond that is dropped,
    /// all but the fraction of a frame the display is into.
    int framesFor(double seconds);
    /// How far the display stands past the last simulation frame paid out: 0 to below 1.
    double blend() const { return banked_ / kFrameSeconds; }

  private:
    double banked_ = 0.0;
};

}  // namespace engine
