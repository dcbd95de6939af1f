#pragma once

#include <cstdint>

namespace engine {

/// The clocks of the frame loop. Game time is scaled by `timeScale` (slow motion); the
/// unscaled clocks follow the frames as they were measured (or fixed, headless).
class Time {
  public:
    /// Length of one fixed physics step and one race tick, in seconds.
    static constexpr float kFixedDeltaTime = 0.01f;
    /// The frame time of headless runs, so that a race is a pure function of its inputs.
    static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
    /// The longest frame the loop accepts; longer measured frames are cut to this.
    static constexpr double kMaximumFrameTime = 0.1;

    /// Scaled seconds of the current frame; inside a fixed step, the fixed step's length.
    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled game time since the start, in seconds, as of the current frame.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    /// The current frame's scaled and unscaled seconds, as added to the clocks.
    double scaledFrameSeconds() const { return scaledFrame_; }
    double unscaledFrameSeconds() const { return unscaledFrame_; }
    /// Scaled time covered by the fixed steps run so far.
    double fixedTime() const { return fixedTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    std::int64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    float timeScale() const { return timeScale_; }
    /// Sets the time scale; negative values count as 0 (time stands still).
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

  private:
    friend class Scene;

    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    double scaledFrame_ = 0.0;
    double unscaledFrame_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    std::int64_t frameCount_ = 0;
    std::int64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
