#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace physics_test {

using engine::Vec3;

/// Writes down the physics callbacks of its object as "kind:other object" lines, and keeps
/// the collisions it was given.
struct Recorder : engine::Component {
    std::vector<std::string> events;
    std::vector<engine::Collision> collisions;

    void onCollisionEnter(const engine::Collision& c) override { record("enter", c); }
    void onCollisionStay(const engine::Collision& c) override { record("stay", c); }
    void onCollisionExit(const engine::Collision& c) override { record("exit", c); }
    void onTriggerEnter(engine::Collider& other) override {
        events.push_back("trigger-enter:" + other.gameObject().name);
    }
    void onTriggerExit(engine::Collider& other) override {
        events.push_back("trigger-exit:" + other.gameObject().name);
    }

    long count(std::string_view event) const {
        return std::count(events.begin(), events.end(), event);
    }
    void clear() {
        events.clear();
        collisions.clear();
    }

  private:
    void record(const char* kind, const engine::Collision& c) {
        events.push_back(std::string(kind) + ":" + c.gameObject->name);
        collisions.push_back(c);
    }
};

/// Moves the object along one local axis (0 x, 1 y, 2 z) to `value`.
inline void moveAxis(engine::GameObject& object, int axis, float value) {
    Vec3 position = object.localPosition();
    position[axis] = value;
    object.setLocalPosition(position);
}

/// A scene whose static "Ground" box (40 × 1 × 40, tagged "Ground") has its top at y = 0,
/// and helpers to fill and run it.
class PhysicsContext {
  public:
    PhysicsContext() : ground(staticBox("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f})) {
        ground.tag = "Ground";
    }

    engine::PhysicsWorld& physics() { return scene.physics(); }

    /// A dynamic body with a box collider of `size`, centred at `position`.
    engine::GameObject& body(std::string name, const Vec3& position,
                             const Vec3& size = Vec3(1.0f)) {
        engine::GameObject& object = scene.createObject(std::move(name));
        object.setLocalPosition(position);
        object.addComponent<engine::RigidBody>();
        object.addComponent<engine::BoxCollider>().setSize(size);
        return object;
    }

    /// A box collider without a body; a trigger volume when `trigger`.
    engine::GameObject& staticBox(std::string name, const Vec3& position, const Vec3& size,
                                  bool trigger = false) {
        engine::GameObject& object = scene.createObject(std::move(name));
        object.setLocalPosition(position);
        auto& box = object.addComponent<engine::BoxCollider>();
        box.setSize(size);
        box.setTrigger(trigger);
        return object;
    }

    static engine::RigidBody& rigidBody(engine::GameObject& object) {
        return *object.getComponent<engine::RigidBody>();
    }

    /// Runs `count` fixed steps, one frame each.
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            scene.runFrame(engine::Time::kFixedDeltaTime);
        }
    }

    engine::Scene scene;
    engine::GameObject& ground;
};

class PhysicsTest : public ::testing::Test, public PhysicsContext {};

}  // namespace physics_test
