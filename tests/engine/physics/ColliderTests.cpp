/*
 * Checks how a collider gets its size, place and owner from the object it sits on. The first test
 * hands scales straight to colliders that have no object; the others build objects in the
 * fixture's world and look at a raycast, the attached body or the resting height after some steps.
 * The ground's top is at height 0, so a resting height tells which collider carries the body.
 */
#include "tests/engine/physics/PhysicsTestContext.h"

namespace physics_test {
namespace {

using engine::ScaledShape;

// Points at colliders that live in the test function, so the table must not outlive them.
struct ScaleCase {
    const char* name;
    const engine::Collider* collider;
    Vec3 scale;
    ScaledShape expected;
};

// Leaves the kind at its default, unlike the other two helpers.
ScaledShape box(const Vec3& half) {
    ScaledShape s;
    s.halfExtents = half;
    return s;
}

ScaledShape sphere(float radius) {
    ScaledShape s;
    s.kind = ScaledShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

// halfHeight is half the straight part between the caps, so the full length is twice halfHeight
// plus twice radius.
ScaledShape capsule(float radius, float halfHeight, int axis) {
    ScaledShape s;
    s.kind = ScaledShape::Kind::Capsule;
    s.radius = radius;
    s.halfHeight = halfHeight;
    s.axis = axis;
    return s;
}

TEST(ColliderTests, ShapesTakeTheLossyScale) {
    engine::BoxCollider brick;
    brick.setSize({1.0f, 2.0f, 3.0f});
    engine::SphereCollider ball;
    ball.setRadius(0.5f);
    engine::CapsuleCollider upright;
    upright.setRadius(0.5f);
    upright.setHeight(2.0f);
    engine::CapsuleCollider sideways;
    sideways.setRadius(0.25f);
    sideways.setHeight(3.0f);
    sideways.setDirection(engine::CapsuleCollider::Direction::X);

    // The box takes half its size times the scale without sign: 0.5, 1, 1.5 by 2, 1, 0.5 gives 1,
    // 1, 0.75. A capsule scales its radius by the larger cross axis and its height by its own
    // axis: 3 times 2 is 6, and half of that less the radius 0.25 leaves 2.75. When the upright
    // one doubles in width its radius is 1, half its height of 2, so no straight part is left.
    const ScaleCase cases[] = {
        {"box per axis, sign ignored", &brick, {2.0f, -1.0f, 0.5f}, box({1.0f, 1.0f, 0.75f})},
        {"sphere takes the largest axis", &ball, {1.0f, 3.0f, -2.0f}, sphere(1.5f)},
        {"capsule never shorter than its caps",
         &upright,
         {2.0f, 1.0f, 1.0f},
         capsule(1.0f, 0.0f, 1)},
        {"capsule height along its axis", &upright, {1.0f, 2.0f, 1.0f}, capsule(0.5f, 1.5f, 1)},
        {"capsule along x", &sideways, {2.0f, 1.0f, 1.0f}, capsule(0.25f, 2.75f, 0)},
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(c.collider->scaledShape(c.scale), c.expected) << c.name;
    }
}

using ColliderWorldTests = PhysicsTest;

TEST_F(ColliderWorldTests, CollidersUseTheirObjectsScaleCentreAndRotation) {
    engine::GameObject& parent = scene.createObject("Parent");
    parent.setLocalScale(Vec3(2.0f));
    parent.setLocalPosition({0.0f, 2.0f, 10.0f});
    engine::GameObject& child = scene.createObject("Child", &parent);
    child.setLocalRotation(engine::angleAxis(90.0f, engine::kUp));
    auto& box = child.addComponent<engine::BoxCollider>();
    box.setSize({4.0f, 1.0f, 1.0f});    // along the world z once turned
    box.setCenter({1.0f, 0.0f, 0.0f});  // 2 world units toward -z once turned and scaled

    const auto hit = physics().raycast({0.0f, 2.0f, 0.0f}, engine::kForward);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &child);
    // The object is at z 10, the centre offset brings the box 2 nearer and half its scaled length
    // of 8 another 4, so the near face is at z 4.
    EXPECT_NEAR(hit->distance, 10.0f - 2.0f - 4.0f, 1e-3f);
}

TEST_F(ColliderWorldTests, NearestBodyUpTheHierarchyOwnsTheCollider) {
    engine::GameObject& root = scene.createObject("Root");
    auto& rootBody = root.addComponent<engine::RigidBody>();
    engine::GameObject& limb = scene.createObject("Limb", &root);
    auto& limbCollider = limb.addComponent<engine::SphereCollider>();
    engine::GameObject& tool = scene.createObject("Tool", &limb);
    auto& toolBody = tool.addComponent<engine::RigidBody>();
    auto& toolCollider = tool.addComponent<engine::SphereCollider>();

    // The search begins at the collider's own object, so the tool's body comes before the root's.
    EXPECT_EQ(limbCollider.attachedRigidbody(), &rootBody);
    EXPECT_EQ(toolCollider.attachedRigidbody(), &toolBody);
    EXPECT_EQ(ground.getComponent<engine::Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(ColliderWorldTests, ColliderChangesHandsWithItsObjectsHierarchy) {
    engine::GameObject& cart = body("Cart", {0.0f, 5.0f, 0.0f});
    engine::RigidBody& cartBody = rigidBody(cart);
    cartBody.setUseGravity(false);
    engine::GameObject& crate = staticBox("Crate", {0.0f, 4.0f, 0.0f}, Vec3(0.5f));
    steps(2);
    EXPECT_EQ(crate.position().y, 4.0f);

    // The crate becomes part of the cart's body, 1 below its centre. It lands first, with its
    // centre at 0.25, half its size, and so holds the cart at 1.25.
    crate.setParent(&cart);
    cartBody.setUseGravity(true);
    steps(100);
    EXPECT_NEAR(crate.position().y, 0.25f, 0.03f) << "the crate rides the cart, then carries it";
    EXPECT_NEAR(cart.position().y, 1.25f, 0.03f);

    // Without the crate the cart comes down onto its own box, to 0.5. The crate has no body any
    // more and must stay exactly where it is put.
    crate.setParent(nullptr);
    crate.setPosition({5.0f, 3.0f, 0.0f});
    steps(60);
    EXPECT_EQ(crate.position(), Vec3(5.0f, 3.0f, 0.0f)) << "static again";
    EXPECT_NEAR(cart.position().y, 0.5f, 0.03f);
}

TEST_F(ColliderWorldTests, ResizedColliderTakesEffectAtTheNextStep) {
    engine::GameObject& box = body("Box", {0.0f, 0.5f, 0.0f});
    steps(20);
    // Doubling the size puts the bottom 0.5 into the ground, and the box has to be pushed out
    // until its centre is at 1.
    box.getComponent<engine::BoxCollider>()->setSize(Vec3(2.0f));
    steps(60);
    EXPECT_NEAR(box.position().y, 1.0f, 0.03f);
}

}  // namespace
}  // namespace physics_test
