/*
 * Runs one or two bodies for some fixed steps and compares their velocity, position and rotation
 * with values worked out from the step length. Forces are queued and show up in the velocity only
 * after the next physics step, while a velocity that is set reads back at once, so the order of
 * calls and steps matters in these tests. Gravity is switched off where it would blur the expected
 * number. Parameterised suites cover force modes and drag; the other tests cover freezing,
 * teleporting, kinematic motion, deactivation and rejected input.
 */
#include <cmath>

#include "engine/log/Log.h"
#include "tests/engine/physics/PhysicsTestContext.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using RigidBodyTests = PhysicsTest;

constexpr float kStep = engine::Time::kFixedDeltaTime;

// Adds one force in the fixed update of step `pushAt` and notes the velocity each fixed
// update sees (that is, after the previous physics step).
struct Pusher : engine::Component {
    // Must be set before the first step, because fixedUpdate dereferences it without a check.
    engine::RigidBody* body = nullptr;
    Vec3 force{0.0f};
    ForceMode mode = ForceMode::Force;
    int pushAt = 2;
    int step = 0;
    std::vector<Vec3> seen;
    // Starts at -1 so that a push that never ran can't pass for the expected zero velocity.
    Vec3 seenRightAfterPush{-1.0f};

    void fixedUpdate() override {
        // Noted before the push, so the entry at index `pushAt` still shows the old velocity and
        // the next one is the first to show the change.
        seen.push_back(body->velocity());
        // The counter is compared before it goes up, so a `pushAt` of 2 means the third fixed
        // update.
        if (step++ == pushAt) {
            body->addForce(force, mode);
            seenRightAfterPush = body->velocity();
        }
    }
};

struct ForceCase {
    ForceMode mode;
    float expectedChange;  // of the velocity along x, for 10 along x on a 2-unit mass
};

