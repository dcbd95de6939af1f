#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game::layouts {

FinishScreenWidgets buildFinishScreen(engine::Scene& scene, engine::GameObject& parent) {
    using engine::TextAlignment;
    using namespace widgets;
    namespace names = screen_names;
    constexpr engine::Vec2 kTop{0.5f, 0.0f};
    FinishScreenWidgets finish;
    finish.root = &stretched(scene, "FinishScreen", parent);

    // The sheet leaves the bottom to the buttons: one row in landscape, two in portrait.
    engine::GameObject& sheet =
        place(scene, "ResultsPanel", *finish.root, {kTop, kTop, {0.0f, 40.0f}, {1160.0f, 820.0f}},
              {kTop, kTop, {0.0f, 40.0f}, {1000.0f, 1180.0f}});
    // A light sheet: the finisher lines colour names for dark on light.
    panel(sheet, kSheet);
    finish.header =
        &text(place(scene, "ResultsHeader", sheet, {kTop, kTop, {0.0f, 24.0f}, {1080.0f, 80.0f}},
                    {kTop, kTop, {0.0f, 24.0f}, {940.0f, 80.0f}}),
              48.0f, kInk, TextAlignment::UpperCenter);
    finish.records =
        &text(place(scene, "ResultsRecords", sheet, {kTop, kTop, {0.0f, 110.0f}, {1080.0f, 200.0f}},
                    {kTop, kTop, {0.0f, 110.0f}, {940.0f, 240.0f}}),
              32.0f, kInk, TextAlignment::UpperCenter);
    finish.results =
        &text(place(scene, "ResultsList", sheet, {kTop, kTop, {0.0f, 320.0f}, {1080.0f, 480.0f}},
                    {kTop, kTop, {0.0f, 370.0f}, {940.0f, 780.0f}}),
              34.0f, kInk, TextAlignment::UpperLeft);

    constexpr engine::Vec2 kButton{340.0f, 110.0f};
    constexpr engine::Vec2 kPortraitButton{480.0f, 110.0f};
    constexpr float kGap = 24.0f;
    const struct {
        engine::Button** slot;
        const char* name;
        const char* caption;
    } buttons[] = {
        {&finish.raceAgain, names::RACE_AGAIN_BUTTON, "Race again (Enter)"},
        {&finish.watchReplay, names::WATCH_REPLAY_BUTTON, "Watch replay (V)"},
        {&finish.leaderboard, names::FINISH_LEADERBOARD_BUTTON, "Leaderboard"},
        {&finish.exit, names::EXIT_RACE_BUTTON, "Exit (Esc)"},
    };
    const float width = 4.0f * kButton.x + 3.0f * kGap;
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const float x = -width / 2.0f + static_cast<float>(i) * (kButton.x + kGap);
        *buttons[i].slot =
            &button(scene, buttons[i].name, *finish.root,
                    {{0.5f, 1.0f}, {0.0f, 1.0f}, {x, -50.0f}, kButton}, buttons[i].caption, 40.0f);
        const float column = static_cast<float>(i % 2);
        const float row = static_cast<float>(1 - i / 2);
        placeInPortrait((*buttons[i].slot)->gameObject(),
                        {{0.5f, 1.0f},
                         {0.0f, 1.0f},
                         {-kPortraitButton.x - kGap / 2.0f + column * (kPortraitButton.x + kGap),
                          -40.0f - row * (kPortraitButton.y + kGap)},
                         kPortraitButton});
    }
    finish.root->setActive(false);
    return finish;
}

}  // namespace game::layouts
