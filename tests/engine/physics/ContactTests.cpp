#include "tests/engine/physics/PhysicsTestContext.h"

namespace physics_test {
namespace {

using ContactTests = PhysicsTest;

TEST_F(ContactTests, DroppedBoxBeginsStaysAndEndsWhenLifted) {
    engine::GameObject& box = body("Box", {0.0f, 1.0f, 0.0f});
    auto& onBox = box.addComponent<Recorder>();
    auto& onGround = ground.addComponent<Recorder>();

    steps(100);
    ASSERT_EQ(onBox.count("enter:Ground"), 1);
    EXPECT_EQ(onBox.events.front(), "enter:Ground");
    EXPECT_EQ(onBox.count("exit:Ground"), 0);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);

    onBox.clear();
    onGround.clear();
    steps(5);
    EXPECT_EQ(onBox.events, std::vector<std::string>(5, "stay:Ground"));
    EXPECT_EQ(onGround.events, std::vector<std::string>(5, "stay:Box"));
    const engine::Collision& seenByBox = onBox.collisions.back();
    EXPECT_EQ(seenByBox.gameObject->tag, "Ground");
    EXPECT_EQ(seenByBox.rigidbody, nullptr);
    EXPECT_EQ(seenByBox.thisCollider, box.getComponent<engine::BoxCollider>());
    ASSERT_FALSE(seenByBox.contacts.empty());
    for (const engine::ContactPoint& point : seenByBox.contacts) {
        EXPECT_NEAR(point.normal.y, 1.0f, 1e-4f) << "normals point from the ground to the box";
        EXPECT_NEAR(point.point.y, 0.0f, 0.02f);
        EXPECT_LE(point.separation, 0.01f);
    }
    EXPECT_NEAR(onGround.collisions.back().contacts.front().normal.y, -1.0f, 1e-4f);
    EXPECT_EQ(onGround.collisions.back().rigidbody, &rigidBody(box));

    onBox.clear();
    onGround.clear();
    box.setPosition({0.0f, 3.0f, 0.0f});
    steps(2);
    EXPECT_EQ(onBox.events, std::vector<std::string>{"exit:Ground"});
    EXPECT_EQ(onGround.events, std::vector<std::string>{"exit:Box"});
}

}  // namespace
}  // namespace physics_test
