/*
 * Checks what collision and trigger callbacks report, and to whom, as bodies land, pass through,
 * lift off, vanish or are moved by hand. The tests hang Recorders on the objects of interest, step
 * the simulation and read the events by name and the stored collisions for details. A lasting
 * contact gives one enter, then a stay for each step, and one exit when the two part. Callbacks
 * reach both the object with the body and the child whose collider was touched, and name the child
 * on the other side.
 */
#include "tests/engine/physics/PhysicsTestContext.h"

namespace physics_test {
namespace {

using ContactTests = PhysicsTest;

TEST_F(ContactTests, DroppedBoxBeginsStaysAndEndsWhenLifted) {
    engine::GameObject& box = body("Box", {0.0f, 1.0f, 0.0f});
    auto& onBox = box.addComponent<Recorder>();
    auto& onGround = ground.addComponent<Recorder>();

    // The box falls 0.5 and settles well within these steps; one enter and no exit also rule out a
    // bounce that would end the contact and begin it again.
    steps(100);
    ASSERT_EQ(onBox.count("enter:Ground"), 1);
    EXPECT_EQ(onBox.events.front(), "enter:Ground");
    EXPECT_EQ(onBox.count("exit:Ground"), 0);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);

    onBox.clear();
    onGround.clear();
    steps(5);
    // One stay for each step on both sides: a box at rest must not fall silent.
    EXPECT_EQ(onBox.events, std::vector<std::string>(5, "stay:Ground"));
    EXPECT_EQ(onGround.events, std::vector<std::string>(5, "stay:Box"));
    // Refers into the recorder's list, so it is read before the list is cleared or further steps
    // add to it.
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
    // The same contact seen from the other side: the normal turns round to point at the receiver.
    EXPECT_NEAR(onGround.collisions.back().contacts.front().normal.y, -1.0f, 1e-4f);
    EXPECT_EQ(onGround.collisions.back().rigidbody, &rigidBody(box));

