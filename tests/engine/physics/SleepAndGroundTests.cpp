#include <cmath>

#include "tests/engine/physics/PhysicsTestContext.h"

namespace physics_test {
namespace {

using SleepTests = PhysicsTest;
using GroundContactTests = PhysicsTest;

TEST_F(SleepTests, AResterThatMaySleepSleepsAndWakesWhenPushedOrMoved) {
    engine::GameObject& prop = body("Prop", {0.0f, 0.5f, 0.0f});
    rigidBody(prop).setCanSleep(true);
    engine::GameObject& runner = body("Runner", {5.0f, 0.5f, 0.0f});
    steps(400);
    EXPECT_TRUE(rigidBody(prop).isSleeping());
    EXPECT_FALSE(rigidBody(runner).isSleeping()) << "a body that may not sleep never does";
    EXPECT_NEAR(prop.position().y, 0.5f, 0.01f) << "asleep, it no longer falls";

    rigidBody(prop).addForce({3.0f, 0.0f, 0.0f}, engine::ForceMode::Impulse);
    steps(1);
    EXPECT_FALSE(rigidBody(prop).isSleeping());
    EXPECT_GT(prop.position().x, 0.0f);

    steps(600);
    ASSERT_TRUE(rigidBody(prop).isSleeping()) << "it comes to rest and sleeps again";
    moveAxis(prop, 1, 3.0f);
    steps(20);
    EXPECT_FALSE(rigidBody(prop).isSleeping()) << "moved by code, it falls again";
    EXPECT_LT(prop.position().y, 3.0f);
}

TEST_F(SleepTests, APropPutToSleepStandsAsPlacedUntilItIsHit) {
    engine::GameObject& prop = body("Prop", {0.0f, 0.5f, 0.0f});
    rigidBody(prop).setCanSleep(true);
    rigidBody(prop).sleep();
    steps(1);
    EXPECT_TRUE(rigidBody(prop).isSleeping());
    engine::GameObject& ball = body("Ball", {-3.0f, 0.5f, 0.0f});
    rigidBody(ball).setVelocity({20.0f, 0.0f, 0.0f});
    steps(30);
    EXPECT_FALSE(rigidBody(prop).isSleeping()) << "a moving body that hits it wakes it";
    EXPECT_GT(prop.position().x, 0.1f);
}

// A body that never sleeps standing still beside a resting prop (a runner in its starting
// block) must not keep waking it: the prop sleeps on until something really moves it.
TEST_F(SleepTests, APropBesideABodyThatNeverSleepsStaysAsleep) {
    engine::GameObject& prop = body("Prop", {0.0f, 0.5f, 0.0f});
    rigidBody(prop).setCanSleep(true);
    engine::GameObject& runner = body("Runner", {1.02f, 0.5f, 0.0f});
    rigidBody(runner).setSelfDriven(true);
    rigidBody(runner).setFreezeRotation(true, true, true);
    steps(200);
    int awakeSteps = 0;
    for (int i = 0; i < 300; ++i) {
        steps(1);
        awakeSteps += rigidBody(prop).isSleeping() ? 0 : 1;
    }
    EXPECT_EQ(awakeSteps, 0);

    rigidBody(runner).setVelocity({-4.0f, 0.0f, 0.0f});
    steps(20);
    EXPECT_FALSE(rigidBody(prop).isSleeping()) << "once the runner moves into it, it is shoved";
    EXPECT_LT(prop.position().x, -0.1f);
}

// A body that cannot turn stands on the ground through the plane of the ground's top face;
// one that can turn meets it through the physics engine's own box contacts. Both come to
// rest on the ground and report the same contacts.
TEST_F(GroundContactTests, BoxesThatCannotTurnRestOnTheGroundAndReportTheirContacts) {
    for (const bool frozen : {true, false}) {
        PhysicsContext world;
        engine::GameObject& box = world.body("Box", {0.0f, 2.0f, 0.0f});
        if (frozen) {
            world.rigidBody(box).setFreezeRotation(true, true, true);
        }
        auto& recorder = box.addComponent<Recorder>();
        world.steps(200);
        EXPECT_NEAR(box.position().y, 0.5f, 0.02f) << (frozen ? "frozen" : "free");
        EXPECT_NEAR(world.rigidBody(box).velocity().y, 0.0f, 0.05f);
        EXPECT_EQ(recorder.count("enter:Ground"), 1) << (frozen ? "frozen" : "free");
        EXPECT_GT(recorder.count("stay:Ground"), 100);
        ASSERT_FALSE(recorder.collisions.empty());
        const engine::Collision& last = recorder.collisions.back();
        ASSERT_FALSE(last.contacts.empty());
        EXPECT_NEAR(last.contacts.front().normal.y, 1.0f, 1e-4f) << "from the ground to the box";

        moveAxis(box, 1, 3.0f);
        world.steps(2);
        EXPECT_EQ(recorder.count("exit:Ground"), 1) << (frozen ? "frozen" : "free");
    }
}

TEST(RayEntryTest, EntersABoxFromOutsideOnlyWithinReach) {
    const engine::OrientedBox box{
        {0.0f, 0.0f, 5.0f}, engine::angleAxis(90.0f, engine::kUp), {1.0f, 1.0f, 0.5f}};
    // Turned a quarter about y, the box is 1 unit deep along z: its near face is at z = 4.
    const auto entry = engine::rayEntry({0.0f, 0.0f, 0.0f}, engine::kForward, 10.0f, box);
    ASSERT_TRUE(entry.has_value());
    EXPECT_NEAR(*entry, 4.0f, 1e-5f);
    EXPECT_FALSE(engine::rayEntry({0.0f, 0.0f, 0.0f}, engine::kForward, 3.9f, box));
    EXPECT_FALSE(engine::rayEntry({0.0f, 0.0f, 5.0f}, engine::kForward, 10.0f, box))
        << "starting inside";
    EXPECT_FALSE(engine::rayEntry({0.0f, 2.0f, 0.0f}, engine::kForward, 10.0f, box))
        << "passing above";
    EXPECT_FALSE(engine::rayEntry({0.0f, 0.0f, 0.0f}, -engine::kForward, 10.0f, box))
        << "pointing away";
}

}  // namespace
}  // namespace physics_test
