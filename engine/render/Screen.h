#pragma once

#include <algorithm>

namespace engine {

/// The display as the game sees it: the drawable's size (the app reports it; 1280 × 720 until
/// then, and headless), the frame-rate settings, and the divisor of the resolution the 3D
/// view is rendered at (the app scales that picture up to the drawable).
class Screen {
  public:
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;

    int width() const { return width_; }
    int height() const { return height_; }
    /// The app's report of the drawable's pixels; sizes below 1 count as 1.
    void setSize(int width, int height) {
        width_ = std::max(1, width);
        height_ = std::max(1, height);
    }

    /// The 3D view renders at the drawable's size divided by this (integer division); 1 and up.
    int resolutionDivisor() const { return divisor_; }
    /// Divisors below 1 count as 1.
    void setResolutionDivisor(int divisor) { divisor_ = std::max(1, divisor); }
    int renderWidth() const { return std::max(1, width_ / divisor_); }
    int renderHeight() const { return std::max(1, height_ / divisor_); }

    bool fullScreen = false;
    /// Frames per second the app aims at; -1 as fast as it can.
    int targetFrameRate = -1;
    /// Vertical syncs per frame; 0 does not wait for them.
    int vSyncCount = 0;

  private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    int divisor_ = 1;
};

}  // namespace engine