    onBox.clear();
    onGround.clear();
    // Moved by hand, not by the simulation: the next step has to notice the gap, and the one after
    // must not report it again.
    box.setPosition({0.0f, 3.0f, 0.0f});
    steps(2);
    EXPECT_EQ(onBox.events, std::vector<std::string>{"exit:Ground"});
    EXPECT_EQ(onGround.events, std::vector<std::string>{"exit:Box"});
}

TEST_F(ContactTests, ImpactReportsTheApproachVelocity) {
    engine::GameObject& box = body("Box", {0.0f, 0.6f, 0.0f});
    // The bottom of the box is 0.1 above the ground and drops 0.04 a step, so it lands within a
    // few steps.
    rigidBody(box).setVelocity({0.0f, -4.0f, 0.0f});
    auto& onBox = box.addComponent<Recorder>();
    steps(10);
    ASSERT_FALSE(onBox.collisions.empty());
    EXPECT_EQ(onBox.events.front(), "enter:Ground");
    // The other side's velocity less one's own: 0 minus -4 is 4. It has to be taken before the
    // contact stops the box, or it would be close to 0.
    EXPECT_GT(onBox.collisions.front().relativeVelocity.y, 3.9f) << "the ground comes up at it";
}

TEST_F(ContactTests, BodyCrossingATriggerEntersAndExitsOnce) {
    // The gate spans z 4.75 to 5.25. The runner reaches 0.5 to either side, so it overlaps the
    // gate from z 4.25 to 5.75, about 15 steps of 0.1.
    engine::GameObject& gate = staticBox("Gate", {0.0f, 1.0f, 5.0f}, {4.0f, 2.0f, 0.5f}, true);
    engine::GameObject& runner = body("Runner", {0.0f, 1.0f, 0.0f});
    engine::RigidBody& rb = rigidBody(runner);
    rb.setUseGravity(false);
    rb.setVelocity({0.0f, 0.0f, 10.0f});
    auto& onGate = gate.addComponent<Recorder>();
    auto& onRunner = runner.addComponent<Recorder>();

    steps(100);
    EXPECT_EQ(onGate.events,
              (std::vector<std::string>{"trigger-enter:Runner", "trigger-exit:Runner"}));
    EXPECT_EQ(onRunner.events,
              (std::vector<std::string>{"trigger-enter:Gate", "trigger-exit:Gate"}));
    EXPECT_GT(runner.position().z, 8.0f) << "a trigger pushes nothing";
    EXPECT_NEAR(rb.velocity().z, 10.0f, 1e-4f);
}

// A racer-like body: the root carries the body, child objects carry the colliders.
struct Racer {
    // The scene owns the objects; the pointers are good until the racer is destroyed.
    engine::GameObject* root;
    engine::GameObject* chest;
    engine::GameObject* foot;
};

// The sizes matter to the tests: relative to the root the chest spans heights 0.7 to 1.3 and the
// foot -0.6 to -0.4. Without gravity and with rotation frozen the racer keeps its height and stays
// upright.
Racer makeRacer(engine::Scene& scene, const Vec3& position) {
    engine::GameObject& root = scene.createObject("Racer");
    root.setLocalPosition(position);
    auto& rb = root.addComponent<engine::RigidBody>();
    rb.setUseGravity(false);
    rb.setFreezeRotation(true, true, true);
    engine::GameObject& chest = scene.createObject("ChestBone", &root);
    chest.tag = "Chest";
    chest.setLocalPosition({0.0f, 1.0f, 0.0f});
    chest.addComponent<engine::BoxCollider>().setSize({0.6f, 0.6f, 0.4f});
    engine::GameObject& foot = scene.createObject("FootBone", &root);
    foot.setLocalPosition({0.0f, -0.5f, 0.0f});
    foot.addComponent<engine::BoxCollider>().setSize({0.2f, 0.2f, 0.4f});
    return {&root, &chest, &foot};
}

TEST_F(ContactTests, TriggerReportsWhichChildColliderOfABodyEntered) {
    // Only the chest reaches the height of the finish line.
    engine::GameObject& finish = staticBox("Finish", {0.0f, 3.0f, 5.0f}, {4.0f, 0.8f, 0.2f}, true);
    // With the root at 2 the chest spans 2.7 to 3.3, within the finish's 2.6 to 3.4, while the
    // foot passes beneath at 1.4 to 1.6.
    Racer racer = makeRacer(scene, {0.0f, 2.0f, 0.0f});
    std::vector<std::string> tagsAtFinish;
    // The tag list ends with the test body while the fixture's scene lives on, so Line may use it
    // during the steps but not from onDestroy.
    struct Line : engine::Component {
        std::vector<std::string>* tags = nullptr;
        void onTriggerEnter(engine::Collider& other) override {
            // other is the collider that came in, so its object is the chest and not the root that
            // carries the body.
            tags->push_back(other.gameObject().tag);
        }
    };
    finish.addComponent<Line>().tags = &tagsAtFinish;
    auto& onRoot = racer.root->addComponent<Recorder>();
    auto& onChest = racer.chest->addComponent<Recorder>();
    auto& onFoot = racer.foot->addComponent<Recorder>();
    rigidBody(*racer.root).setVelocity({0.0f, 0.0f, 10.0f});

    steps(100);
    EXPECT_EQ(tagsAtFinish, std::vector<std::string>{"Chest"});
    EXPECT_EQ(onRoot.events,
              (std::vector<std::string>{"trigger-enter:Finish", "trigger-exit:Finish"}));
    EXPECT_EQ(onChest.events, onRoot.events);
    EXPECT_TRUE(onFoot.events.empty());
}

TEST_F(ContactTests, ChildColliderMovedEveryFrameTouchesAndLeavesTheGround) {
    Racer racer = makeRacer(scene, {0.0f, 1.0f, 0.0f});
    // With the position frozen as well, the contact cannot push the root up, so the foot's own
    // movement decides when it touches.
    rigidBody(*racer.root).setFreezePosition(true, true, true);
    auto& onRoot = racer.root->addComponent<Recorder>();
    auto& onFoot = racer.foot->addComponent<Recorder>();

    steps(5);
    EXPECT_TRUE(onFoot.events.empty()) << "the foot hangs 0.4 above the ground";
    // An animated swing: the foot comes down over ten frames, rests, then goes up again.
    for (int i = 1; i <= 10; ++i) {
        // The foot's centre goes from 0.45 down to 0 in world height. Its half height is 0.1, so
        // the bottom meets the ground at about the eighth step and ends 0.1 inside it.
        moveAxis(*racer.foot, 1, -0.5f - 0.05f * static_cast<float>(i));
        steps(1);
    }
    steps(3);
    ASSERT_EQ(onFoot.count("enter:Ground"), 1);
    EXPECT_GT(onFoot.count("stay:Ground"), 0);
    ASSERT_FALSE(onRoot.collisions.empty());
    // The recorder on the root learns from thisCollider which child touched.
    EXPECT_EQ(onRoot.collisions.front().thisCollider,
              racer.foot->getComponent<engine::BoxCollider>());
    EXPECT_EQ(onRoot.collisions.front().gameObject->tag, "Ground");

    // Lifted in one go, with no step in between: the contact still ends just once, for the child
    // and the root alike.
    moveAxis(*racer.foot, 1, -0.5f);
    steps(2);
    EXPECT_EQ(onFoot.count("exit:Ground"), 1);
    EXPECT_EQ(onFoot.events.back(), "exit:Ground");
    EXPECT_EQ(onRoot.events, onFoot.events);
}

TEST_F(ContactTests, StandingChildNudgedByTheAnimationKeepsItsContact) {
    // A body resting on one child box, as a racer stands on one foot.
    engine::GameObject& root = scene.createObject("Stander");
    root.addComponent<engine::RigidBody>().setFreezeRotation(true, true, true);
    engine::GameObject& foot = scene.createObject("Foot", &root);
    // Half the foot's height, so with the root at height 0 its sole starts exactly on the ground.
    foot.setLocalPosition({0.0f, 0.08f, 0.0f});
    foot.addComponent<engine::BoxCollider>().setSize({0.2f, 0.16f, 0.5f});
    auto& onFoot = foot.addComponent<Recorder>();
    steps(30);
    ASSERT_EQ(onFoot.count("enter:Ground"), 1);
    onFoot.clear();
    // Re-posing the foot each frame moves it by rounding dust, up and down, and along z.
    for (int i = 0; i < 20; ++i) {
        // Neither a millionth up and down nor 0.02 along z parts the foot from the ground. A
        // contact thrown away and rebuilt on each move would show up as extra exits and enters.
        moveAxis(foot, 1, 0.08f + static_cast<float>(i % 2) * 1e-6f);
        moveAxis(foot, 2, static_cast<float>(i % 3) * 0.01f);
        steps(1);
    }
    EXPECT_EQ(onFoot.count("exit:Ground"), 0);
    EXPECT_EQ(onFoot.count("enter:Ground"), 0);
    EXPECT_EQ(onFoot.count("stay:Ground"), static_cast<int>(onFoot.events.size()));
}

TEST_F(ContactTests, TwoCompoundBodiesReportTheChildrenThatMeet) {
    // Each body gets two colliders, so the report has to pick the right one; the spare sphere sits
    // 1.5 above the root and meets nothing.
    const auto makeBody = [&](const char* name, float x, const char* childName, float childX) {
        engine::GameObject& root = scene.createObject(name);
        root.setLocalPosition({x, 3.0f, 0.0f});
        auto& rb = root.addComponent<engine::RigidBody>();
        rb.setUseGravity(false);
        engine::GameObject& spare = scene.createObject(std::string(name) + "Spare", &root);
        spare.setLocalPosition({0.0f, 1.5f, 0.0f});
        spare.addComponent<engine::SphereCollider>().setRadius(0.3f);
        engine::GameObject& child = scene.createObject(childName, &root);
        child.setLocalPosition({childX, 0.0f, 0.0f});
        child.addComponent<engine::BoxCollider>().setSize(Vec3(0.5f));
        return &root;
    };
    engine::GameObject* left = makeBody("Left", -2.0f, "Fist", 0.5f);
    engine::GameObject* right = makeBody("Right", 2.0f, "Pad", -0.5f);
    // The faces of fist and pad are at x -1.25 and 1.25. At 0.04 a step the gap of 2.5 closes
    // after about 63 of the 100 steps.
    rigidBody(*left).setVelocity({4.0f, 0.0f, 0.0f});
    auto& onLeft = left->addComponent<Recorder>();
    auto& onPad = scene.find("Pad")->addComponent<Recorder>();

    steps(100);
    ASSERT_FALSE(onLeft.collisions.empty());
    // The event names the child with the touched collider, while the rigidbody in the same report
    // is the one on its root.
    EXPECT_EQ(onLeft.events.front(), "enter:Pad");
    EXPECT_EQ(onPad.events.front(), "enter:Fist");
    const engine::Collision& hit = onLeft.collisions.front();
    EXPECT_EQ(hit.thisCollider, scene.find("Fist")->getComponent<engine::Collider>());
    EXPECT_EQ(hit.rigidbody, &rigidBody(*right));
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_LT(hit.contacts.front().normal.x, -0.9f) << "pointing from the pad back to the fist";
    EXPECT_GT(rigidBody(*right).velocity().x, 0.5f) << "the push went through";
}

TEST_F(ContactTests, DestroyedObjectLeavesWithoutCallbacks) {
    engine::GameObject& box = body("Box", {0.0f, 0.5f, 0.0f});
    engine::GameObject& other = body("Other", {3.0f, 0.5f, 0.0f});
    auto& onGround = ground.addComponent<Recorder>();
    steps(10);
    ASSERT_GT(onGround.count("stay:Box"), 0);

    onGround.clear();
    scene.destroy(box);
    steps(5);
    // Destruction is silent, so code that counts enters against exits must not wait for an exit
    // here.
    EXPECT_EQ(onGround.count("exit:Box"), 0);
    EXPECT_EQ(onGround.count("stay:Box"), 0);
    EXPECT_EQ(onGround.count("stay:Other"), 5) << "the rest of the world goes on";
    EXPECT_NEAR(other.position().y, 0.5f, 0.02f);

    // onGround goes with the ground, so it must not be read once the next steps have run.
    scene.destroy(ground);
    steps(60);
    EXPECT_LT(other.position().y, 0.0f) << "with the ground gone the other box falls";
}

TEST_F(ContactTests, InactiveObjectsTakeNoPartAndRejoin) {
    engine::GameObject& box = body("Box", {0.0f, 0.5f, 0.0f});
    auto& onGround = ground.addComponent<Recorder>();
    steps(10);
    onGround.clear();

    box.setActive(false);
    steps(5);
    // Switching an object off is just as silent: no exit, and no further stay.
    EXPECT_TRUE(onGround.events.empty());
    box.setActive(true);
    steps(2);
    // The box comes back where it was, but as a new contact: enter in the first step, stay in the
    // second.
    EXPECT_EQ(onGround.events, (std::vector<std::string>{"enter:Box", "stay:Box"}));

    ground.setActive(false);
    steps(60);
    EXPECT_LT(box.position().y, 0.0f);
}

TEST_F(ContactTests, KinematicBodyTouchesTriggersButNotStaticColliders) {
    engine::GameObject& zone = staticBox("Zone", {0.0f, 0.0f, 4.0f}, {2.0f, 2.0f, 2.0f}, true);
    engine::GameObject& mover = body("Mover", {0.0f, 0.0f, 0.0f});
    rigidBody(mover).setKinematic(true);
    auto& onMover = mover.addComponent<Recorder>();
    auto& onZone = zone.addComponent<Recorder>();
    for (int i = 1; i <= 40; ++i) {
        // The zone begins at z 3 and the mover reaches 0.5 ahead, so it enters at about z 2.5. It
        // stops at 4, in the middle of the zone, so no exit follows.
        moveAxis(mover, 2, 0.1f * static_cast<float>(i));
        steps(1);
    }
    EXPECT_EQ(onMover.events, std::vector<std::string>{"trigger-enter:Zone"})
        << "half in the ground all the way, and no contact with it";
    EXPECT_EQ(onZone.events, std::vector<std::string>{"trigger-enter:Mover"});
}

}  // namespace
}  // namespace physics_test
