#pragma once

#include "engine/physics/detail/ContactTracker.h"

namespace engine::detail {

/// Calls onTriggerEnter/Exit and onCollisionEnter/Stay/Exit for one step's events on the
/// components of both colliders' objects and of their bodies' objects, in the order
/// PhysicsWorld documents. Only active, enabled components on live objects are called; each
/// call is guarded.
void deliverTouchEvents(const TouchEvents& events);

}  // namespace engine::detail
