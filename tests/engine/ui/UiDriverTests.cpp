/*
 * Drives widgets by object name instead of by screen position, and checks both what the calls
 * return and which events the buttons raise. A press leaves its pointer down on the widget until a
 * matching release, so the calls of one test build on each other. A refused call returns false and
 * writes an error line to the log, which loggedErrors counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDriver.h"
#include "tests/engine/ui/UiStage.h"

namespace {

using engine::Vec2;
using Journal = std::vector<std::string>;
namespace ui = engine::ui;

// The members are initialised in the order they are declared, so controls has to stay above the
// buttons that take it as their parent. It fills the canvas from its top left corner, so the
// buttons' corners are canvas coordinates too, and hiding it hides both.
struct RaceControls : uitest::UiStage {
    engine::GameObject& controls = addBox("Controls", {0.0f, 0.0f}, {1920.0f, 1080.0f});
    engine::Button& left = addButton("LeftButton", {100.0f, 800.0f}, {300.0f, 200.0f}, &controls);
    engine::Button& right =
        addButton("RightButton", {1520.0f, 800.0f}, {300.0f, 200.0f}, &controls);
};

// Runs `call` with the log quiet and returns how many error lines it wrote.
template <class F>
int loggedErrors(F&& call) {
    engine::Log::setEcho(false);
    // Clearing first keeps lines from earlier calls out of the count. Turning the echo off does
    // not stop lines from being recorded, or the count would find none.
    engine::Log::clear();
    call();
    engine::Log::setEcho(true);
    return engine::Log::count("ERROR:");
}

TEST(UiDriverTest, PressReleaseClickAndDragByName) {
    RaceControls stage;
    EXPECT_TRUE(ui::pressButton(stage.scene, "RightButton"));
    EXPECT_TRUE(stage.right.isPressed());
    EXPECT_TRUE(ui::releaseButton(stage.scene, "RightButton"));
    EXPECT_EQ(stage.takeJournal(),
              (Journal{"RightButton.down", "RightButton.up", "RightButton.click"}));

    EXPECT_TRUE(ui::clickButton(stage.scene, "LeftButton"));
    EXPECT_EQ(stage.takeJournal(),
              (Journal{"LeftButton.down", "LeftButton.up", "LeftButton.click"}));

    // A hurdle drag: the pointer stays down until released, and each further drag adds one.
    EXPECT_FALSE(ui::dragButton(stage.scene, "LeftButton", {0.0f, -4.0f}));  // not far enough
    EXPECT_TRUE(ui::dragButton(stage.scene, "LeftButton", {0.0f, -60.0f}));
    EXPECT_TRUE(ui::dragButton(stage.scene, "LeftButton", {0.0f, -60.0f}));
    EXPECT_TRUE(stage.left.isPressed());
    EXPECT_TRUE(ui::releaseButton(stage.scene, "LeftButton"));
    // Three drag calls give a single down, because they share one press. The gesture became a
    // drag, so the release ends with dragEnd and no click.
    EXPECT_EQ(stage.takeJournal(), (Journal{"LeftButton.down", "LeftButton.drag", "LeftButton.drag",
                                            "LeftButton.up", "LeftButton.dragEnd"}));
}

TEST(UiDriverTest, BothLegsHeldAtOnceWithTwoPointers) {
    RaceControls stage;
    EXPECT_TRUE(ui::pressButton(stage.scene, "LeftButton", 1));
    EXPECT_TRUE(ui::pressButton(stage.scene, "RightButton", 2));
    EXPECT_TRUE(stage.left.isPressed() && stage.right.isPressed());
    // Releasing needs the pointer that made the press. The refused call must leave both buttons
    // held, which the checks below rely on.
    EXPECT_EQ(loggedErrors([&] { EXPECT_FALSE(ui::releaseButton(stage.scene, "LeftButton", 2)); }),
              1);  // pointer 2 holds the other leg
    EXPECT_TRUE(ui::releaseButton(stage.scene, "LeftButton", 1));
    EXPECT_FALSE(stage.left.isPressed());
    EXPECT_TRUE(stage.right.isPressed());
}

TEST(UiDriverTest, MissingHiddenOrNonInteractableWidgetsRefuseAndSaySo) {
    RaceControls stage;
    stage.right.interactable = false;
    EXPECT_EQ(loggedErrors([&] { EXPECT_FALSE(ui::pressButton(stage.scene, "NoSuchButton")); }), 1);
    EXPECT_EQ(loggedErrors([&] { EXPECT_FALSE(ui::clickButton(stage.scene, "RightButton")); }), 1);
    // Nothing was pressed before this, so there is no press to release.
    EXPECT_EQ(loggedErrors([&] { EXPECT_FALSE(ui::releaseButton(stage.scene, "LeftButton")); }), 1);
    stage.controls.setActive(false);
    EXPECT_EQ(loggedErrors([&] { EXPECT_FALSE(ui::pressButton(stage.scene, "LeftButton")); }), 1);
    EXPECT_TRUE(stage.takeJournal().empty());
}

TEST(UiDriverTest, APressMadeBeforeTheControlsWereHiddenStillEnds) {
    RaceControls stage;
    EXPECT_TRUE(ui::pressButton(stage.scene, "LeftButton"));
    stage.controls.setActive(false);
    // Pressing a hidden button is refused, but a release must still succeed, or the pointer would
    // stay down for good. The hidden button gets neither up nor click.
    EXPECT_TRUE(ui::releaseButton(stage.scene, "LeftButton"));
    stage.controls.setActive(true);
    EXPECT_FALSE(stage.left.isPressed());
    EXPECT_EQ(stage.takeJournal(), Journal{"LeftButton.down"});
}

TEST(UiDriverTest, PressesByNameIgnoreOverlaysAndWorkOnAnySelectable) {
    RaceControls stage;
    auto& shade = stage.addBox("Shade", {0.0f, 0.0f}, {1920.0f, 1080.0f});
    shade.addComponent<engine::Panel>();
    auto& toggle =
        stage.addBox("GhostToggle", {10.0f, 10.0f}, {50.0f, 50.0f}).addComponent<engine::Toggle>();
    EXPECT_TRUE(ui::clickButton(stage.scene, "RightButton"));
    EXPECT_TRUE(ui::clickButton(stage.scene, "GhostToggle"));
    // All three entries are RightButton's down, up and click. The toggle was not made with
    // addButton, so it writes nothing to the journal.
    EXPECT_EQ(stage.takeJournal().size(), 3u);
    EXPECT_TRUE(toggle.isOn());
}

}  // namespace
