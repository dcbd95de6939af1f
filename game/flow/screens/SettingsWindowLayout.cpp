/*
 * Lays out the settings window and returns its widgets; the only behaviour set here is the
 * sliders' ranges and the whole steps of one of them. Positions are measured from the top left
 * corner of the window's box, apart from the title and the two bottom buttons. Each block starts
 * at a fixed height chosen to clear the one before it, so adding a row means moving what follows
 * by hand. Helpers that take one placement give the landscape rect, and placeInPortrait then adds
 * the portrait one.
 */
#include <string>

#include "engine/ui/RectTransform.h"
#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game::layouts {
namespace {

using engine::TextAlignment;
using engine::Vec2;
using namespace widgets;
namespace names = screen_names;

constexpr Vec2 kTopLeft{0.0f, 0.0f};
constexpr Vec2 kLandscapeBox{1480.0f, 1000.0f};
constexpr Vec2 kPortraitBox{1000.0f, 1580.0f};
/// Rows of the view and opponent settings, of the toggles and of the keys (the keys stand
/// closer in portrait, where they share the one column).
constexpr float kSliderRow = 104.0f;
// A toggle is 64 tall, which leaves 6 units between rows.
constexpr float kToggleRow = 70.0f;
// Key buttons are 70 tall here and 58 in portrait, so the gaps are 14 and 6 units. Changing a
// height means checking its row step.
constexpr float kKeyRow = 84.0f;
constexpr float kPortraitKeyRow = 64.0f;

// With anchor and pivot both at the top left, `position` is simply the distance right and down
// from the box's corner.
Placement at(Vec2 position, Vec2 size) {
    return {kTopLeft, kTopLeft, position, size};
}

/// A label, the value on its right, and the slider under both, `width` wide at `corner`.
SettingSlider sliderRow(engine::Scene& scene, engine::GameObject& box, const char* name,
                        const char* label, float minValue, float maxValue, Vec2 landscape,
                        Vec2 portrait, float portraitWidth) {
    // The landscape width is fixed, as the five sliders share the left column; only the portrait
    // width is a parameter. A caller that needs a narrower landscape slider must shrink it
    // afterwards, as the volume row does.
    constexpr float kWidth = 680.0f;
    SettingSlider row;
    // Label and value share one line with 20 units between them: in landscape the label ends at
    // 460 and the value starts at 680 - 200 = 480.
    text(place(scene, std::string(name) + "Label", box, at(landscape, {460.0f, 50.0f}),
               at(portrait, {portraitWidth - 220.0f, 50.0f})),
         36.0f, kInk, TextAlignment::MiddleLeft, label);
    row.value = &text(place(scene, std::string(name) + "Value", box,
                            at(landscape + Vec2{kWidth - 200.0f, 0.0f}, {200.0f, 50.0f}),
                            at(portrait + Vec2{portraitWidth - 200.0f, 0.0f}, {200.0f, 50.0f})),
                      36.0f, kInk, TextAlignment::MiddleRight);
    // The slider starts 58 below the row's top and is 44 tall, so a row uses 102 of the 104 units
    // of kSliderRow. It keeps the plain name, since widgets are found by it; label and value add a
    // suffix.
    row.slider = &slider(scene, name, box, at(landscape + Vec2{0.0f, 58.0f}, {kWidth, 44.0f}),
                         minValue, maxValue);
    placeInPortrait(row.slider->gameObject(),
                    at(portrait + Vec2{0.0f, 58.0f}, {portraitWidth, 44.0f}));
    return row;
}

engine::Toggle& toggleRow(engine::Scene& scene, engine::GameObject& box, const char* name,
                          const char* label, Vec2 landscape, Vec2 portrait) {
    engine::Toggle& toggle = checkBox(scene, name, box, at(landscape, {64.0f, 64.0f}));
    placeInPortrait(toggle.gameObject(), at(portrait, {64.0f, 64.0f}));
    // The label starts 20 units after the 64 wide box and runs to the column's edge: 84 + 596 =
    // 680 in landscape, 84 + 836 = 920 in portrait.
    text(place(scene, std::string(name) + "Label", box,
               at(landscape + Vec2{84.0f, 0.0f}, {596.0f, 64.0f}),
               at(portrait + Vec2{84.0f, 0.0f}, {836.0f, 64.0f})),
         34.0f, kInk, TextAlignment::MiddleLeft, label);
    return toggle;
}

}  // namespace

