#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game::layouts {

FinishScreenWidgets buildFinishScreen(engine::Scene& scene, engine::GameObject& parent) {
    using engine::TextAlignment;
    using namespace widgets;
    namespace names = screen_names;
    FinishScreenWidgets finish;
    finish.root = &stretched(scene, "FinishScreen", parent);

    engine::GameObject& sheet =
        place(scene, "ResultsPanel", *finish.root,
              {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {1160.0f, 800.0f}});
    // A light sheet: the finisher lines colour names for dark on light.
    panel(sheet, kSheet);
    finish.header = &text(place(scene, "ResultsHeader", sheet,
                                {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f}, {1080.0f, 80.0f}}),
                          48.0f, kInk, TextAlignment::UpperCenter);
    finish.records = &text(place(scene, "ResultsRecords", sheet,
                                 {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 110.0f}, {1080.0f, 200.0f}}),
                           32.0f, kInk, TextAlignment::UpperCenter);
    finish.results = &text(place(scene, "ResultsList", sheet,
                                 {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 320.0f}, {1080.0f, 460.0f}}),
                           34.0f, kInk, TextAlignment::UpperLeft);

    constexpr engine::Vec2 kButton{400.0f, 110.0f};
    constexpr float kGap = 30.0f;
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
                    {{0.5f, 1.0f}, {0.0f, 1.0f}, {x, -60.0f}, kButton}, buttons[i].caption, 42.0f);
    }
    finish.root->setActive(false);
    return finish;
}

}  // namespace game::layouts
