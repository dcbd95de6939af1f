#pragma once

#include "engine/math/Math.h"

namespace engine {

/// What an interface event tells its listeners about the pointer that raised it.
struct PointerEvent {
    /// The mouse is Input::kMousePointerId; fingers count from 1.
    int pointerId = 0;
    /// Canvas pixels, origin at the top left, y down.
    Vec2 position{0.0f};
    /// Where the gesture went down.
    Vec2 pressPosition{0.0f};
    /// The move since the previous event of this gesture.
    Vec2 delta{0.0f};
};

}  // namespace engine
