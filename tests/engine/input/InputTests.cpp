/*
 * Covers the input state that components read during a frame. Key and button events are queued
 * when they arrive; update applies the queue and works out the edges, so a test sends events,
 * calls update and then reads. An edge holds until the next update. The first test runs update
 * from a scene's frame start hook, the others call it directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Input;
using engine::Key;
using engine::Pointer;
using engine::Vec2;

// What a component sees of one key in each frame: "D" down, "H" held, "U" up.
struct KeyWatcher : engine::Component {
    // Keeps the input by reference, so the input has to be declared before the scene that owns the
    // watcher.
    KeyWatcher(const Input& input, Key key) : input_(input), key_(key) {}
    void update() override {
        // The letters are added in the fixed order D, H, U, so "DU" is a press and a release seen
        // in one frame, with the key no longer held.
        std::string seen;
        seen += input_.getKeyDown(key_) ? "D" : "";
        seen += input_.getKey(key_) ? "H" : "";
        seen += input_.getKeyUp(key_) ? "U" : "";
        frames.push_back(seen);
    }
    std::vector<std::string> frames;
    const Input& input_;
    Key key_;
};

TEST(InputTest, KeyEdgesLastExactlyTheFrameAfterTheirEvent) {
    Input input;
    engine::Scene scene;
    // The queue has to be applied before the components update; applied after them, an edge would
    // be seen a frame late.
    scene.addFrameStartHook([&input] { input.update(); });
    auto& watcher = scene.createObject("o").addComponent<KeyWatcher>(input, Key::R);

    input.keyDown(Key::R);
    EXPECT_FALSE(input.getKey(Key::R));  // queued until the frame starts
    scene.runFrames(2);
    input.keyDown(Key::R);  // auto-repeat while held is no new press
    scene.runFrames(1);
    input.keyUp(Key::R);
    scene.runFrames(2);
    input.keyDown(Key::R);  // a tap between two frames still shows both edges
    input.keyUp(Key::R);
    scene.runFrames(2);
    // Two frames follow the press, one the repeat, two the release and two the tap, seven in all.
    EXPECT_EQ(watcher.frames, (std::vector<std::string>{"DH", "H", "H", "U", "", "DU", ""}));
    EXPECT_FALSE(input.getKey(Key::Escape));
}

TEST(InputTest, PointersMoveThroughTheirPhases) {
    Input input;
    input.pointerDown(1, {100.0f, 100.0f});
    input.update();
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_EQ(input.pointer(1)->phase, Pointer::Phase::Began);
    EXPECT_TRUE(input.pointer(1)->pressedThisFrame);

    input.update();
    EXPECT_EQ(input.pointer(1)->phase, Pointer::Phase::Stationary);
    EXPECT_FALSE(input.pointer(1)->pressedThisFrame);

    // Two moves in one frame add up: from 100, 100 to 120, 90 gives a delta of 20, -10 against the
    // position of the last frame.
    input.pointerMove(1, {110.0f, 100.0f});
    input.pointerMove(1, {120.0f, 90.0f});
    input.pointerDown(2, {500.0f, 500.0f});
    input.update();
    EXPECT_EQ(input.pointer(1)->phase, Pointer::Phase::Moved);
    EXPECT_EQ(input.pointer(1)->delta, Vec2(20.0f, -10.0f));
    EXPECT_EQ(input.pointer(1)->position, Vec2(120.0f, 90.0f));
    EXPECT_EQ(input.pointers().size(), 2u);

    // A lifted or cancelled pointer stays listed for the one frame that shows its last phase, and
    // the next update removes it.
    input.pointerUp(1, {125.0f, 90.0f});
    input.pointerCancel(2);
    input.update();
    EXPECT_EQ(input.pointer(1)->phase, Pointer::Phase::Ended);
    EXPECT_EQ(input.pointer(2)->phase, Pointer::Phase::Canceled);
    EXPECT_FALSE(input.primaryPointerHeld());
    input.update();
    EXPECT_TRUE(input.pointers().empty());

    // A tap between two frames shows as pressed and ended in the same frame.
    input.pointerDown(3, {1.0f, 2.0f});
    input.pointerUp(3, {1.0f, 2.0f});
    input.update();
    ASSERT_NE(input.pointer(3), nullptr);
    EXPECT_TRUE(input.pointer(3)->pressedThisFrame);
    EXPECT_EQ(input.pointer(3)->phase, Pointer::Phase::Ended);
}

TEST(InputTest, ThePrimaryPointerIsTheMouseElseTheEarliestFinger) {
    Input input;
    input.pointerMove(Input::kMousePointerId, {40.0f, 30.0f});  // hovering
    input.update();
    EXPECT_FALSE(input.primaryPointerHeld());
    EXPECT_EQ(input.primaryPointerPosition(), Vec2(40.0f, 30.0f));

    // A finger that is down takes over from a mouse that merely hovers, and of two fingers the one
    // that landed first leads.
    input.pointerDown(4, {300.0f, 300.0f});
    input.pointerDown(5, {600.0f, 600.0f});
    input.pointerMove(5, {610.0f, 600.0f});  // not the primary: its moves leave it alone
    input.update();
    EXPECT_TRUE(input.primaryPointerHeld());
    EXPECT_EQ(input.primaryPointerPosition(), Vec2(300.0f, 300.0f));

    // A pressed mouse wins over both fingers, although they were down before it.
    input.pointerDown(Input::kMousePointerId, {50.0f, 50.0f});
    input.update();
    EXPECT_EQ(input.primaryPointerPosition(), Vec2(50.0f, 50.0f));
}

TEST(InputTest, TheQueueIsBoundedBetweenFrames) {
    Input input;
    engine::Log::setEcho(false);
    engine::Log::clear();
    // Equal moves are not merged: each takes a slot, which is what fills the queue here.
    for (std::size_t i = 0; i < Input::kMaxQueuedEvents; ++i) {
        input.pointerMove(1, {1.0f, 1.0f});
    }
    input.keyDown(Key::Space);  // one too many: dropped
    input.keyDown(Key::Space);
    engine::Log::setEcho(true);
    // Two events are lost but one message is logged, so a burst of input does not fill the log as
    // well.
    EXPECT_EQ(engine::Log::count("input queue full"), 1);
    input.update();
    EXPECT_FALSE(input.getKey(Key::Space));
    input.keyDown(Key::Space);  // room again after the frame
    input.update();
    EXPECT_TRUE(input.getKeyDown(Key::Space));
}

TEST(InputTest, GamepadButtonsHaveEdgesAxesStayInRangeAndALostPadLetsGo) {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    Input input;
    input.gamepadButtonDown(GamepadButton::South);
    // Out of range on purpose: a trigger is kept within 0 to 1 while a stick may go down to -1, so
    // 1.7 becomes 1, -0.5 becomes 0 and -3 becomes -1. NaN is taken as the rest position.
    input.gamepadAxis(GamepadAxis::RightTrigger, 1.7f);
    input.gamepadAxis(GamepadAxis::LeftTrigger, -0.5f);
    input.gamepadAxis(GamepadAxis::LeftX, -3.0f);
    input.gamepadAxis(GamepadAxis::LeftY, std::nanf(""));
    EXPECT_FALSE(input.getButton(GamepadButton::South)) << "queued until the frame starts";
    input.update();
    EXPECT_TRUE(input.getButtonDown(GamepadButton::South));
    EXPECT_TRUE(input.getButton(GamepadButton::South));
    EXPECT_FLOAT_EQ(input.getAxis(GamepadAxis::RightTrigger), 1.0f);
    EXPECT_FLOAT_EQ(input.getAxis(GamepadAxis::LeftTrigger), 0.0f) << "triggers rest at 0";
    EXPECT_FLOAT_EQ(input.getAxis(GamepadAxis::LeftX), -1.0f);
    EXPECT_FLOAT_EQ(input.getAxis(GamepadAxis::LeftY), 0.0f);
    input.update();
    EXPECT_FALSE(input.getButtonDown(GamepadButton::South)) << "an edge lasts one frame";
    EXPECT_TRUE(input.getButton(GamepadButton::South));

    // Losing the pad waits for update like the other events; the held button then shows an up
    // edge, as if it had been let go, and the trigger is back at 0.
    input.gamepadReleased();
    input.update();
    EXPECT_TRUE(input.getButtonUp(GamepadButton::South));
    EXPECT_FALSE(input.getButton(GamepadButton::South));
    EXPECT_FLOAT_EQ(input.getAxis(GamepadAxis::RightTrigger), 0.0f);
    EXPECT_FALSE(input.getButtonUp(GamepadButton::North)) << "only held buttons go up";
}

TEST(InputTest, KeyNamesGoBothWays) {
    // Walks the key values from 0 to kKeyCount - 1, so a new key needs a name that no other key
    // has, or the way back finds the wrong one.
    for (std::size_t k = 0; k < engine::kKeyCount; ++k) {
        const auto key = static_cast<Key>(k);
        EXPECT_FALSE(engine::keyName(key).empty());
        EXPECT_EQ(engine::keyNamed(engine::keyName(key)), key) << engine::keyName(key);
    }
    EXPECT_EQ(engine::keyNamed("Space"), Key::Space);
    EXPECT_EQ(engine::keyNamed("space"), std::nullopt) << "names are exact";
    EXPECT_EQ(engine::keyNamed(""), std::nullopt);
}

}  // namespace
