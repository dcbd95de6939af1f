#include "game/present/DelayedCamera.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace game {

void DelayedCamera::start() {
    bufferSize = std::max(1, bufferSize);
    frames.assign(static_cast<std::size_t>(bufferSize), Frame{});
    if (renderCamera != nullptr) {
        renderCamera->targetTexture = renderTexture;
        renderCamera->targetScale = textureScale;
    }
}

void DelayedCamera::lateUpdate() {
    endFrame(scene().time().time());
}

void DelayedCamera::endFrame(double now) {
    if (frames.empty()) {
        return;
    }
    capturedFrameIndex = frameIndex % bufferSize;
    Frame& captured = frames[static_cast<std::size_t>(capturedFrameIndex)];
    captured.captured = true;
    captured.recordedTime = now;
    // The slot captured just now is never older than the delay, so this ends within one
    // turn of the ring.
    for (int step = 0; step < bufferSize; ++step) {
        const Frame& shown = frames[static_cast<std::size_t>(renderedFrameIndex)];
        if (!(shown.recordedTime < now - delay)) {
            break;
        }
        renderedFrameIndex = (renderedFrameIndex + 1) % bufferSize;
    }
    ++frameIndex;
}

}  // namespace game
