/*
 * Casts rays through a small scene and checks what the nearest hit reports, which colliders are
 * filtered out, and whether later changes to the scene are seen. The fixture puts two boxes on the
 * ray's path, each on its own layer, so many tests can make one change and compare the name of the
 * object hit. A parameterised suite repeats this on a world that has already stepped: it casts
 * before the change, right after it, and again after one more step.
 */
#include "engine/physics/Layers.h"
#include "tests/engine/physics/PhysicsTestContext.h"

namespace physics_test {
namespace {

constexpr Vec3 kAlongZ{0.0f, 0.0f, 1.0f};

// A ray along z at height 2 meets "Near" (z 4..5), then "Far" (z 9..10); the ground lies
// below it.
class RaycastTests : public PhysicsTest {
  protected:
    RaycastTests()
        : nearBox(staticBox("Near", {0.0f, 2.0f, 4.5f}, Vec3(1.0f))),
          farBox(staticBox("Far", {0.0f, 2.0f, 9.5f}, Vec3(1.0f))) {
        // The fixture is built anew for each test; adding a name that already exists returns its
        // old index, so the layers stay the same throughout.
        nearBox.setLayer(engine::Layers::add("RaycastTestsNear"));
        farBox.setLayer(engine::Layers::add("RaycastTestsFar"));
    }

    std::optional<engine::RaycastHit> cast(std::uint32_t mask = engine::Layers::kAllLayers,
                                           bool triggers = false, float distance = 100.0f) {
        // The direction is three units long while the tests expect distances in world units, so a
        // raycast that scaled its result by the direction's length would fail them.
        return physics().raycast({0.0f, 2.0f, 0.0f}, kAlongZ * 3.0f, distance, mask, triggers);
    }

    // Turns a miss into the word "nothing", so hits and misses can be compared in the same way; no
    // object in the scene may carry that name.
    static std::string nameOf(const std::optional<engine::RaycastHit>& hit) {
        return hit ? hit->gameObject->name : "nothing";
    }

    engine::GameObject& nearBox;
    engine::GameObject& farBox;
};

TEST_F(RaycastTests, NearestHitHasPointNormalAndDistance) {
    const auto hit = cast();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &nearBox);
    EXPECT_EQ(hit->collider, nearBox.getComponent<engine::Collider>());
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
}

TEST_F(RaycastTests, SeesOnlyTheLayersInItsMask) {
    const std::uint32_t nearBit = engine::Layers::mask("RaycastTestsNear");
    const std::uint32_t farBit = engine::Layers::mask("RaycastTestsFar");
    EXPECT_EQ(nameOf(cast(nearBit | farBit)), "Near");
    EXPECT_EQ(nameOf(cast(farBit)), "Far");
    EXPECT_EQ(nameOf(cast(nearBit)), "Near");
    // The ground's layer stays in this mask, but its top is at y = 0 and the ray runs at y = 2.
    EXPECT_EQ(nameOf(cast(engine::Layers::kAllLayers & ~(nearBit | farBit))), "nothing");
    // A reach of 3.9 ends 0.1 short of the front face of "Near" at z = 4.
    EXPECT_EQ(nameOf(cast(engine::Layers::kAllLayers, false, 3.9f)), "nothing");
}

TEST_F(RaycastTests, SeesTriggersOnlyWhenAsked) {
    // The trigger spans z 1.5..2.5, in front of "Near", so it wins as soon as triggers count.
    staticBox("Mist", {0.0f, 2.0f, 2.0f}, Vec3(1.0f), true);
    EXPECT_EQ(nameOf(cast()), "Near");
    EXPECT_EQ(nameOf(cast(engine::Layers::kAllLayers, true)), "Mist");
}

TEST_F(RaycastTests, JudgesEachChildOfABodyByItsOwnLayer) {
    engine::GameObject& root = scene.createObject("Hurdle");
    root.setLocalPosition({0.0f, 2.0f, 2.0f});
    root.addComponent<engine::RigidBody>().setKinematic(true);
    engine::GameObject& bar = scene.createObject("Bar", &root);
    bar.addComponent<engine::BoxCollider>().setSize(Vec3(0.5f));
    engine::GameObject& sensor = scene.createObject("Sensor", &root);
    sensor.setLocalPosition({0.0f, 0.0f, 1.0f});
    sensor.setLayer(engine::Layers::add("RaycastTestsSensor"));
    sensor.addComponent<engine::BoxCollider>().setSize(Vec3(0.5f));

    EXPECT_EQ(nameOf(cast()), "Bar");
    // "Bar" (z 1.75..2.25) is in front but on another layer, so the ray must pass it and reach its
    // sibling on the same body.
    const auto hit = cast(engine::Layers::mask("RaycastTestsSensor"));
    EXPECT_EQ(nameOf(hit), "Sensor");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, root.getComponent<engine::RigidBody>());
    // The root's z of 2 plus the sensor's offset of 1, less half its size of 0.5, gives 2.75.
    EXPECT_NEAR(hit->distance, 2.75f, 1e-3f);
}

TEST_F(RaycastTests, FollowsObjectsMovedSinceTheLastStep) {
    // No step runs in this test, so the raycast itself has to pick up the moves. At x = 5 the box
    // spans 4.5..5.5 and leaves the ray's path.
    moveAxis(nearBox, 0, 5.0f);
    EXPECT_EQ(nameOf(cast()), "Far");
    moveAxis(nearBox, 0, 0.0f);
    moveAxis(nearBox, 2, 7.5f);
    const auto hit = cast();
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 7.0f, 1e-3f);
}

