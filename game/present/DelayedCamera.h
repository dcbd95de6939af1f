#pragma once

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace game {

/// Shows what another camera saw `delay` seconds of game time earlier. The camera draws into
/// `renderTexture`; at the end of every frame that picture is captured into the next slot of
/// a ring of `bufferSize` frames, and the oldest slot not older than `delay` is shown as
/// `outputTexture`. This component keeps the ring's bookkeeping; the app holds the pictures:
/// it copies the render texture into `frames[capturedFrameIndex]` after drawing the camera
/// and shows `frames[renderedFrameIndex]`.
class DelayedCamera : public engine::Component {
  public:
    /// One slot of the ring.
    struct Frame {
        /// The slot holds a picture (it is made at the texture's size on first use).
        bool captured = false;
        /// Game time of the capture.
        double recordedTime = 0.0;
    };

    /// The camera whose picture is delayed; must outlive this.
    engine::Camera* renderCamera = nullptr;
    float delay = 0.5f;
    int bufferSize = 256;
    /// Made the target of the render camera at start.
    std::string renderTexture = "DelayedCamera";
    /// Where the delayed picture is shown.
    std::string outputTexture = "DelayedCameraOutput";
    /// Size of the render texture as a share of the screen's.
    float textureScale = 1.0f;

    std::vector<Frame> frames;
    int capturedFrameIndex = 0;
    int renderedFrameIndex = 0;
    int frameIndex = 0;

    /// Allocates the ring and makes the render texture the camera's target.
    void start() override;
    /// The end of the frame: this frame's capture and the slot to show.
    void lateUpdate() override;
    /// Captures at game time `now` and advances the shown slot.
    void endFrame(double now);
};

}  // namespace game
