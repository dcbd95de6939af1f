/*
 * Feeds raw pointer events into the dispatcher and checks which button receives them, in what
 * order its events are raised and what state it shows. A press picks the button under the pointer,
 * and that button then owns the gesture until the same pointer is released, wherever it moves.
 * Each pointer id is tracked on its own, so two fingers can hold two buttons. Most checks read the
 * journal with takeJournal, which also empties it, so each expectation covers only what happened
 * since the previous one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "tests/engine/ui/UiStage.h"

namespace {

using engine::Vec2;
using Journal = std::vector<std::string>;

constexpr int kMouse = engine::Input::kMousePointerId;
constexpr int kFinger1 = 1;
constexpr int kFinger2 = 2;

// The two leg buttons of the race screen, bottom left and bottom right.
struct LegButtons : uitest::UiStage {
    // Left covers x 100 to 400 and Right x 1520 to 1820, both y 800 to 1000. The two points below
    // lie well inside them, leaving room for small moves that stay on the button.
    engine::Button& left = addButton("Left", {100.0f, 800.0f}, {300.0f, 200.0f});
    engine::Button& right = addButton("Right", {1520.0f, 800.0f}, {300.0f, 200.0f});
    static constexpr Vec2 kOnLeft{200.0f, 900.0f};
    static constexpr Vec2 kOnRight{1600.0f, 900.0f};
};

TEST(UiInputTest, PressAndReleaseRaiseDownUpClickInOrderAndShowPressed) {
    LegButtons stage;
    stage.input.pointerDown(kMouse, LegButtons::kOnLeft);
    EXPECT_EQ(stage.takeJournal(), Journal{"Left.down"});
    EXPECT_TRUE(stage.left.isPressed());
    EXPECT_EQ(stage.left.state(), engine::Selectable::State::Pressed);
    EXPECT_EQ(stage.left.currentColor(), stage.left.colors.pressed);
    EXPECT_FALSE(stage.right.isPressed());

    // The release is 5 units from the press and still on the button, too little to count as a
    // drag, so it makes a click.
    stage.input.pointerUp(kMouse, LegButtons::kOnLeft + Vec2(5.0f, 0.0f));
    EXPECT_EQ(stage.takeJournal(), (Journal{"Left.up", "Left.click"}));
    EXPECT_FALSE(stage.left.isPressed());
}

TEST(UiInputTest, ReleaseOutsideStillReachesTheButtonButIsNoClick) {
    LegButtons stage;
    // Pressed at the right edge, slid a few pixels (not a drag) off the button and released.
    stage.input.pointerDown(kFinger1, {398.0f, 900.0f});
    // The button ends at x 400, so 403 is just outside it. With only 5 units of movement no drag
    // starts, hence no drag or dragEnd in the journal.
    stage.input.pointerMove(kFinger1, {403.0f, 900.0f});
    stage.input.pointerUp(kFinger1, {403.0f, 900.0f});
    EXPECT_EQ(stage.takeJournal(), (Journal{"Left.down", "Left.up"}));
}

TEST(UiInputTest, DragStartingOnButtonRaisesDragsThenDragEndAndNoClick) {
    LegButtons stage;
    std::vector<engine::PointerEvent> drags;
    // This second listener takes the event itself. The one writing the journal takes no argument,
    // and both run for each drag.
    stage.left.onDrag.addListener([&](const engine::PointerEvent& e) { drags.push_back(e); });

    stage.input.pointerDown(kFinger1, LegButtons::kOnLeft);
    stage.input.pointerMove(kFinger1, LegButtons::kOnLeft + Vec2(0.0f, -6.0f));  // under threshold
    EXPECT_EQ(stage.takeJournal(), Journal{"Left.down"});
    stage.input.pointerMove(kFinger1, LegButtons::kOnLeft + Vec2(0.0f, -40.0f));
    stage.input.pointerMove(kFinger1, LegButtons::kOnLeft + Vec2(0.0f, -400.0f));  // far off it
    stage.input.pointerUp(kFinger1, LegButtons::kOnLeft + Vec2(0.0f, -400.0f));
    EXPECT_EQ(stage.takeJournal(), (Journal{"Left.drag", "Left.drag", "Left.up", "Left.dragEnd"}));

    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[0].pointerId, kFinger1);
    EXPECT_EQ(drags[0].pressPosition, LegButtons::kOnLeft);
    // The delta is counted from the previous move, including one too small to be reported: -40 -
    // (-6) = -34, and then -400 - (-40) = -360. The press position stays the same throughout.
    EXPECT_EQ(drags[0].delta, Vec2(0.0f, -34.0f));
    EXPECT_EQ(drags[1].delta, Vec2(0.0f, -360.0f));
}

// The owner is settled at the press. This one lands on empty canvas, so sliding onto a button and
// letting go there raises nothing on it.
TEST(UiInputTest, GestureStartingElsewhereNeverReachesAButton) {
    LegButtons stage;
    stage.input.pointerDown(kFinger1, {960.0f, 500.0f});
    stage.input.pointerMove(kFinger1, LegButtons::kOnLeft);
    stage.input.pointerUp(kFinger1, LegButtons::kOnLeft);
    EXPECT_TRUE(stage.takeJournal().empty());
}

TEST(UiInputTest, TwoTouchesOnTwoButtonsAreIndependent) {
    LegButtons stage;
    stage.input.pointerDown(kFinger1, LegButtons::kOnLeft);
    stage.input.pointerDown(kFinger2, LegButtons::kOnRight);
    EXPECT_TRUE(stage.left.isPressed());
    EXPECT_TRUE(stage.right.isPressed());
    EXPECT_EQ(stage.takeJournal(), (Journal{"Left.down", "Right.down"}));

    // Finger 2 drags its button; finger 1 lifts: each event goes to its own finger's button.
    stage.input.pointerMove(kFinger2, LegButtons::kOnRight + Vec2(0.0f, -50.0f));
    // Finger 1 never moved, so its lift is a click, even though finger 2 is in the middle of a
    // drag.
    stage.input.pointerUp(kFinger1, LegButtons::kOnLeft);
    EXPECT_EQ(stage.takeJournal(), (Journal{"Right.drag", "Left.up", "Left.click"}));
    EXPECT_FALSE(stage.left.isPressed());
    EXPECT_TRUE(stage.right.isPressed());

    // A lift of a finger that holds nothing touches neither.
    stage.input.pointerUp(kFinger1, LegButtons::kOnRight);
    EXPECT_TRUE(stage.takeJournal().empty());
    stage.input.pointerUp(kFinger2, LegButtons::kOnRight);
    // The last lift is back at the press point, but the earlier move of 50 had already made this a
    // drag, and returning does not turn it into a click again.
    EXPECT_EQ(stage.takeJournal(), (Journal{"Right.up", "Right.dragEnd"}));
}

// Each case makes the left button unavailable in a different way before the press, then plays a
// whole gesture over it. The spoil function gets the stage by reference and changes it in place.
TEST(UiInputTest, InactiveDisabledAndNonInteractableButtonsGetNothing) {
    struct Case {
        const char* what;
        std::function<void(LegButtons&)> spoil;
    };
    const std::vector<Case> cases{
        {"hidden", [](LegButtons& s) { s.left.gameObject().setActive(false); }},
        {"parent hidden",
         [](LegButtons& s) {
             // The group fills the canvas from its top left corner, so the button keeps its place
             // when it is moved under it. Only the hidden parent can be what stops the press.
             auto& group = s.addBox("Controls", {0.0f, 0.0f}, {1920.0f, 1080.0f});
             s.left.gameObject().setParent(&group);
             group.setActive(false);
         }},
        {"not interactable", [](LegButtons& s) { s.left.interactable = false; }},
        {"component disabled", [](LegButtons& s) { s.left.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        // A fresh stage for each case keeps one case's change from leaking into the next.
        LegButtons stage;
        c.spoil(stage);
        stage.input.pointerDown(kFinger1, LegButtons::kOnLeft);
        stage.input.pointerMove(kFinger1, LegButtons::kOnLeft + Vec2(0.0f, -50.0f));
        stage.input.pointerUp(kFinger1, LegButtons::kOnLeft);
        EXPECT_TRUE(stage.takeJournal().empty()) << c.what;
        EXPECT_FALSE(stage.left.isPressed()) << c.what;
        // The other button still works, through the same dispatcher.
        stage.input.pointerDown(kFinger2, LegButtons::kOnRight);
        stage.input.pointerUp(kFinger2, LegButtons::kOnRight);
        EXPECT_EQ(stage.takeJournal(), (Journal{"Right.down", "Right.up", "Right.click"}))
            << c.what;
    }
}

TEST(UiInputTest, GestureEndsCleanlyWhenTheButtonChangesMidPress) {
    // Made non-interactable while held: the release still arrives (no stuck leg), the click not.
    {
        LegButtons stage;
        stage.input.pointerDown(kFinger1, LegButtons::kOnLeft);
        stage.left.interactable = false;
        stage.input.pointerMove(kFinger1, LegButtons::kOnLeft + Vec2(0.0f, -50.0f));
        stage.input.pointerUp(kFinger1, LegButtons::kOnLeft);
        // The move of 50 raises no drag while the button is not interactable, but it still counts
        // as one, so the gesture closes with dragEnd.
        EXPECT_EQ(stage.takeJournal(), (Journal{"Left.down", "Left.up", "Left.dragEnd"}));
    }
    // Hidden while held: nothing more arrives, and shown again it is not stuck pressed.
    {
        LegButtons stage;
        stage.input.pointerDown(kFinger1, LegButtons::kOnLeft);
        stage.left.gameObject().setActive(false);
        stage.input.pointerUp(kFinger1, LegButtons::kOnLeft);
        stage.left.gameObject().setActive(true);
        EXPECT_EQ(stage.takeJournal(), Journal{"Left.down"});
        // Being hidden must clear the pressed state as well, since no up event is raised that a
        // listener could react to.
        EXPECT_FALSE(stage.left.isPressed());
    }
    // Destroyed while held: the release finds nothing and the other button is untouched.
    {
        LegButtons stage;
        stage.input.pointerDown(kFinger1, LegButtons::kOnLeft);
        // The reference stage.left must not be used after this. The journal holds plain strings,
        // so it can still be read.
        stage.scene.destroy(stage.left.gameObject());
        stage.scene.runFrames(1);
        stage.input.pointerUp(kFinger1, LegButtons::kOnLeft);
        EXPECT_EQ(stage.takeJournal(), Journal{"Left.down"});
    }
}

// Bottom covers 100 to 500 and Top 300 to 700 on both axes, so they overlap between 300 and 500.
// The caption lies over both up to 600 but lets presses through, while the icon is hit and hands
// the press to the button it belongs to.
TEST(UiInputTest, TopmostRaycastTargetWins) {
    uitest::UiStage stage;
    auto& bottom = stage.addButton("Bottom", {100.0f, 100.0f}, {400.0f, 400.0f});
    stage.addButton("Top", {300.0f, 300.0f}, {400.0f, 400.0f});  // a later sibling: on top
    auto& icon = stage.addBox("Icon", {0.0f, 0.0f}, {100.0f, 100.0f}, &bottom.gameObject());
    icon.addComponent<engine::Image>();
    auto& caption = stage.addBox("Caption", {0.0f, 0.0f}, {600.0f, 600.0f});
    caption.addComponent<engine::Text>().text = "over both, yet no raycast target";

    // An overlay on a canvas made earlier but sorted above.
    auto& overlayCanvas = stage.scene.createObject("OverlayCanvas");
    overlayCanvas.addComponent<engine::Canvas>().sortOrder = 1;
    auto& shade = stage.scene.createObject("Shade", &overlayCanvas);
    auto& shadeLayout = shade.addComponent<engine::RectTransform>();
    shadeLayout.setAnchor({0.0f, 0.0f});
    shadeLayout.pivot = {0.0f, 0.0f};
    shadeLayout.position = {1000.0f, 0.0f};
    shadeLayout.size = {920.0f, 1080.0f};
    shade.addComponent<engine::Panel>();
    // This button is created after the shade but sits on the main canvas, which is sorted lower,
    // so the shade covers it.
    auto& under = stage.addButton("UnderShade", {1200.0f, 100.0f}, {200.0f, 200.0f});

    struct Case {
        Vec2 at;
        const char* expected;  // the button that gets the press, or "" for none
    };
    // Returns the name of the button that got the press, cut from the first journal entry:
    // "Top.down" gives "Top". No entry gives an empty string. Each call releases its pointer and
    // empties the journal, so calls do not affect each other.
    auto pressAt = [&](Vec2 at) {
        stage.input.pointerDown(kFinger1, at);
        stage.input.pointerUp(kFinger1, at);
        const Journal journal = stage.takeJournal();
        return journal.empty() ? std::string()
                               : journal.front().substr(0, journal.front().find('.'));
    };
    for (const Case& c :
         {Case{{400.0f, 400.0f}, "Top"}, Case{{150.0f, 350.0f}, "Bottom"},
          Case{{150.0f, 150.0f}, "Bottom"},  // on its icon: passed up to it
          Case{{650.0f, 650.0f}, "Top"}, Case{{50.0f, 50.0f}, ""}, Case{{1300.0f, 200.0f}, ""}}) {
        EXPECT_EQ(pressAt(c.at), c.expected) << c.at.x << "," << c.at.y;
    }

    // A non-interactable button on top still shields the one under it.
    stage.scene.find("Top")->getComponent<engine::Button>()->interactable = false;
    // An empty result rather than "Bottom" shows that the press stops at the topmost button and
    // does not fall through.
    EXPECT_EQ(pressAt({400.0f, 400.0f}), "");
    // Canvases stack by sort order, not by when they were made.
    stage.canvas.sortOrder = 2;
    // The main canvas at 2 now lies above the overlay at 1, so its button is hit before the shade.
    EXPECT_EQ(pressAt({1300.0f, 200.0f}), "UnderShade");
    // Puts the overlay back on top, so that hiding it is the only thing that can uncover the
    // button below.
    stage.canvas.sortOrder = 0;
    // With the overlay hidden, the button under it is reachable.
    overlayCanvas.setActive(false);
    EXPECT_EQ(pressAt({1300.0f, 200.0f}), "UnderShade");
    EXPECT_EQ(engine::selectableAt(stage.scene, {1300.0f, 200.0f}), &under);
}

TEST(UiInputTest, OnlyTheMouseHighlightsWhatItHovers) {
    LegButtons stage;
    stage.input.pointerMove(kMouse, LegButtons::kOnLeft);
    EXPECT_EQ(stage.left.state(), engine::Selectable::State::Highlighted);
    EXPECT_EQ(stage.left.currentColor(), stage.left.colors.highlighted);
    stage.input.pointerMove(kMouse, LegButtons::kOnRight);
    EXPECT_EQ(stage.left.state(), engine::Selectable::State::Normal);
    EXPECT_EQ(stage.right.state(), engine::Selectable::State::Highlighted);
    // Without this call the last hovered button would stay highlighted, as no further move arrives
    // to take the hover away.
    stage.input.mouseLeft();
    EXPECT_EQ(stage.right.state(), engine::Selectable::State::Normal);

    stage.input.pointerMove(kFinger1, LegButtons::kOnLeft);
    EXPECT_EQ(stage.left.state(), engine::Selectable::State::Normal);
    // Hovering changes only the look of a button and raises none of the journalled events.
    EXPECT_TRUE(stage.takeJournal().empty());
}

}  // namespace
