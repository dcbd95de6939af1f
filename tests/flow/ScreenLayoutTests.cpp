/*
 * Lays out a real race session's user interface at eight window sizes and checks the resulting
 * rectangles, without simulating a race. For each size the fixture builds a session on an
 * in-memory store and a fixed clock, then fits its canvas to the window. A test names the root
 * objects to look at, the fixture switches off the canvas's other children and collects the UI
 * nodes, and the geometry helpers compare them. Fitting has to come before collecting, because the
 * rectangles are judged against the fitted canvas.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "game/flow/RaceSession.h"

namespace {

using engine::Rect;
using engine::Vec2;

/// A session's screens fitted to a window, one screen or window shown at a time.
class ScreenLayoutTest : public ::testing::TestWithParam<Vec2> {
  protected:
    // Runs anew for each test at each window size, so whatever one test switches on or off can't
    // reach the next. The session gets the addresses of the fixture's store and clock, and both
    // must stay alive as long as it does.
    void SetUp() override {
        game::RaceSessionSettings settings;
        settings.store = &store;
        settings.clock = &clock;
        settings.seed = 1;
        session = std::make_unique<game::RaceSession>(settings);
        canvas = session->screens().canvas->getComponent<engine::Canvas>();
        canvas->fitToScreen(GetParam());
    }

    /// Shows only `roots` (and within them every replay-only or optional part).
    std::vector<engine::UiNode> show(const std::vector<engine::GameObject*>& roots) {
        // Only direct children of the canvas are compared with `roots`. An object nested deeper
        // would not be matched, and the child that holds it would be switched off.
        for (engine::GameObject* child : session->screens().canvas->children()) {
            child->setActive(std::find(roots.begin(), roots.end(), child) != roots.end());
        }
        const game::ScreenSet& s = session->screens();
        // These flags are set whichever screen was asked for, so callers needn't know which screen
        // owns which part. Without this, a clash with a button that is hidden at the start would
        // go unnoticed.
        for (engine::Button* optional :
             {s.race.skipReplayButton, s.race.cameraButton, s.race.racerViewLeftButton,
              s.race.racerViewRightButton, s.setup.editButton}) {
            optional->gameObject().setActive(true);
        }
        s.race.splitPanel->setActive(true);
        // With every row on, the leaderboard is measured at its fullest.
        for (const game::LeaderboardRowWidgets& row : s.leaderboard.rows) {
            row.button->gameObject().setActive(true);
        }
        return engine::collectUi(session->scene());
    }

    /// What a player reads or presses: texts and selectables.
    static bool isContent(const engine::GameObject& o) {
        return o.getComponent<engine::Text>() != nullptr ||
               o.getComponent<engine::Selectable>() != nullptr;
    }
    static bool isAncestor(const engine::GameObject* a, const engine::GameObject* b) {
        // Starts at the parent, so an object is not its own ancestor, and ends at a root, whose
        // parent is null.
        for (const engine::GameObject* o = b->parent(); o != nullptr; o = o->parent()) {
            if (o == a) {
                return true;
            }
        }
        return false;
    }
    static bool overlap(const Rect& a, const Rect& b) {
        // The shared width is the nearer right edge minus the farther left edge, and is negative
        // when the two lie apart. Spans 0 to 100 and 99.6 to 200 share 0.4, which the half-unit
        // tolerance below still counts as merely touching.
        const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
        const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
        return w > 0.5f && h > 0.5f;
    }
    static std::string describe(const engine::UiNode& n) {
        std::ostringstream out;
        out << n.object->name << " (" << n.rect.x << ", " << n.rect.y << ", " << n.rect.width
            << " x " << n.rect.height << ")";
        return out.str();
    }

    /// Every text and widget of `roots` lies on the canvas, none overlaps another, and no
    /// text is smaller than 30 canvas pixels (as large, against the window's shorter side, as
    /// on a 1280 × 720 screen).
    void expectTidy(const std::string& what, const std::vector<engine::GameObject*>& roots) {
        const Rect area = canvas->rect();
        std::vector<engine::UiNode> content;
        for (const engine::UiNode& n : show(roots)) {
            if (isContent(*n.object)) {
                content.push_back(n);
            }
        }
        // With nothing collected the loops below would pass without checking anything. A failed
        // ASSERT leaves only this function, so the caller goes on to its next screen.
        ASSERT_FALSE(content.empty()) << what;
        for (std::size_t i = 0; i < content.size(); ++i) {
            const engine::UiNode& a = content[i];
            // Half a canvas unit of slack on each side absorbs rounding in the layout. The
            // canvas's own area starts at 0, 0.
            EXPECT_TRUE(a.rect.x >= -0.5f && a.rect.y >= -0.5f &&
                        a.rect.x + a.rect.width <= area.width + 0.5f &&
                        a.rect.y + a.rect.height <= area.height + 0.5f)
                << what << ": " << describe(a) << " leaves the canvas " << area.width << " x "
                << area.height;
            if (const auto* text = a.object->getComponent<engine::Text>()) {
                EXPECT_GE(text->fontSize, 30.0f) << what << ": " << describe(a);
            }
            // Starting at i + 1 compares each pair once and no node with itself: three nodes give
            // 0-1, 0-2 and 1-2.
            for (std::size_t j = i + 1; j < content.size(); ++j) {
                const engine::UiNode& b = content[j];
                // A caption lies inside its button by design, so nested pairs are skipped. Both
                // directions are tried, so the order of the collected nodes doesn't matter.
                if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) {
                    continue;
                }
                EXPECT_FALSE(overlap(a.rect, b.rect))
                    << what << ": " << describe(a) << " overlaps " << describe(b);
            }
        }
    }

    // Declared before the session, as is the clock, and therefore destroyed after it: the session
    // holds pointers to both.
    engine::PreferenceStore store{":memory:"};
    // A constant second and date keep any text built from them the same on each run.
    struct : game::DeviceClock {
        int currentSecond() const override { return 0; }
        std::string dateText() const override { return "1/1/2024"; }
    } clock;
    std::unique_ptr<game::RaceSession> session;
    // Borrowed from the session, which owns the scene. It is set in SetUp and must not be used
    // once the session is gone.
    engine::Canvas* canvas = nullptr;
};

TEST_P(ScreenLayoutTest, EveryScreenAndWindowFitsWithNothingOverlapping) {
    const game::ScreenSet& s = session->screens();
    expectTidy("setup", {s.SetupScreen});
    // The controls are shown together with the screen here and for the race, so a clash between
    // the two groups is caught as well.
    expectTidy("countdown", {s.CountdownScreen, s.controls.root});
    expectTidy("race", {s.RaceScreen, s.controls.root});
    expectTidy("finish", {s.FinishScreen});
    expectTidy("start", {s.StartScreen});
    expectTidy("leaderboard", {s.LeaderboardScreen});
    expectTidy("creator", {s.CharacterCreatorScreen});
    expectTidy("transition", {s.TransitionScreen});
    expectTidy("blip", {s.blip.root});
    // Each window is laid out alone. What it covers on the screen beneath is no overlap in the
    // sense of this test.
    for (const auto& [name, window] :
         {std::pair{"name window", s.nameInputWindow}, std::pair{"settings", s.settingsWindow.root},
          std::pair{"tips", s.tipsWindow.root}, std::pair{"unlock", s.unlockWindow.root},
          std::pair{"welcome", s.welcomeWindow.root}, std::pair{"help", s.helpWindow.root},
          std::pair{"credits", s.creditsWindow.root}}) {
        expectTidy(name, {window});
    }
}

TEST_P(ScreenLayoutTest, TheLegButtonsAreLargeEnoughForThumbs) {
    const game::ScreenSet& s = session->screens();
    // Called for its effect on what is active; the returned nodes aren't needed.
    show({s.RaceScreen, s.controls.root});
    const Vec2 window = GetParam();
    const float shorter = std::min(window.x, window.y);
    // On a phone's shape a third of the shorter side is about a thumb's width; windows near
    // to square (desktops, played with keys or a mouse) give the layouts less room.
    const float share = std::max(window.x, window.y) / shorter >= 1.6f ? 0.3f : 0.2f;
    // The two legs are measured separately, in width and in height. At 1280 x 720 the ratio is
    // 1.78, so each side needs 0.3 * 720 = 216 window pixels; at 1024 x 768 it is 1.33, so 0.2 *
    // 768 = 153.6 are enough.
    for (const engine::Button* leg : {s.controls.left, s.controls.right}) {
        const Rect r = leg->gameObject().getComponent<engine::RectTransform>()->canvasRect();
        // canvasRect is in canvas units, and the canvas's scale turns them into the window pixels
        // that `shorter` is measured in.
        EXPECT_GE(r.width * canvas->scale(), share * shorter) << leg->gameObject().name;
        EXPECT_GE(r.height * canvas->scale(), share * shorter) << leg->gameObject().name;
    }
}

// Wide, upright and square windows, so that layouts depending on the window's shape are covered
// along with plain scaling.
INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest,
                         ::testing::Values(Vec2{1280.0f, 720.0f}, Vec2{640.0f, 360.0f},
                                           Vec2{3840.0f, 2160.0f}, Vec2{1024.0f, 768.0f},
                                           Vec2{720.0f, 1280.0f}, Vec2{1080.0f, 2400.0f},
                                           Vec2{768.0f, 1024.0f}, Vec2{360.0f, 360.0f}),
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                             // Names a case like 1280x720. GoogleTest wants unique names made of
                             // letters, digits and underscores, so the sizes are cut to whole
                             // numbers; two sizes differing only in their fractions would clash.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
