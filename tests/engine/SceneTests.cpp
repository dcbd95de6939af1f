/*
 * Pins how a scene drives its objects: the order of component hooks within a frame, deferred
 * destruction, lookups by name, tag and type, the list of moved objects and the transform
 * arithmetic. Small components record or count the hooks they get, and the tests step the scene by
 * hand and compare the records with lists worked out beforehand. A journal is held by reference,
 * so it must be declared before the scene that still writes to it during teardown. Frames of zero
 * length run update and late update without a fixed step, which keeps the expected lists short.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Vec3;

// Appends "<name>.<hook>" to a shared journal for every hook it receives.
struct Journaled : engine::Component {
    Journaled(std::vector<std::string>& journal, std::string name, int order)
        : journal_(journal), name_(std::move(name)), order_(order) {}
    // Lower values run first, negative ones included: -5 comes before 0 and 10.
    int executionOrder() const override { return order_; }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixed"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }
    void note(const char* hook) { journal_.push_back(name_ + "." + hook); }

    std::vector<std::string>& journal_;
    std::string name_;
    int order_;
};

struct Counter : engine::Component {
    int fixedSteps = 0;
    int updates = 0;
    void fixedUpdate() override { ++fixedSteps; }
    void update() override { ++updates; }
};

// Throws on each update, so a scene that gave up on a failing component would show as a missing
// log entry.
struct Thrower : engine::Component {
    void update() override { throw std::runtime_error("update failed"); }
};

TEST(SceneTest, PhasesRunInExecutionOrderWithStartFirst) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    engine::Scene scene;
    auto& object = scene.createObject("o");
    // Added in the order late, early, mid, so running components in the order they were added
    // would fail the test.
    object.addComponent<Journaled>(journal, "late", 10);
    object.addComponent<Journaled>(journal, "early", -5);
    object.addComponent<Journaled>(journal, "mid", 0);
    // A frame of 0.01 s holds exactly one fixed step, hence one "fixed" entry for each component.
    scene.runFrame(0.01);
    // A phase finishes for the whole scene before the next begins: no component is updated until
    // the last one has had its fixed step.
    const std::vector<std::string> expected{
        "early.start",  "mid.start",  "late.start",  "early.fixed", "mid.fixed", "late.fixed",
        "early.update", "mid.update", "late.update", "early.late",  "mid.late",  "late.late",
    };
    EXPECT_EQ(journal, expected);
}

TEST(SceneTest, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        int expectedSteps;
    };
    // Sixty frames make one second and a fixed step is 0.01 s, so full speed gives 100 steps and
    // half speed 50. Three frames are 0.05 s, or 5 steps, though one frame is not a whole number
    // of steps; the remainder has to carry over.
    for (const Case c :
         {Case{1.0f, 60, 100}, Case{0.5f, 60, 50}, Case{0.0f, 60, 0}, Case{1.0f, 3, 5}}) {
        engine::Scene scene;
        auto& counter = scene.createObject("o").addComponent<Counter>();
        scene.time().setTimeScale(c.timeScale);
        scene.runFrames(c.frames);
        EXPECT_EQ(counter.fixedSteps, c.expectedSteps) << "scale " << c.timeScale;
        // Updates follow the frames, not the scaled time: at scale 0 there are 60 updates and no
        // fixed step.
        EXPECT_EQ(counter.updates, c.frames);
    }
}

TEST(SceneTest, InactiveAndDisabledComponentsAreSkippedAndStartWhenActivated) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    engine::Scene scene;
    auto& object = scene.createObject("o");
    auto& child = scene.createObject("child", &object);
    child.addComponent<Journaled>(journal, "c", 0);
    // Switched off before the first frame, and through the parent: setActive is not called on the
    // child, yet its component gets no hook, start included.
    object.setActive(false);
    scene.runFrame(0.0);
    EXPECT_TRUE(journal.empty());
    object.setActive(true);
    scene.runFrame(0.0);
    // Start is held back, not lost: it comes in the first active frame, ahead of update.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.start", "c.update", "c.late"}));
}

TEST(SceneTest, DestructionIsDeferredToTheEndOfTheFrame) {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still reports
    engine::Scene scene;
    auto& parent = scene.createObject("parent");
    auto& child = scene.createObject("child", &parent);
    child.addComponent<Journaled>(journal, "c", 0);
    scene.runFrame(0.0);
    // Drops the first frame's start, update and late entries, so what follows shows destruction
    // alone.
    journal.clear();
    // Destroying the parent marks the child too and hides it from find at once.
    scene.destroy(parent);
    EXPECT_TRUE(child.isDestroyed());
    EXPECT_EQ(scene.find("child"), nullptr);
    EXPECT_EQ(child.name, "child");  // still allocated until the frame ends
    scene.runFrame(0.0);
    // No update or late entry: in its last frame a destroyed object gets onDestroy and nothing
    // else.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.destroy"}));
    EXPECT_TRUE(scene.objects().empty());
}

TEST(SceneTest, TearingDownTheSceneTellsEveryComponent) {
    std::vector<std::string> journal;
    {
        engine::Scene scene;
        scene.createObject("a").addComponent<Journaled>(journal, "a", 0);
        auto& b = scene.createObject("b");
        b.addComponent<Journaled>(journal, "b", 0);
        // Switched off before the first frame, so its component never starts, yet it is told of
        // the teardown like the other.
        b.setActive(false);
        scene.runFrame(0.0);
        journal.clear();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"a.destroy", "b.destroy"}));
}

TEST(SceneTest, ExceptionInAHookIsLoggedAndOthersStillRun) {
    engine::Scene scene;
    engine::Log::setEcho(false);
    // The log is shared by the tests, so the count below has to start from zero.
    engine::Log::clear();
    scene.createObject("bad").addComponent<Thrower>();
    auto& counter = scene.createObject("good").addComponent<Counter>();
    scene.runFrames(2);
    engine::Log::setEcho(true);
    // Two frames give two entries: a component that threw is called again in the next frame.
    EXPECT_EQ(engine::Log::count("exception in update: update failed"), 2);
    EXPECT_EQ(counter.updates, 2);
}

TEST(SceneTest, FindsActiveObjectsByNameAndTag) {
    engine::Scene scene;
    auto& a = scene.createObject("runner");
    a.tag = "Bot";
    auto& b = scene.createObject("runner");
    b.tag = "Bot";
    auto& hidden = scene.createObject("hidden");
    hidden.tag = "Bot";
    hidden.setActive(false);
    // Two objects share the name; the one created first is returned.
    EXPECT_EQ(scene.find("runner"), &a);
    EXPECT_EQ(scene.find("hidden"), nullptr);
    // The hidden object has the tag too but is left out as inactive; the others come in creation
    // order.
    EXPECT_EQ(scene.findAllWithTag("Bot"), (std::vector<engine::GameObject*>{&a, &b}));
    EXPECT_EQ(scene.findWithTag("Ghost"), nullptr);
}

struct LoudCounter : Counter {};

// The kept list follows what is added, made and destroyed, derived types included, inactive
// objects too, objects in creation order.
TEST(SceneTest, ComponentsOfATypeFollowTheScenesContent) {
    engine::Scene scene;
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b");
    Counter& onB = b.addComponent<Counter>();
    scene.createObject("plain").addComponent<Thrower>();
    // Asking this early matters: the later queries then test that a list already built is kept up
    // to date.
    EXPECT_EQ(scene.componentsOfType<Counter>(), (std::vector<Counter*>{&onB}));

    Counter& onA = a.addComponent<LoudCounter>();
    a.setActive(false);
    // onA was added after onB but comes first, because its object is the older one.
    EXPECT_EQ(scene.componentsOfType<Counter>(), (std::vector<Counter*>{&onA, &onB}));
    EXPECT_EQ(scene.componentsOfType<LoudCounter>().size(), 1u);

    auto& parent = scene.createObject("parent");
    Counter& onChild = scene.createObject("child", &parent).addComponent<Counter>();
    EXPECT_EQ(scene.componentsOfType<Counter>(), (std::vector<Counter*>{&onA, &onB, &onChild}));

    // Gone from the list as soon as destruction is asked for, before the end of the frame.
    scene.destroy(parent);
    EXPECT_EQ(scene.componentsOfType<Counter>(), (std::vector<Counter*>{&onA, &onB}));
    scene.runFrames(1);
    EXPECT_EQ(scene.componentsOfType<Counter>(), (std::vector<Counter*>{&onA, &onB}));
}

// Each object that was made or moved is listed once per call, whatever the number of changes;
// one moved and then destroyed is gone once the frame has ended.
TEST(SceneTest, MovedObjectsAreListedOnceUntilTaken) {
    engine::Scene scene;
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b");
    // Creation counts as a move, and taking the list empties it.
    EXPECT_EQ(scene.takeMovedObjects(), (std::vector<engine::GameObject*>{&a, &b}));
    EXPECT_TRUE(scene.takeMovedObjects().empty());

    b.setLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
    b.setLocalPosition(Vec3(2.0f, 0.0f, 0.0f));
    a.setLocalRotation(engine::quatFromEuler(Vec3(0.0f, 90.0f, 0.0f)));
    a.setLocalPosition(a.localPosition());  // the same pose is no move
    a.setLocalScale(Vec3(2.0f));
    // The order is that of the first change since the last call, so b comes before the older a.
    EXPECT_EQ(scene.takeMovedObjects(), (std::vector<engine::GameObject*>{&b, &a}));

    b.setLocalPosition(Vec3(3.0f, 0.0f, 0.0f));
    a.setLocalPosition(Vec3(0.0f, 1.0f, 0.0f));
    scene.destroy(b);
    scene.runFrames(1);
    EXPECT_EQ(scene.takeMovedObjects(), (std::vector<engine::GameObject*>{&a}));
}

// The slack of 1e-5 takes up rounding in small coordinates. From 256 on, neighbouring floats lie
// about 3e-5 apart, so angles such as 270 or 350 degrees have to come back exactly.
void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(TransformTest, ChildFollowsParentTranslationRotationAndScale) {
    engine::Scene scene;
    auto& parent = scene.createObject("parent");
    parent.setLocalPosition({10.0f, 0.0f, 0.0f});
    parent.setEulerAngles({0.0f, 90.0f, 0.0f});
    parent.setLocalScale(Vec3(2.0f));
    auto& child = scene.createObject("child", &parent);
    child.setLocalPosition({0.0f, 0.0f, 1.0f});
    // Yaw 90 turns +z into +x; the parent's scale doubles the offset.
    expectNear(child.position(), {12.0f, 0.0f, 0.0f});
    expectNear(child.forward(), {1.0f, 0.0f, 0.0f});
    // The inverse undoes translation, rotation and scale together: the world point 12, 0, 0 goes
    // back to 0, 0, 1.
    expectNear(parent.inverseTransformPoint(child.position()), child.localPosition());

    // The world offset from the parent is 4 up; the yaw leaves it alone and the scale of 2 turns
    // it into a local 2.
    child.setPosition({10.0f, 4.0f, 0.0f});
    expectNear(child.localPosition(), {0.0f, 2.0f, 0.0f});
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseAndRefusesCycles) {
    engine::Scene scene;
    auto& a = scene.createObject("a");
    a.setLocalPosition({1.0f, 2.0f, 3.0f});
    a.setEulerAngles({0.0f, 45.0f, 0.0f});
    auto& b = scene.createObject("b");
    b.setLocalPosition({-4.0f, 0.0f, 0.0f});
    // The new parent is moved and turned, so b's local pose has to be worked out anew to leave b
    // where it was in the world.
    b.setParent(&a);
    expectNear(b.position(), {-4.0f, 0.0f, 0.0f});
    EXPECT_EQ(a.children(), (std::vector<engine::GameObject*>{&b}));
    engine::Log::setEcho(false);
    // b is already a child of a, so this would close a loop; the call is refused and a remains a
    // root.
    a.setParent(&b);
    engine::Log::setEcho(true);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(a.findChild("b"), &b);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    // These angles must not come back as negative equivalents: 270 may not return as -90, nor 350
    // as -10.
    for (const Vec3 degrees :
         {Vec3{10.0f, 20.0f, 30.0f}, Vec3{0.0f, 270.0f, 0.0f}, Vec3{350.0f, 5.0f, 0.0f}}) {
        expectNear(engine::eulerFromQuat(engine::quatFromEuler(degrees)), degrees);
    }
}

}  // namespace
