#pragma once

namespace engine {

/// The rigid-body world of one scene.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances one fixed step of `seconds` and reports the contacts it found.
    void step(float seconds);
};

}  // namespace engine