TEST_F(RaycastTests, FollowsACollidersCentreAndABodysMovingChild) {
    // The object stays at z = 4.5; only the collider's centre shifts, which puts the front face at
    // 4.5 + 2 - 0.5 = 6.
    nearBox.getComponent<engine::BoxCollider>()->setCenter({0.0f, 0.0f, 2.0f});
    auto hit = cast();
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 6.0f, 1e-3f);

    engine::GameObject& root = scene.createObject("Gate");
    root.setLocalPosition({0.0f, 2.0f, 2.0f});
    root.addComponent<engine::RigidBody>().setKinematic(true);
    engine::GameObject& arm = scene.createObject("Arm", &root);
    // At x = 3 the arm is clear of the ray. Moved to z = 0.5 under a root at z = 2, its face is at
    // 2.5 - 0.25 = 2.25.
    arm.setLocalPosition({3.0f, 0.0f, 0.0f});
    arm.addComponent<engine::BoxCollider>().setSize(Vec3(0.5f));
    EXPECT_EQ(nameOf(cast()), "Near");
    arm.setLocalPosition({0.0f, 0.0f, 0.5f});
    hit = cast();
    EXPECT_EQ(nameOf(hit), "Arm");
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.25f, 1e-3f);
}

TEST_F(RaycastTests, IgnoresInactiveAndDisabledColliders) {
    nearBox.setActive(false);
    EXPECT_EQ(nameOf(cast()), "Far");
    farBox.getComponent<engine::Collider>()->setEnabled(false);
    EXPECT_EQ(nameOf(cast()), "nothing");
    nearBox.setActive(true);
    EXPECT_EQ(nameOf(cast()), "Near");
}

// The world looks only at what changed since it last looked: each change below, made once
// the world has settled and with nothing else moving, must still reach it.
struct LateChange {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // that GoogleTest accepts there.
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture; they get the box and
    // its parent instead.
    void (*change)(engine::GameObject& nearBox, engine::GameObject& holder);
    /// The one layer the ray sees, or null for all.
    const char* rayLayer;
    // Name expected from nameOf after the change, "nothing" for a miss.
    const char* seen;
};

class LateChangeTests : public RaycastTests, public ::testing::WithParamInterface<LateChange> {};

TEST_P(LateChangeTests, ASettledWorldTakesUpTheChange) {
    const std::uint32_t mask = GetParam().rayLayer != nullptr
                                   ? engine::Layers::mask(GetParam().rayLayer)
                                   : engine::Layers::kAllLayers;
    engine::GameObject& holder = scene.createObject("Holder");
    nearBox.setParent(&holder);
    steps(3);
    // Confirms the starting point: without it, a case that expects "Far" could pass although
    // "Near" was never hit.
    ASSERT_EQ(nameOf(cast(mask)), "Near");
    GetParam().change(nearBox, holder);
    EXPECT_EQ(nameOf(cast(mask)), GetParam().seen);
    // The first cast after the change shows that a query takes it up; the one after this step
    // shows that stepping keeps it.
    steps(1);
    EXPECT_EQ(nameOf(cast(mask)), GetParam().seen);
}

engine::BoxCollider& boxOf(engine::GameObject& object) {
    return *object.getComponent<engine::BoxCollider>();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LateChangeTests,
    ::testing::Values(LateChange{"Layer",
                                 [](engine::GameObject& box, engine::GameObject&) {
                                     // The ray sees only the box's old layer. "Far" isn't on that
                                     // layer either, hence "nothing".
                                     box.setLayer(engine::Layers::add("RaycastTestsFar"));
                                 },
                                 "RaycastTestsNear", "nothing"},
                      LateChange{"ParentMoved",
                                 [](engine::GameObject&, engine::GameObject& holder) {
                                     holder.setLocalPosition({0.0f, 10.0f, 0.0f});
                                 },
                                 nullptr, "Far"},
                      LateChange{"ParentInactive",
                                 [](engine::GameObject&, engine::GameObject& holder) {
                                     holder.setActive(false);
                                 },
                                 nullptr, "Far"},
                      LateChange{"Disabled",
                                 [](engine::GameObject& box, engine::GameObject&) {
                                     boxOf(box).setEnabled(false);
                                 },
                                 nullptr, "Far"},
                      LateChange{"Trigger",
                                 [](engine::GameObject& box, engine::GameObject&) {
                                     // The test casts with triggers off, so a box turned into a
                                     // trigger drops out and the ray goes on to "Far".
                                     boxOf(box).setTrigger(true);
                                 },
                                 nullptr, "Far"},
                      LateChange{"Centre",
                                 [](engine::GameObject& box, engine::GameObject&) {
                                     boxOf(box).setCenter({0.0f, 10.0f, 0.0f});
                                 },
                                 nullptr, "Far"}),
    [](const ::testing::TestParamInfo<LateChange>& info) { return info.param.name; });

TEST_F(RaycastTests, ZeroDirectionHitsNothing) {
    // A ray without direction or without length is a miss, even though the remaining arguments
    // would allow hits.
    EXPECT_FALSE(physics().raycast({0.0f, 2.0f, 0.0f}, Vec3(0.0f)));
    EXPECT_FALSE(physics().raycast({0.0f, 2.0f, 0.0f}, kAlongZ, 0.0f));
}

TEST_F(RaycastTests, DownwardRayFindsTheGround) {
    // At x = 3 the ray passes beside both boxes, which reach only to x = 0.5.
    const auto hit = physics().raycast({3.0f, 5.0f, 0.0f}, -engine::kUp);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->tag, "Ground");
    EXPECT_NEAR(hit->distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace physics_test
