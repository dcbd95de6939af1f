/*
 * Checks keyboard-style focus on a small stage of buttons: directional moves, tab order, which
 * widgets can be reached, and what activation does to each kind of widget. Grid lays out the
 * buttons and owns a UiFocus over the same scene; tests drive that focus and read back the
 * holder's name, the journal of button events or the values a slider reported. Focus has two
 * parts, a holder and whether it is shown, and several checks depend on the holder being set while
 * still hidden.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFocus.h"
#include "tests/engine/ui/UiStage.h"

namespace {

using engine::FocusMove;
using engine::Vec2;

/// Three buttons in a row over two more, the way a screen's choices sit.
struct Grid : uitest::UiStage {
    Grid() {
        for (int i = 0; i < 3; ++i) {
            // The top row sits at x 100, 400 and 700, and the bottom row only at 100 and 700, so
            // nothing lies straight below T1.
            top.push_back(&addButton("T" + std::to_string(i), {100.0f + 300.0f * i, 100.0f},
                                     {200.0f, 100.0f}));
        }
        bottom.push_back(&addButton("B0", {100.0f, 400.0f}, {200.0f, 100.0f}));
        bottom.push_back(&addButton("B1", {700.0f, 400.0f}, {200.0f, 100.0f}));
    }
    std::string focusedName() const {
        engine::Selectable* s = focus.focused();
        return s == nullptr ? "" : s->gameObject().name;
    }
    // The scene comes from the base, which is constructed first, so it is ready when the focus is
    // built from it.
    engine::UiFocus focus{scene};
    std::vector<engine::Button*> top;
    std::vector<engine::Button*> bottom;
};

TEST(FocusTest, TheFirstMoveShowsTheFocusAndLaterOnesGoToTheNearestThatWay) {
    Grid grid;
    // Passing false sets the holder without showing it, which is the state the next checks need.
    grid.focus.setFocus(grid.top[1], false);
    EXPECT_FALSE(grid.focus.isShown());
    EXPECT_FALSE(grid.focus.activate()) << "a hidden focus activates nothing";
    EXPECT_TRUE(grid.focus.move(FocusMove::Down));
    EXPECT_EQ(grid.focusedName(), "T1") << "the first move only shows where the focus is";
    EXPECT_TRUE(grid.top[1]->showsFocus());

    struct Step {
        FocusMove move;
        const char* to;
    };
    // Each step starts where the previous one ended, beginning at T1, so the order of the rows
    // matters.
    const std::vector<Step> steps{
        {FocusMove::Right, "T2"},
        {FocusMove::Right, "T2"},  // nothing further right
        {FocusMove::Down, "B1"},
        {FocusMove::Left, "B0"},
        {FocusMove::Up, "T0"},
        // Below T1 both are as near: the first in reading order.
        {FocusMove::Right, "T1"},
        {FocusMove::Down, "B0"},
        {FocusMove::Up, "T0"},
    };
    for (const Step& step : steps) {
        grid.focus.move(step.move);
        EXPECT_EQ(grid.focusedName(), step.to);
    }
    EXPECT_FALSE(grid.top[1]->hasFocus()) << "one holder at a time";

    // Tab goes in reading order and wraps round.
    std::vector<std::string> order;
    // The steps above ended on T0. Five moves therefore visit every button once and wrap back to
    // T0.
    for (int i = 0; i < 5; ++i) {
        grid.focus.next();
        order.push_back(grid.focusedName());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"T1", "T2", "B0", "B1", "T0"}));
}

TEST(FocusTest, AModalWindowKeepsTheFocusAndUnusableWidgetsAreSkipped) {
    Grid grid;
    // Two separate flags take a widget out of reach: B0 is not interactable and T2 is not
    // navigable, which leaves T0, T1 and B1.
    grid.bottom[0]->interactable = false;
    grid.top[2]->navigable = false;
    EXPECT_EQ(grid.focus.reachable(),
              (std::vector<engine::Selectable*>{grid.top[0], grid.top[1], grid.bottom[1]}));

    auto& window = grid.addBox("Window", {0.0f, 0.0f}, {1920.0f, 1080.0f});
    window.addComponent<engine::Panel>();  // takes every pointer under it
    // Ok is a child of the window, so it stays reachable while the buttons beneath are not, and it
    // goes away with the window.
    engine::Button& ok = grid.addButton("Ok", {800.0f, 800.0f}, {200.0f, 100.0f}, &window);
    EXPECT_EQ(grid.focus.reachable(), (std::vector<engine::Selectable*>{&ok}));
    grid.focus.setFocus(grid.top[0], true);
    EXPECT_FALSE(grid.focus.isShown()) << "a holder under the window is not reachable";
    grid.focus.move(FocusMove::Up);
    EXPECT_EQ(grid.focusedName(), "Ok") << "the first reachable takes the focus";

    window.setActive(false);
    grid.focus.move(FocusMove::Up);
    EXPECT_EQ(grid.focusedName(), "T0") << "the window gone, the screen is reachable again";
}

TEST(FocusTest, ActivationClicksButtonsFlipsTogglesAndStepsSliders) {
    Grid grid;
    grid.focus.setFocus(grid.top[0], true);
    EXPECT_TRUE(grid.focus.activate());
    // Activation produces the full down, up and click sequence, not the click alone.
    EXPECT_EQ(grid.takeJournal(), (std::vector<std::string>{"T0.down", "T0.up", "T0.click"}));

    auto& toggle =
        grid.addBox("Check", {100.0f, 700.0f}, {60.0f, 60.0f}).addComponent<engine::Toggle>();
    grid.focus.setFocus(&toggle, true);
    EXPECT_TRUE(grid.focus.activate());
    EXPECT_TRUE(toggle.isOn());

    auto& slider =
        grid.addBox("Divisor", {400.0f, 700.0f}, {600.0f, 40.0f}).addComponent<engine::Slider>();
    slider.wholeNumbers = true;
    slider.setRange(1.0f, 4.0f);
    slider.setValueWithoutNotify(2.4f);
    EXPECT_FLOAT_EQ(slider.value(), 2.0f) << "whole numbers round";
    std::vector<float> changed;
    std::vector<float> committed;
    slider.onValueChanged.addListener([&](float v) { changed.push_back(v); });
    slider.onValueCommitted.addListener([&](float v) { committed.push_back(v); });
    grid.focus.setFocus(&slider, true);
    // From 2 the moves give 3, 4, 4 and 3. The third changes nothing and so notifies nobody, which
    // is why four moves leave three entries.
    for (FocusMove m : {FocusMove::Right, FocusMove::Right, FocusMove::Right, FocusMove::Left}) {
        grid.focus.move(m);  // left and right step the slider instead of moving the focus
    }
    EXPECT_EQ(changed, (std::vector<float>{3.0f, 4.0f, 3.0f})) << "clamped at 4";
    EXPECT_TRUE(committed.empty()) << "stepped moves wait until the slider is let go of";
    // Up is not a step for this slider, so the focus leaves it and the final value is committed,
    // without the values in between.
    grid.focus.move(FocusMove::Up);
    EXPECT_EQ(committed, (std::vector<float>{3.0f})) << "leaving it commits once";
    // Taking and dropping the focus with no step between must not commit again, so the count stays
    // at 1.
    grid.focus.setFocus(&slider, true);
    grid.focus.setFocus(nullptr, false);
    EXPECT_EQ(committed.size(), 1u) << "nothing moved, nothing to commit";
}

}  // namespace