SettingsWindowWidgets buildSettingsWindow(engine::Scene& scene, engine::GameObject& parent) {
    SettingsWindowWidgets settings;
    const ModalWindow window =
        modalWindow(scene, "SettingsWindow", parent, kLandscapeBox, kPortraitBox);
    // The root is what callers show and hide; the contents go into the box inside it.
    settings.root = window.root;
    engine::GameObject& box = *window.box;
    text(place(scene, "SettingsTitle", box,
               {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f}, {1400.0f, 80.0f}},
               {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f}, {920.0f, 80.0f}}),
         60.0f, kInk, TextAlignment::MiddleCenter, "<b>Settings</b>");

    // Landscape: the view and opponents on the left, the keys on the right. Portrait: one
    // column, keys last.
    const float column = 920.0f;
    // Row 3 from y = 130, for example, lies at 130 + 3 * 104 = 442.
    const auto rowAt = [](float x, float y, int row) {
        return Vec2{x, y + static_cast<float>(row) * kSliderRow};
    };
    settings.cameraDistance =
        sliderRow(scene, box, names::CAMERA_DISTANCE_SLIDER, "Camera distance", 0.1f, 1.0f,
                  rowAt(40.0f, 130.0f, 0), rowAt(40.0f, 130.0f, 0), column);
    settings.screenStretch =
        sliderRow(scene, box, names::SCREEN_STRETCH_SLIDER, "Screen stretch", 0.0f, 1.0f,
                  rowAt(40.0f, 130.0f, 1), rowAt(40.0f, 130.0f, 1), column);
    settings.resolutionDivisor =
        sliderRow(scene, box, names::RESOLUTION_DIVISOR_SLIDER, "Resolution divisor", 1.0f, 4.0f,
                  rowAt(40.0f, 130.0f, 2), rowAt(40.0f, 130.0f, 2), column);
    // Limits the range of 1 to 4 to the steps 1, 2, 3 and 4.
    settings.resolutionDivisor.slider->wholeNumbers = true;
    settings.opponentDifficulty =
        sliderRow(scene, box, names::OPPONENT_DIFFICULTY_SLIDER, "Opponent difficulty", 0.0f, 1.0f,
                  rowAt(40.0f, 130.0f, 3), rowAt(40.0f, 130.0f, 3), column);
    // The volume, with the mute button at the end of its row.
    constexpr float kMuteWidth = 200.0f;
    settings.volume =
        sliderRow(scene, box, names::VOLUME_SLIDER, "Volume", 0.0f, 1.0f, rowAt(40.0f, 130.0f, 4),
                  rowAt(40.0f, 130.0f, 4), column - kMuteWidth - 20.0f);
    // Makes room for the mute button in landscape, where sliderRow always uses 680: the slider
    // shrinks to 460 and ends at x = 500, 20 before the button at 520. Portrait already got its
    // shorter width (920 - 220 = 700) as an argument, so it must not be reduced again.
    settings.volume.slider->gameObject().getComponent<engine::RectTransform>()->size.x -=
        kMuteWidth + 20.0f;
    // The offset of 52 puts the button below the value text, which is 50 tall. It ends at 546 + 52
    // + 56 = 654, just above the first toggle at 660.
    settings.mute =
        &button(scene, names::MUTE_BUTTON, box,
                at(rowAt(40.0f, 130.0f, 4) + Vec2{680.0f - kMuteWidth, 52.0f}, {kMuteWidth, 56.0f}),
                "", 32.0f);
    placeInPortrait(
        settings.mute->gameObject(),
        at(rowAt(40.0f, 130.0f, 4) + Vec2{column - kMuteWidth, 52.0f}, {kMuteWidth, 56.0f}));
    // The fifth slider row ends at 546 + 102 = 648, so the toggles start at 660. The third ends at
    // 864, close above the bottom buttons, whose top is at 870 in landscape.
    const auto toggleAt = [](int row) {
        return Vec2{40.0f, 660.0f + static_cast<float>(row) * kToggleRow};
    };
    settings.includeGhost = &toggleRow(scene, box, names::INCLUDE_GHOST_TOGGLE, "Race my own ghost",
                                       toggleAt(0), toggleAt(0));
    settings.sendScores =
        &toggleRow(scene, box, names::SEND_SCORES_SETTING_TOGGLE,
                   "Send my best times to the leaderboards", toggleAt(1), toggleAt(1));
    settings.renderQuality = &toggleRow(scene, box, names::RENDER_QUALITY_TOGGLE,
                                        "Shadows and smooth edges", toggleAt(2), toggleAt(2));

    // The stadium's look: under the keys in landscape, under the toggles in portrait.
    const Vec2 themeAt{800.0f, 760.0f};
    // Portrait stacks this row between the toggles, which end at 864, and the keys, which start at
    // 956.
    const Vec2 themeAtPortrait{40.0f, 880.0f};
    text(place(scene, "ThemeLabel", box, at(themeAt, {200.0f, 64.0f}),
               at(themeAtPortrait, {300.0f, 64.0f})),
         36.0f, kInk, TextAlignment::MiddleLeft, "Stadium");
    settings.previousTheme = &button(scene, names::PREVIOUS_THEME_BUTTON, box,
                                     at(themeAt + Vec2{210.0f, 0.0f}, {80.0f, 64.0f}), "<", 40.0f);
    placeInPortrait(settings.previousTheme->gameObject(),
                    at(themeAtPortrait + Vec2{440.0f, 0.0f}, {80.0f, 64.0f}));
    settings.themeName =
        &text(place(scene, "ThemeName", box, at(themeAt + Vec2{300.0f, 0.0f}, {250.0f, 64.0f}),
                    at(themeAtPortrait + Vec2{530.0f, 0.0f}, {300.0f, 64.0f})),
              36.0f, kInk, TextAlignment::MiddleCenter);
    settings.nextTheme = &button(scene, names::NEXT_THEME_BUTTON, box,
                                 at(themeAt + Vec2{560.0f, 0.0f}, {80.0f, 64.0f}), ">", 40.0f);
    placeInPortrait(settings.nextTheme->gameObject(),
                    at(themeAtPortrait + Vec2{840.0f, 0.0f}, {80.0f, 64.0f}));

    const Vec2 keysAt{800.0f, 130.0f};
    const Vec2 keysAtPortrait{40.0f, 956.0f};
    text(place(scene, "KeysTitle", box, at(keysAt, {640.0f, 50.0f}),
               at(keysAtPortrait, {column, 50.0f})),
         40.0f, kInk, TextAlignment::MiddleLeft, "<b>Keys</b>");
    // The index is the action's value, and it picks the object name, the label and the slot in
    // keyButtons alike, so the three stay in step when actions are added.
    for (std::size_t a = 0; a < KeyBindings::ActionCount; ++a) {
        const float y = 66.0f + static_cast<float>(a) * kKeyRow;
        const float yPortrait = 60.0f + static_cast<float>(a) * kPortraitKeyRow;
        const std::string name = names::KEY_BINDING_PREFIX + std::to_string(a);
        text(place(scene, name + "Label", box, at(keysAt + Vec2{0.0f, y}, {300.0f, 70.0f}),
                   at(keysAtPortrait + Vec2{0.0f, yPortrait}, {500.0f, 58.0f})),
             36.0f, kInk, TextAlignment::MiddleLeft,
             KeyBindings::label(static_cast<KeyBindings::Action>(a)));
        engine::Button& key =
            button(scene, name, box, at(keysAt + Vec2{320.0f, y}, {320.0f, 70.0f}), "", 36.0f);
        placeInPortrait(key.gameObject(),
                        at(keysAtPortrait + Vec2{600.0f, yPortrait}, {320.0f, 58.0f}));
        settings.keyButtons[a] = &key;
    }
    // The hint takes the place of the row after the last key, so it moves down with each added
    // action. Five actions would end it at 740 in landscape, above the stadium row at 760, and at
    // 1446 in portrait, above the buttons at 1450; a sixth would overlap both.
    const float hintY = 66.0f + static_cast<float>(KeyBindings::ActionCount) * kKeyRow;
    const float hintYPortrait =
        60.0f + static_cast<float>(KeyBindings::ActionCount) * kPortraitKeyRow;
    settings.keysHint =
        &text(place(scene, "KeysHint", box, at(keysAt + Vec2{0.0f, hintY}, {640.0f, 124.0f}),
                    at(keysAtPortrait + Vec2{0.0f, hintYPortrait}, {column, 110.0f})),
              30.0f, kInk, TextAlignment::UpperLeft);

    // Save and Close hang from the bottom centre, one on each side with 40 units between them.
    // Together they span 720, which fits both box widths, so neither needs a portrait placement.
    settings.save =
        &button(scene, names::SAVE_SETTINGS_BUTTON, box,
                {{0.5f, 1.0f}, {1.0f, 1.0f}, {-20.0f, -30.0f}, {340.0f, 100.0f}}, "Save");
    settings.close =
        &button(scene, names::CLOSE_SETTINGS_BUTTON, box,
                {{0.5f, 1.0f}, {0.0f, 1.0f}, {20.0f, -30.0f}, {340.0f, 100.0f}}, "Close (Esc)");
    return settings;
}

}  // namespace game::layouts
