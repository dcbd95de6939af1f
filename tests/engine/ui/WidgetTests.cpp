/*
 * Checks the slider, toggle, input field, image fill and event lists, mostly by sending pointer
 * and typing input through the stage and recording what each widget reports. The shared rule is
 * that a change is reported once and only if the value really changed, while the WithoutNotify
 * setters change it silently. Values outside the allowed range are brought into it rather than
 * refused.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiStage.h"

namespace {

using engine::Vec2;

constexpr int kFinger = 1;

TEST(WidgetTest, SliderFollowsThePointerAndReportsOnlyChanges) {
    uitest::UiStage stage;
    auto& slider =
        stage.addBox("Volume", {100.0f, 100.0f}, {400.0f, 40.0f}).addComponent<engine::Slider>();
    // The bar runs from x 100 to 500, so x 200 is 100 / 400 = 0.25 of the way, or 0.5 in this
    // range. At x 203 it is 0.2575 of the way, or 0.515.
    slider.setRange(0.0f, 2.0f);
    std::vector<float> reported;
    slider.onValueChanged.addListener([&](float v) { reported.push_back(v); });

    stage.input.pointerDown(kFinger, {200.0f, 120.0f});  // a quarter along
    // A move of 3 units would be too short to drag a button, but the slider has no such threshold.
    stage.input.pointerMove(kFinger, {203.0f, 130.0f});  // a small move still follows
    stage.input.pointerMove(kFinger, {203.0f, 135.0f});  // no change in x, no report
    stage.input.pointerMove(kFinger, {900.0f, 500.0f});  // past the end: clamped
    stage.input.pointerUp(kFinger, {900.0f, 500.0f});
    EXPECT_EQ(reported, (std::vector<float>{0.5f, 0.515f, 2.0f}));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f);

    // Set in code: clamped, reported on change; loading settings reports nothing.
    slider.setValue(-3.0f);
    // The call before was clamped to 0 and reported as the fourth value, so this one changes
    // nothing and adds no report.
    slider.setValue(0.0f);
    slider.setValueWithoutNotify(1.5f);
    EXPECT_EQ(reported.back(), 0.0f);
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_FLOAT_EQ(slider.value(), 1.5f);
    // Narrowing the range pulls the value in; a range given backwards is put right.
    slider.setRange(1.0f, 0.25f);
    // The ends are swapped to 0.25 and 1, and the value of 1.5 is then pulled down to the new
    // maximum.
    EXPECT_FLOAT_EQ(slider.minValue(), 0.25f);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
}

TEST(WidgetTest, SliderCommitsWhenLetGoOfAndMovesItsFillAndHandle) {
    uitest::UiStage stage;
    auto& bar = stage.addBox("Difficulty", {100.0f, 100.0f}, {400.0f, 40.0f});
    auto& slider = bar.addComponent<engine::Slider>();
    auto& fill = stage.addBox("Fill", {0.0f, 0.0f}, {0.0f, 40.0f}, &bar);
    auto& handle = stage.addBox("Handle", {0.0f, 0.0f}, {20.0f, 40.0f}, &bar);
    // With the pivot halfway across, the handle's centre and not its left edge lies on the anchor
    // that the slider moves.
    handle.getComponent<engine::RectTransform>()->pivot = {0.5f, 0.0f};
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    std::vector<float> committed;
    slider.onValueCommitted.addListener([&](float v) { committed.push_back(v); });

    stage.input.pointerDown(kFinger, {400.0f, 120.0f});
    stage.input.pointerMove(kFinger, {200.0f, 120.0f});
    EXPECT_TRUE(committed.empty()) << "dragging is not letting go";
    // Going back to 400 makes the final value differ from the one before it, so the check can tell
    // which of them was committed.
    stage.input.pointerMove(kFinger, {400.0f, 120.0f});
    stage.input.pointerUp(kFinger, {400.0f, 120.0f});
    EXPECT_EQ(committed, (std::vector<float>{0.75f})) << "the value where it was let go of";
    // The slider moves the anchors and not the sizes. The fill's own width is 0, so its drawn
    // width comes from the span between its anchors.
    EXPECT_FLOAT_EQ(fill.getComponent<engine::RectTransform>()->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(handle.getComponent<engine::RectTransform>()->anchorMin.x, 0.75f);
    slider.setValueWithoutNotify(0.25f);
    // The silent setter must move the handle too. A value of 0.25 puts its centre at 100 + 0.25 *
    // 400 = 200.
    EXPECT_FLOAT_EQ(handle.getComponent<engine::RectTransform>()->canvasRect().center().x, 200.0f)
        << "the handle sits on the value";
}

TEST(WidgetTest, ToggleFlipsOnClickOnly) {
    uitest::UiStage stage;
    auto& toggle =
        stage.addBox("SendScores", {0.0f, 0.0f}, {100.0f, 100.0f}).addComponent<engine::Toggle>();
    std::vector<bool> reported;
    toggle.onValueChanged.addListener([&](bool on) { reported.push_back(on); });

    stage.input.pointerDown(kFinger, {50.0f, 50.0f});
    stage.input.pointerUp(kFinger, {50.0f, 50.0f});
    stage.input.pointerDown(kFinger, {50.0f, 50.0f});
    stage.input.pointerMove(kFinger, {50.0f, 90.0f});  // a drag is no click
    // The release is still inside the toggle. It is the move of 40 that makes this a drag, so the
    // toggle stays on.
    stage.input.pointerUp(kFinger, {50.0f, 90.0f});
    EXPECT_TRUE(toggle.isOn());
    toggle.setIsOn(true);  // no change, no report
    toggle.setIsOnWithoutNotify(false);
    // Only the first click is reported: the drag and the repeated set change nothing, and the last
    // set is silent.
    EXPECT_EQ(reported, std::vector<bool>{true});
    EXPECT_FALSE(toggle.isOn());
}

TEST(WidgetTest, InputFieldTakesTypingWhileFocusedWithinItsUtf16Limit) {
    uitest::UiStage stage;
    auto& field =
        stage.addBox("Name", {0.0f, 0.0f}, {600.0f, 80.0f}).addComponent<engine::InputField>();
    field.characterLimit = 5;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field.onValueChanged.addListener([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.addListener([&](const std::string& t) { ends.push_back(t); });

    stage.input.type("ignored");  // nothing is focused yet
    stage.input.pointerDown(kFinger, {10.0f, 10.0f});
    stage.input.pointerUp(kFinger, {10.0f, 10.0f});
    ASSERT_EQ(stage.input.focusedField(), &field);
    stage.input.type("Li\n\t");  // control characters are left out
    stage.input.type("明😀ab");   // 明 is one unit, 😀 two: "ab" would pass the limit
    // The limit cuts the typed text instead of refusing all of it: 2 units for "Li", 1 for 明 and 2
    // for 😀 make exactly 5. Deleting the emoji frees two units, so the "a" typed later fits.
    EXPECT_EQ(field.text(), "Li明😀");
    stage.input.deleteBackward();  // the emoji goes whole
    EXPECT_EQ(field.text(), "Li明");
    stage.input.type("a");

    // A press elsewhere ends the edit; typing then goes nowhere.
    stage.input.pointerDown(kFinger, {900.0f, 900.0f});
    stage.input.type("x");
    // There is one report for each call that changed the text, not one per character. The typing
    // before the focus and after the press elsewhere leaves no entry.
    EXPECT_EQ(changes, (std::vector<std::string>{"Li", "Li明😀", "Li明", "Li明a"}));
    EXPECT_EQ(ends, std::vector<std::string>{"Li明a"});
    EXPECT_FALSE(field.isFocused());

    field.setText("a much longer name");  // code is held to the limit too
    EXPECT_EQ(field.text(), "a muc");
}

TEST(WidgetTest, EventListenersRunInOrderAndAThrowingOneDoesNotStopTheRest) {
    uitest::UiStage stage;
    auto& button =
        stage.addBox("Go", {0.0f, 0.0f}, {100.0f, 100.0f}).addComponent<engine::Button>();
    std::vector<int> calls;
    button.onClick.addListener([&] { calls.push_back(1); });
    button.onClick.addListener([] { throw std::runtime_error("listener failed"); });
    button.onClick.addListener([&] {
        calls.push_back(3);
        // A listener may add another while the event is being raised. The new one is counted at
        // once but does not run in this round, so calls holds no 4.
        button.onClick.addListener([&] { calls.push_back(4); });  // from the next click on
    });
    engine::Log::setEcho(false);
    engine::Log::clear();
    button.onClick.invoke();
    engine::Log::setEcho(true);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    // The exception is caught around the single listener and its text goes to the log, which is
    // how the third listener still gets its turn.
    EXPECT_EQ(engine::Log::count("listener failed"), 1);
    EXPECT_EQ(button.onClick.listenerCount(), 4u);
}

TEST(WidgetTest, ImageFillAmountAndNormalAlphaKeepTheirRanges) {
    uitest::UiStage stage;
    auto& image =
        stage.addBox("Energy", {0.0f, 0.0f}, {10.0f, 10.0f}).addComponent<engine::Image>();
    image.setFillAmount(1.5f);
    // The fill amount is held between 0 and 1, unlike the alpha further down.
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.setFillAmount(-0.5f);
    EXPECT_EQ(image.fillAmount(), 0.0f);

    // Press feedback changes only the alpha of the normal colour; a negative alpha is kept
    // (the flashing hint swings below zero and draws as transparent).
    auto& button = stage.addButton("Right", {0.0f, 0.0f}, {10.0f, 10.0f});
    button.colors.normal = {0.2f, 0.4f, 0.6f, 1.0f};
    button.setNormalAlpha(-0.25f);
    EXPECT_EQ(button.colors.normal, (engine::Color{0.2f, 0.4f, 0.6f, -0.25f}));
    // The pressed colour still equals that of a default colour block, so setting the normal alpha
    // has not spread to the other states.
    EXPECT_EQ(button.colors.pressed, engine::ColorBlock{}.pressed);
}

}  // namespace
