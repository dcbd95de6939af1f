#include <cstring>
#include <memory>

#include "tests/engine/physics/PhysicsTestContext.h"

namespace physics_test {
namespace {

// What one run leaves behind: every body's pose after every step, and the callbacks.
struct Trajectory {
    std::vector<float> poses;
    std::vector<std::string> events;
};

// Boxes tumble onto each other and the ground; a compound body swings a child collider
// through a trigger while it slides.
class DropScene : public PhysicsContext {
  public:
    Trajectory run(int stepCount) {
        std::vector<engine::GameObject*> bodies;
        for (int i = 0; i < 6; ++i) {
            const float f = static_cast<float>(i);
            engine::GameObject& box =
                body("Box" + std::to_string(i), {0.3f * f, 1.0f + 1.1f * f, 0.2f * f});
            box.setLocalRotation(engine::angleAxis(17.0f * f, {1.0f, 0.3f * f, 0.5f}));
            bodies.push_back(&box);
        }
        engine::GameObject& sled = body("Sled", {-4.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 1.0f});
        engine::GameObject& arm = scene.createObject("Arm", &sled);
        arm.addComponent<engine::SphereCollider>().setRadius(0.3f);
        rigidBody(sled).setVelocity({0.0f, 0.0f, 3.0f});
        bodies.push_back(&sled);
        staticBox("Gate", {-4.0f, 1.0f, 1.5f}, {3.0f, 2.0f, 0.5f}, true);

        Recorder& onGround = ground.addComponent<Recorder>();
        Recorder& onSled = sled.addComponent<Recorder>();
        Trajectory out;
        for (int s = 0; s < stepCount; ++s) {
            arm.setLocalPosition({0.0f, 0.6f * std::sin(0.2f * static_cast<float>(s)), 0.8f});
            steps(1);
            for (const engine::GameObject* b : bodies) {
                const Vec3 p = b->position();
                const engine::Quat q = b->rotation();
                out.poses.insert(out.poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
            }
        }
        out.events = onGround.events;
        out.events.insert(out.events.end(), onSled.events.begin(), onSled.events.end());
        return out;
    }
};

TEST(DeterminismTests, SameDropGivesBitIdenticalTrajectories) {
    constexpr int kSteps = 300;
    const Trajectory first = DropScene().run(kSteps);
    // Shift the heap so that nothing can depend on where things were allocated.
    std::vector<std::unique_ptr<char[]>> padding;
    for (int i = 0; i < 64; ++i) {
        padding.push_back(std::make_unique<char[]>(static_cast<std::size_t>(i) * 97 + 13));
    }
    const Trajectory second = DropScene().run(kSteps);

    ASSERT_EQ(first.poses.size(), second.poses.size());
    EXPECT_EQ(
        std::memcmp(first.poses.data(), second.poses.data(), first.poses.size() * sizeof(float)),
        0);
    EXPECT_EQ(first.events, second.events);
    EXPECT_GT(std::count(first.events.begin(), first.events.end(), "trigger-enter:Gate"), 0);
}

}  // namespace
}  // namespace physics_test
