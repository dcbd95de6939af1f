#pragma once

#include "engine/physics/Collision.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/scene/Component.h"

namespace engine::detail {

/// Calls onTriggerEnter/Exit and onCollisionEnter/Stay/Exit for one step's events on the
/// components of both colliders' objects and of their bodies' objects, in the order
/// PhysicsWorld documents. Only active, enabled components on live objects whose type
/// overrides the hook are called; each call is guarded.
class EventDispatch {
  public:
    void deliver(const TouchEvents& events);

  private:
    void deliverCollision(const Touch& touch, const char* what, Component::Hook hook,
                          void (Component::*call)(const Collision&));

    // What each side is told, kept between calls so that a step does not allocate.
    Collision forFirst_;
    Collision forSecond_;
};

}  // namespace engine::detail
