/*
 * Checks how rects are placed from anchors, pivot, position and size, how a canvas picks its scale
 * and size for a given window, and in what order the interface is drawn. Rects are read back
 * through canvasRect(), which works up through the parents to the canvas, so fitting the canvas to
 * another window changes the results of layouts nobody touched. Expected values are in canvas
 * units, with y growing downwards from the top left corner. The last tests go through collectUi,
 * which flattens the scene into a list of nodes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Panel.h"
#include "engine/ui/UiTree.h"
#include "tests/engine/ui/UiStage.h"

namespace {

using engine::Rect;
using engine::Vec2;

// The size is added to the span between the anchors, and the pivot names the point of the rect
// that sits at the same fraction of that span, moved by position. For the top bar the span is 1920
// wide, so the width is 1920 - 40 = 1880, and the left edge is 960 - 0.5 * 1880 = 20.
TEST(LayoutTest, AnchorsPivotPositionAndSizePlaceTheRect) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    const Rect canvas{0.0f, 0.0f, 1920.0f, 1080.0f};
    const std::vector<Case> cases{
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.0f, 0.0f},
         {200.0f, 100.0f},
         {860.0f, 490.0f, 200.0f, 100.0f}},
        {"top left corner",
         {0.0f, 0.0f},
         {0.0f, 0.0f},
         {0.0f, 0.0f},
         {10.0f, 20.0f},
         {300.0f, 50.0f},
         {10.0f, 20.0f, 300.0f, 50.0f}},
        {"bottom right, pivot there too",
         {1.0f, 1.0f},
         {1.0f, 1.0f},
         {1.0f, 1.0f},
         {-10.0f, -10.0f},
         {100.0f, 50.0f},
         {1810.0f, 1020.0f, 100.0f, 50.0f}},
        {"full width bar at the top, inset 20 each side",
         {0.0f, 0.0f},
         {1.0f, 0.0f},
         {0.5f, 0.0f},
         {0.0f, 0.0f},
         {-40.0f, 80.0f},
         {20.0f, 0.0f, 1880.0f, 80.0f}},
        {"stretched with a margin",
         {0.0f, 0.0f},
         {1.0f, 1.0f},
         {0.5f, 0.5f},
         {0.0f, 0.0f},
         {-100.0f, -100.0f},
         {50.0f, 50.0f, 1820.0f, 980.0f}},
        {"right half, moved down",
         {0.5f, 0.0f},
         {1.0f, 1.0f},
         {0.0f, 0.0f},
         {0.0f, 30.0f},
         {0.0f, 0.0f},
         {960.0f, 30.0f, 960.0f, 1080.0f}},
    };
    for (const Case& c : cases) {
        engine::Scene scene;
        auto& layout = scene.createObject("o").addComponent<engine::RectTransform>();
        layout.anchorMin = c.anchorMin;
        layout.anchorMax = c.anchorMax;
        layout.pivot = c.pivot;
        layout.position = c.position;
        layout.size = c.size;
        EXPECT_EQ(layout.rectIn(canvas), c.expected) << c.what;
        // This object has no canvas above it, so canvasRect() must fall back to a 1920 by 1080
        // area and agree with the explicit call.
        EXPECT_EQ(layout.canvasRect(), c.expected) << c.what << " (default canvas at the root)";
    }
}

// The window covers x 100 to 900 and y 200 to 800. Anchor and pivot both at the bottom right put
// the child's far corner on (900, 800), and taking off its size of 200 by 100 gives (700, 700).
TEST(LayoutTest, ChildrenLayOutInTheNearestRectAboveThem) {
    uitest::UiStage stage;
    auto& window = stage.addBox("Window", {100.0f, 200.0f}, {800.0f, 600.0f});
    auto& group = stage.scene.createObject("Group", &window);  // no rect: passed through
    auto& child = stage.scene.createObject("Confirm", &group);
    auto& layout = child.addComponent<engine::RectTransform>();
    layout.setAnchor({1.0f, 1.0f});
    layout.pivot = {1.0f, 1.0f};
    layout.size = {200.0f, 100.0f};
    EXPECT_EQ(layout.canvasRect(), (Rect{700.0f, 700.0f, 200.0f, 100.0f}));
}

TEST(LayoutTest, FittedCanvasScalesUniformlyAndGrowsInTheSpareAxis) {
    uitest::UiStage stage;
    auto& corner = stage.scene.createObject("Corner", &stage.root);
    auto& layout = corner.addComponent<engine::RectTransform>();
    layout.setAnchor({1.0f, 1.0f});
    layout.pivot = {1.0f, 1.0f};
    layout.size = {100.0f, 100.0f};

    EXPECT_EQ(layout.canvasRect(), (Rect{1820.0f, 980.0f, 100.0f, 100.0f}));  // headless

    stage.canvas.fitToScreen({2560.0f, 1440.0f});  // same shape, larger
    EXPECT_FLOAT_EQ(stage.canvas.scale(), 4.0f / 3.0f);
    EXPECT_EQ(stage.canvas.size(), Vec2(1920.0f, 1080.0f));
    // Screen points are divided by the scale: 2560 / (4/3) = 1920 and 1440 / (4/3) = 1080.
    EXPECT_EQ(stage.canvas.screenToCanvas({2560.0f, 1440.0f}), Vec2(1920.0f, 1080.0f));

    stage.canvas.fitToScreen({2400.0f, 1080.0f});  // wider: the extra width is canvas room
    EXPECT_FLOAT_EQ(stage.canvas.scale(), 1.0f);
    EXPECT_EQ(stage.canvas.size(), Vec2(2400.0f, 1080.0f));
    // The layout was not touched, yet it follows the right edge of the wider canvas: 2400 - 100 =
    // 2300.
    EXPECT_EQ(layout.canvasRect(), (Rect{2300.0f, 980.0f, 100.0f, 100.0f}));

    stage.canvas.fitToScreen({0.0f, 1080.0f});  // a minimised window changes nothing
    EXPECT_EQ(stage.canvas.size(), Vec2(2400.0f, 1080.0f));
}

// The scale is the smaller of shorter side / 1080 and longer side / 1600, and the canvas is the
// window divided by it. For 1280 x 720 that is min(0.667, 0.8), giving 1920 x 1080. For 1024 x 768
// it is min(0.711, 0.64), giving 1600 x 1200, so the shorter side can exceed 1080 but not fall
// below it. A square window counts as landscape.
TEST(LayoutTest, TheShorterSideIsAlways1080AndTheLongerAtLeast1600) {
    struct Case {
        Vec2 window;
        float scale;
        Vec2 canvas;
        engine::CanvasOrientation orientation;
    };
    using engine::CanvasOrientation;
    const std::vector<Case> cases{
        {{1280.0f, 720.0f}, 2.0f / 3.0f, {1920.0f, 1080.0f}, CanvasOrientation::Landscape},
        {{720.0f, 1280.0f}, 2.0f / 3.0f, {1080.0f, 1920.0f}, CanvasOrientation::Portrait},
        {{640.0f, 360.0f}, 1.0f / 3.0f, {1920.0f, 1080.0f}, CanvasOrientation::Landscape},
        {{3840.0f, 2160.0f}, 2.0f, {1920.0f, 1080.0f}, CanvasOrientation::Landscape},
        {{1080.0f, 2400.0f}, 1.0f, {1080.0f, 2400.0f}, CanvasOrientation::Portrait},
        // Nearer to square than 1600:1080 the longer side decides, so the layouts' room fits.
        {{1024.0f, 768.0f}, 0.64f, {1600.0f, 1200.0f}, CanvasOrientation::Landscape},
        {{800.0f, 800.0f}, 0.5f, {1600.0f, 1600.0f}, CanvasOrientation::Landscape},
    };
    for (const Case& c : cases) {
        engine::Canvas canvas;
        canvas.fitToScreen(c.window);
        EXPECT_FLOAT_EQ(canvas.scale(), c.scale) << c.window.x << "x" << c.window.y;
        // Dividing by scales such as 1/3 rounds, so the size is compared with a small tolerance.
        EXPECT_NEAR(canvas.size().x, c.canvas.x, 0.01f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(canvas.size().y, c.canvas.y, 0.01f) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(canvas.orientation(), c.orientation) << c.window.x << "x" << c.window.y;
    }
}

TEST(LayoutTest, APortraitCanvasUsesThePortraitLayoutsAndOffsetsMoveTheWholeRect) {
    uitest::UiStage stage;
    auto& panel = stage.addBox("Panel", {60.0f, 100.0f}, {700.0f, 500.0f});
    auto& layout = *panel.getComponent<engine::RectTransform>();
    // On the 1080 x 1920 canvas the width is 1080 - 80 = 1000, centred on x 540, so the left edge
    // is at 40. The bottom edge is 40 above the canvas bottom, at 1880, and the height of 300 puts
    // the top at 1580.
    layout.portrait = engine::RectLayout{
        {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -40.0f}, {-80.0f, 300.0f}};
    auto& child = stage.addBox("Child", {10.0f, 10.0f}, {100.0f, 50.0f}, &panel);

    EXPECT_EQ(layout.canvasRect(), (Rect{60.0f, 100.0f, 700.0f, 500.0f}));
    stage.canvas.fitToScreen({720.0f, 1280.0f});  // a phone held upright: 1080 × 1920
    EXPECT_EQ(layout.canvasRect(), (Rect{40.0f, 1580.0f, 1000.0f, 300.0f}));
    EXPECT_EQ(child.getComponent<engine::RectTransform>()->canvasRect(),
              (Rect{50.0f, 1590.0f, 100.0f, 50.0f}))
        << "a rect without a portrait layout keeps its own inside the moved parent";
    // The offset comes on top of whichever layout is in use, and children inherit it: the panel
    // goes from x 40 to -160 and the child from 50 to -150. Nothing is clamped to the canvas.
    layout.offset = {-200.0f, 0.0f};
    std::vector<Rect> drawn;
    for (const engine::UiNode& node : engine::collectUi(stage.scene)) {
        drawn.push_back(node.rect);
    }
    // The canvas object itself is the first node, with the whole canvas as its rect.
    EXPECT_EQ(drawn, (std::vector<Rect>{{0.0f, 0.0f, 1080.0f, 1920.0f},
                                        {-160.0f, 1580.0f, 1000.0f, 300.0f},
                                        {-150.0f, 1590.0f, 100.0f, 50.0f}}));
}

// Root canvases are sorted by sortOrder, so the background at -1 comes before the main canvas at 5
// although it was created later. Within a canvas a parent precedes its children, and a whole
// subtree precedes the next sibling, which is why Footer follows everything inside Window.
// Inactive objects are left out.
TEST(LayoutTest, DrawOrderFollowsCanvasSortOrderThenTheHierarchy) {
    uitest::UiStage stage;
    stage.canvas.sortOrder = 5;
    auto& window = stage.addBox("Window", {0.0f, 0.0f}, {500.0f, 500.0f});
    stage.addBox("Title", {0.0f, 0.0f}, {500.0f, 50.0f}, &window);
    stage.addBox("Hidden", {0.0f, 0.0f}, {10.0f, 10.0f}, &window).setActive(false);
    stage.addBox("Footer", {0.0f, 450.0f}, {500.0f, 50.0f});
    auto& background = stage.scene.createObject("Background");
    background.addComponent<engine::Canvas>().sortOrder = -1;
    background.addComponent<engine::Panel>();
    auto& nested = stage.scene.createObject("Popup", &window);
    nested.addComponent<engine::Canvas>();  // drawn in place, inside its parent canvas
    stage.addBox("PopupText", {5.0f, 5.0f}, {50.0f, 50.0f}, &nested);
    stage.scene.createObject("World");  // not interface at all

    std::vector<std::string> order;
    for (const engine::UiNode& node : engine::collectUi(stage.scene)) {
        order.push_back(node.object->name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Background", "Canvas", "Window", "Title", "Popup",
                                               "PopupText", "Footer"}));
}

}  // namespace