class ForceModeTests : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTests, ForceActsInTheNextPhysicsStepOnly) {
    engine::GameObject& ball = body("Ball", {0.0f, 10.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(ball);
    rb.setUseGravity(false);
    rb.setMass(2.0f);
    auto& pusher = ball.addComponent<Pusher>();
    pusher.body = &rb;
    pusher.force = {10.0f, 0.0f, 0.0f};
    pusher.mode = GetParam().mode;

    steps(6);
    ASSERT_EQ(pusher.seen.size(), 6u);
    EXPECT_EQ(pusher.seenRightAfterPush, Vec3(0.0f));
    for (int i = 0; i <= pusher.pushAt; ++i) {
        EXPECT_EQ(pusher.seen[i], Vec3(0.0f)) << "step " << i;
    }
    // The value has to stay the same in steps 3 to 5: a force that was kept after its step would
    // make it grow.
    for (int i = pusher.pushAt + 1; i < 6; ++i) {
        EXPECT_NEAR(pusher.seen[i].x, GetParam().expectedChange, 1e-5f) << "step " << i;
        EXPECT_EQ(pusher.seen[i].y, 0.0f);
    }
}

// Force and Impulse are divided by the mass of 2; Force and Acceleration are multiplied by the
// step length. The four modes cover each combination.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTests,
                         ::testing::Values(ForceCase{ForceMode::Force, 10.0f / 2.0f * kStep},
                                           ForceCase{ForceMode::Acceleration, 10.0f * kStep},
                                           ForceCase{ForceMode::Impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 10.0f}));

TEST_F(RigidBodyTests, ForcesOfOneStepAddUpWithGravity) {
    engine::GameObject& ball = body("Ball", {0.0f, 10.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(ball);
    rb.addForce({0.0f, 0.0f, 3.0f}, ForceMode::VelocityChange);
    rb.addForce({0.0f, 0.0f, 200.0f});
    rb.addForce({0.0f, 0.0f, 1.0f}, ForceMode::Impulse);
    steps(1);
    // No mass appears in this sum, so it relies on a default mass of 1. The second force uses the
    // default mode and so counts only for one step's length.
    EXPECT_NEAR(rb.velocity().z, 3.0f + 200.0f * kStep + 1.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, engine::PhysicsWorld::kDefaultGravity.y * kStep, 1e-6f);
}

TEST_F(RigidBodyTests, SetVelocityTakesEffectAtOnce) {
    engine::GameObject& ball = body("Ball", {0.0f, 10.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(ball);
    rb.setUseGravity(false);
    rb.setVelocity({2.0f, 0.0f, -1.0f});
    EXPECT_EQ(rb.velocity(), Vec3(2.0f, 0.0f, -1.0f));
    steps(1);
    EXPECT_NEAR(ball.position().x, 2.0f * kStep, 1e-6f);
    EXPECT_NEAR(ball.position().z, -1.0f * kStep, 1e-6f);
}

struct DragCase {
    float drag;
    float factor;  // per step: max(0, 1 - drag * dt)
};

class DragTests : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTests, DragScalesVelocityEachStep) {
    engine::GameObject& ball = body("Ball", {0.0f, 10.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(ball);
    rb.setUseGravity(false);
    rb.setDrag(GetParam().drag);
    rb.setAngularDrag(GetParam().drag);
    rb.setVelocity({4.0f, 0.0f, 0.0f});
    rb.setAngularVelocity({0.0f, 90.0f, 0.0f});
    steps(2);
    const float factor = GetParam().factor;
    // With a drag of 5 the two steps give 4 * 0.95 * 0.95 = 3.61, and the turn rate goes from 90
    // to 81.225.
    EXPECT_NEAR(rb.velocity().x, 4.0f * factor * factor, 1e-5f);
    EXPECT_NEAR(rb.angularVelocity().y, 90.0f * factor * factor, 1e-3f);
}

// The factors are fixed numbers that fit a step of 0.01 only: 1 - 5 * 0.01 = 0.95. A drag of 100
// comes to exactly 0, and 250 would give -1.5, which the clamp turns into 0 so the body doesn't
// reverse.
INSTANTIATE_TEST_SUITE_P(Drags, DragTests,
                         ::testing::Values(DragCase{0.0f, 1.0f}, DragCase{5.0f, 0.95f},
                                           DragCase{100.0f, 0.0f}, DragCase{250.0f, 0.0f}));

TEST_F(RigidBodyTests, FrozenRotationHoldsThroughAnEdgeLanding) {
    const engine::Quat tilted = engine::angleAxis(30.0f, {1.0f, 0.0f, 1.0f});
    engine::GameObject& frozen = body("Frozen", {-3.0f, 2.0f, 0.0f});
    frozen.setLocalRotation(tilted);
    rigidBody(frozen).setFreezeRotation(true, true, true);
    engine::GameObject& free = body("Free", {3.0f, 2.0f, 0.0f});
    free.setLocalRotation(tilted);

    steps(150);
    // An exact comparison: even a small rounding drift in the frozen rotation fails the test.
    EXPECT_EQ(frozen.rotation(), tilted);
    EXPECT_EQ(rigidBody(frozen).angularVelocity(), Vec3(0.0f));
    // The free box shows that the landing does turn an unfrozen one. The absolute value is needed
    // because q and -q are the same rotation.
    EXPECT_LT(std::abs(glm::dot(free.rotation(), tilted)), 0.999f) << "the free box turns";
}

TEST_F(RigidBodyTests, FreezingMidFlightStopsTheTurnFromTheNextStep) {
    engine::GameObject& top = body("Top", {0.0f, 10.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(top);
    rb.setUseGravity(false);
    rb.setAngularVelocity({30.0f, 200.0f, 0.0f});
    steps(5);
    rb.setFreezeRotation(false, true, false);
    // The freeze takes hold in a step, so the velocity is read after one.
    steps(1);
    EXPECT_EQ(rb.angularVelocity().y, 0.0f);
    EXPECT_GT(rb.angularVelocity().x, 0.0f);
    // Taken once y is frozen, so the difference from `turning` comes from the spin that is left.
    const engine::Quat before = top.rotation();
    steps(1);
    const engine::Quat turning = top.rotation();
    EXPECT_NE(turning, before) << "still turning about x";

    rb.setFreezeRotation(true, true, true);
    steps(10);
    EXPECT_EQ(top.rotation(), turning);
    EXPECT_EQ(rb.angularVelocity(), Vec3(0.0f));
}

TEST_F(RigidBodyTests, TorqueTurnsOnlyAboutUnfrozenAxes) {
    engine::GameObject& plank = body("Plank", {0.0f, 10.0f, 0.0f}, {3.0f, 0.2f, 1.0f});
    // Tilted and with unequal sides, the plank would answer a torque about one world axis with
    // some spin about the others, which the frozen axes must hold back.
    plank.setLocalRotation(engine::angleAxis(40.0f, {1.0f, 0.5f, 0.2f}));
    engine::RigidBody& rb = rigidBody(plank);
    rb.setUseGravity(false);
    rb.setFreezeRotation(true, false, true);
    steps(1);
    rb.addTorque({0.3f, 2.0f, -0.4f});
    steps(3);
    EXPECT_EQ(rb.angularVelocity().x, 0.0f);
    EXPECT_EQ(rb.angularVelocity().z, 0.0f);
    EXPECT_GT(rb.angularVelocity().y, 0.0f);
}

TEST_F(RigidBodyTests, FrozenPositionAxisStaysPut) {
    engine::GameObject& ball = body("Ball", {0.0f, 10.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(ball);
    rb.setFreezePosition(true, false, false);
    // The velocity is set along the frozen axis too; x must still be exactly 0 while z and the
    // fall in y go on.
    rb.setVelocity({5.0f, 0.0f, 1.0f});
    steps(10);
    EXPECT_EQ(ball.position().x, 0.0f);
    EXPECT_GT(ball.position().z, 0.0f);
    EXPECT_LT(ball.position().y, 10.0f);
}

TEST_F(RigidBodyTests, MovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
    engine::GameObject& ball = body("Ball", {0.0f, 10.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(ball);
    rb.setUseGravity(false);
    rb.setVelocity({0.0f, 0.0f, 1.0f});
    steps(3);
    rb.setPosition({5.0f, 6.0f, 7.0f});
    steps(1);
    // One step at speed 1 from the new place gives 7 + kStep. The jump itself must not count as
    // motion, or the velocity below would change.
    EXPECT_NEAR(ball.position().z, 7.0f + kStep, 1e-5f);
    EXPECT_EQ(ball.position().x, 5.0f);
    EXPECT_EQ(rb.velocity(), Vec3(0.0f, 0.0f, 1.0f));
}

TEST_F(RigidBodyTests, KinematicBodyFollowsItsObjectAndTakesItsVelocityFromTheMotion) {
    engine::GameObject& slider = body("Slider", {0.0f, 3.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(slider);
    rb.setKinematic(true);
    rb.addForce({100.0f, 0.0f, 0.0f});
    steps(5);
    EXPECT_EQ(slider.position(), Vec3(0.0f, 3.0f, 0.0f)) << "neither gravity nor forces move it";

    // The object is moved by 0.1 before each step, so the derived velocity is 0.1 / kStep.
    for (int i = 1; i <= 3; ++i) {
        moveAxis(slider, 0, 0.1f * static_cast<float>(i));
        steps(1);
    }
    EXPECT_NEAR(rb.velocity().x, 0.1f / kStep, 1e-3f);
    EXPECT_EQ(slider.position().x, 0.3f);
}

TEST_F(RigidBodyTests, InactiveBodyStandsStillAndRejoinsWhenReactivated) {
    engine::GameObject& ball = body("Ball", {0.0f, 10.0f, 0.0f});
    steps(5);
    const float heldAt = ball.position().y;
    ball.setActive(false);
    steps(20);
    // Compared exactly: 20 steps without the body may not move it at all.
    EXPECT_EQ(ball.position().y, heldAt);
    ball.setActive(true);
    steps(5);
    EXPECT_LT(ball.position().y, heldAt);
}

TEST_F(RigidBodyTests, ASettingChangedWhileTheBodyHangsStillTakesEffect) {
    // Nothing moves before the change, so only the setting itself can tell the world.
    engine::GameObject& ball = body("Ball", {0.0f, 10.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(ball);
    rb.setUseGravity(false);
    steps(5);
    ASSERT_EQ(ball.position().y, 10.0f);
    rb.setUseGravity(true);
    steps(2);
    EXPECT_LT(ball.position().y, 10.0f);
    EXPECT_LT(rb.velocity().y, 0.0f);
}

TEST_F(RigidBodyTests, InvalidValuesAreLoggedAndIgnored) {
    engine::Log::setEcho(false);
    engine::GameObject& ball = body("Ball", {0.0f, 10.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(ball);
    // The log may already hold such lines, so only the difference counts.
    const int before = engine::Log::count("ignored");
    rb.setMass(0.0f);
    rb.setDrag(-1.0f);
    rb.setAngularDrag(NAN);
    rb.addForce({NAN, 0.0f, 0.0f});
    rb.setVelocity({0.0f, INFINITY, 0.0f});
    engine::Log::setEcho(true);
    // One line for each of the five rejected calls above.
    EXPECT_EQ(engine::Log::count("ignored") - before, 5);
    EXPECT_EQ(rb.mass(), engine::RigidBody::kDefaultMass);
    EXPECT_EQ(rb.drag(), 0.0f);
    EXPECT_EQ(rb.angularDrag(), engine::RigidBody::kDefaultAngularDrag);
    // A NaN force that had been queued would only show after a step, in the position or velocity.
    steps(1);
    EXPECT_TRUE(std::isfinite(ball.position().x));
    EXPECT_EQ(rb.velocity().x, 0.0f);
}

}  // namespace
}  // namespace physics_test
