/*
 * Checks the two ways to keep colliders apart: ignoring one pair, and switching off a pair of
 * layers. Bodies fall or rest while a Recorder notes their callbacks, so a test can tell both that
 * nothing held the body up and that nothing was reported. Filters are also changed during a
 * contact, undone, and applied to a single child of a body or to a trigger.
 */
#include <functional>

#include "engine/log/Log.h"
#include "engine/physics/Layers.h"
#include "tests/engine/physics/PhysicsTestContext.h"

namespace physics_test {
namespace {

using CollisionFilterTests = PhysicsTest;

struct Separation {
    const char* name;
    // Keeps the box and the ground apart, one way or another.
    std::function<void(engine::PhysicsWorld&, engine::GameObject& box, engine::GameObject& ground)>
        separate;
};

// Runs one test body over both ways, so they are held to the same result.
class SeparationTests : public PhysicsTest, public ::testing::WithParamInterface<Separation> {};

TEST_P(SeparationTests, SeparatedBoxFallsThroughTheGroundAndHearsNothing) {
    engine::GameObject& box = body("Box", {0.0f, 1.0f, 0.0f});
    auto& onBox = box.addComponent<Recorder>();
    // Applied before the first step, so there is no contact yet that would have to end.
    GetParam().separate(physics(), box, ground);
    steps(100);
    // With its centre below -1 the box, 1 high, is wholly under the surface and not just pressed
    // into it.
    EXPECT_LT(box.position().y, -1.0f);
    EXPECT_TRUE(onBox.events.empty());
}

// The last argument makes the struct's name the test's name, which GoogleTest wants to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, SeparationTests,
    ::testing::Values(
        Separation{
            "IgnoredPair",
            [](engine::PhysicsWorld& world, engine::GameObject& box, engine::GameObject& ground) {
                world.ignoreCollision(*box.getComponent<engine::Collider>(),
                                      *ground.getComponent<engine::Collider>());
            }},
        Separation{"LayerMatrix",
                   [](engine::PhysicsWorld& world, engine::GameObject& box, engine::GameObject&) {
                       // The ground stays on layer 0, so switching off the pair of the new layer
                       // and 0 parts the box from it.
                       box.setLayer(engine::Layers::add("FilterTestsGhost"));
                       world.setLayersCollide(box.layer(), 0, false);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionFilterTests, SeparatingTouchingCollidersEndsTheirContact) {
    engine::GameObject& box = body("Box", {0.0f, 0.5f, 0.0f});
    auto& onBox = box.addComponent<Recorder>();
    steps(20);
    ASSERT_GT(onBox.count("stay:Ground"), 0);
    // Cleared while the two still touch, so the list must then hold the exit alone, with no stay
    // before or after it.
    onBox.clear();

    box.setLayer(engine::Layers::add("FilterTestsLater"));
    physics().setLayersCollide(box.layer(), 0, false);
    // Asked with the layers swapped: a pair has no order.
    EXPECT_FALSE(physics().layersCollide(0, box.layer()));
    steps(60);
    EXPECT_EQ(onBox.events, std::vector<std::string>{"exit:Ground"});
    EXPECT_LT(box.position().y, 0.0f);
}

TEST_F(CollisionFilterTests, IgnoringCanBeUndone) {
    engine::GameObject& box = body("Box", {0.0f, 1.0f, 0.0f});
    auto& collider = *box.getComponent<engine::Collider>();
    auto& floor = *ground.getComponent<engine::Collider>();
    physics().ignoreCollision(collider, floor);
    // The pair is given the other way round than it was set, and the answer has to be the same.
    EXPECT_TRUE(physics().isIgnoringCollision(floor, collider));
    physics().ignoreCollision(collider, floor, false);
    EXPECT_FALSE(physics().isIgnoringCollision(floor, collider));
    steps(100);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);
}

TEST_F(CollisionFilterTests, IgnoredChildColliderPassesWhileItsBodyRestsOnTheOthers) {
    engine::GameObject& root = scene.createObject("Bench");
    root.setLocalPosition({0.0f, 2.0f, 0.0f});
    // The bench will stand on a leg that is off to one side, at x 1; free to turn, it would tip
    // over.
    root.addComponent<engine::RigidBody>().setFreezeRotation(true, true, true);
    engine::GameObject& low = scene.createObject("LowLeg", &root);
    low.setLocalPosition({-1.0f, -0.5f, 0.0f});
    auto& lowBox = low.addComponent<engine::BoxCollider>();
    lowBox.setSize(Vec3(0.5f));
    engine::GameObject& high = scene.createObject("HighLeg", &root);
    high.setLocalPosition({1.0f, 0.0f, 0.0f});
    high.addComponent<engine::BoxCollider>().setSize(Vec3(0.5f));
    auto& onLow = low.addComponent<Recorder>();
    auto& onHigh = high.addComponent<Recorder>();
    // The low leg hangs 0.5 below the high one and reaches the ground first. Being ignored it
    // sinks in, until the high leg stands at 0.25, half its size, with the low leg's centre at
    // -0.25.
    physics().ignoreCollision(lowBox, *ground.getComponent<engine::Collider>());

    steps(150);
    EXPECT_TRUE(onLow.events.empty());
    EXPECT_EQ(onHigh.count("enter:Ground"), 1);
    EXPECT_NEAR(high.position().y, 0.25f, 0.02f) << "the high leg stands on the ground";
}

TEST_F(CollisionFilterTests, IgnoredTriggerPairStaysQuiet) {
    engine::GameObject& zone = staticBox("Zone", {0.0f, 3.0f, 0.0f}, Vec3(2.0f), true);
    engine::GameObject& box = body("Box", {0.0f, 3.0f, 0.0f});
    rigidBody(box).setUseGravity(false);
    auto& onZone = zone.addComponent<Recorder>();
    // The box starts in the middle of the zone and floats there, so the overlap exists from the
    // first step and the silence is due to this call.
    physics().ignoreCollision(*zone.getComponent<engine::Collider>(),
                              *box.getComponent<engine::Collider>());
    steps(10);
    EXPECT_TRUE(onZone.events.empty());
}

TEST_F(CollisionFilterTests, BadLayersAreRefused) {
    engine::Log::setEcho(false);
    // The log is not cleared here, so errors are counted against those already in it.
    const int before = engine::Log::count("ERROR");
    physics().setLayersCollide(-1, 3, false);
    physics().setLayersCollide(2, engine::Layers::kCount, false);
    engine::Log::setEcho(true);
    EXPECT_EQ(engine::Log::count("ERROR") - before, 2);
    // Valid layers run from 0 to kCount - 1. The refused calls leave the matrix as it was, and a
    // question about a layer outside the range is answered with false.
    EXPECT_TRUE(physics().layersCollide(2, 3));
    EXPECT_FALSE(physics().layersCollide(2, engine::Layers::kCount));
}

}  // namespace
}  // namespace physics_test
