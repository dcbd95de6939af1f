// The race screen, the countdown screen and the leg buttons.
#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game::layouts {
namespace {

using engine::TextAlignment;
using engine::Vec2;
using namespace widgets;
namespace names = screen_names;

constexpr float kMargin = 36.0f;
/// The leg buttons: wide in landscape, tall enough for thumbs in portrait.
constexpr Vec2 kLegButtonSize{520.0f, 330.0f};
constexpr Vec2 kPortraitLegButtonSize{486.0f, 440.0f};
constexpr Vec2 kSmallButton{220.0f, 84.0f};
constexpr Vec2 kReplayButton{100.0f, 100.0f};
constexpr engine::Color kLegFrameColor{1.0f, 1.0f, 1.0f, 0.16f};
constexpr Vec2 kTopLeft{0.0f, 0.0f};
constexpr Vec2 kTop{0.5f, 0.0f};
constexpr Vec2 kTopRight{1.0f, 0.0f};
constexpr Vec2 kBottom{0.5f, 1.0f};

Placement at(Vec2 anchor, Vec2 position, Vec2 size) {
    return {anchor, anchor, position, size};
}

engine::Button& legButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                          const char* caption, Vec2 anchor) {
    const Vec2 offset{anchor.x < 0.5f ? kMargin : -kMargin, -kMargin};
    engine::GameObject& frame =
        place(scene, std::string(name) + "Frame", parent, at(anchor, offset, kLegButtonSize),
              at(anchor, offset, kPortraitLegButtonSize));
    panel(frame, kLegFrameColor);
    engine::GameObject& object = stretched(scene, name, frame);
    object.tag = BUTTON_TAG;
    object.addComponent<engine::Image>().color = kAccent;
    auto& b = object.addComponent<engine::Button>();
    // Pointers only: the keys and the gamepad reach the legs through the controls.
    b.navigable = false;
    // The normal colour's alpha is the press feedback and the flashing hint (Controls).
    b.colors.normal = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    b.colors.highlighted = b.colors.normal;
    b.colors.pressed = engine::Color{1.0f, 1.0f, 1.0f, 0.5f};
    text(stretched(scene, std::string(name) + "Caption", object), 54.0f, engine::colors::kWhite,
         TextAlignment::MiddleCenter, caption);
    return b;
}

engine::Button& smallButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                            const char* caption, Vec2 landscape, Vec2 portrait) {
    engine::Button& b =
        button(scene, name, parent, at(kTopLeft, landscape, kSmallButton), caption, 36.0f);
    placeInPortrait(b.gameObject(), at(kTopLeft, portrait, kSmallButton));
    return b;
}

}  // namespace

RaceScreenWidgets buildRaceScreen(engine::Scene& scene, engine::GameObject& parent) {
    RaceScreenWidgets race;
    race.root = &stretched(scene, "RaceScreen", parent);

    engine::GameObject& top =
        place(scene, "TopBar", *race.root, at(kTop, {0.0f, 20.0f}, {520.0f, 150.0f}),
              at(kTop, {0.0f, 20.0f}, {520.0f, 140.0f}));
    panel(top, kPanel);
    race.clockText = &text(stretched(scene, "ClockText", top, 8.0f), 92.0f, engine::colors::kWhite,
                           TextAlignment::MiddleCenter, "0.00 s");

    // In portrait the speedometer goes under the clock, beside the event's title.
    engine::GameObject& speed =
        place(scene, "Speedometer", *race.root, at(kTopRight, {-kMargin, 20.0f}, {420.0f, 150.0f}),
              at(kTopRight, {-kMargin, 176.0f}, {420.0f, 130.0f}));
    panel(speed, kPanel);
    race.speedText = &text(place(scene, "SpeedText", speed,
                                 {{0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, 0.0f}, {260.0f, 110.0f}}),
                           88.0f, engine::colors::kWhite, TextAlignment::MiddleRight, "0");
    text(place(scene, "SpeedUnit", speed,
               {{1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, 6.0f}, {120.0f, 60.0f}}),
         40.0f, kAccent, TextAlignment::MiddleLeft, "mph");
    engine::GameObject& energy =
        place(scene, "EnergyMeter", *race.root, at(kTopRight, {-kMargin, 184.0f}, {420.0f, 44.0f}),
              at(kTopRight, {-kMargin, 318.0f}, {420.0f, 44.0f}));
    panel(energy, engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
    race.energyFill = &stretched(scene, "EnergyFill", energy, 4.0f).addComponent<engine::Image>();
    race.energyFill->color = engine::Color{0.3f, 0.9f, 0.35f, 1.0f};
    race.energyFill->raycastTarget = false;
    text(stretched(scene, "EnergyLabel", energy, 4.0f), 30.0f, engine::colors::kWhite,
         TextAlignment::MiddleCenter, "<b>Energy</b>");

    race.eventTitle = &text(
        place(scene, "RaceEventTitle", *race.root, at(kTopLeft, {kMargin, 20.0f}, {480.0f, 70.0f}),
              at(kTopLeft, {kMargin, 176.0f}, {500.0f, 64.0f})),
        52.0f, engine::colors::kWhite, TextAlignment::MiddleLeft);

    race.splitPanel =
        &place(scene, "SplitUI", *race.root, at(kTop, {0.0f, 190.0f}, {560.0f, 130.0f}),
               at(kTop, {0.0f, 470.0f}, {600.0f, 120.0f}));
    panel(*race.splitPanel, kPanel);
    race.splitText = &text(stretched(scene, "SplitText", *race.splitPanel, 8.0f), 44.0f,
                           engine::colors::kWhite, TextAlignment::MiddleCenter);
    race.splitPanel->setActive(false);

    race.notice = &text(place(scene, "Notice", *race.root,
                              {{0.5f, 0.45f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1400.0f, 120.0f}},
                              {{0.5f, 0.45f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 120.0f}}),
                        80.0f, engine::Color{1.0f, 0.3f, 0.25f, 1.0f}, TextAlignment::MiddleCenter);

    race.raceUI = &stretched(scene, "RaceUI", *race.root);
    race.restartButton = &smallButton(scene, *race.raceUI, names::RESTART_BUTTON, "Restart (R)",
                                      {kMargin, 104.0f}, {kMargin, 256.0f});
    race.quitButton = &smallButton(scene, *race.raceUI, names::QUIT_RACE_BUTTON, "Quit (Esc)",
                                   {kMargin, 204.0f}, {kMargin + 240.0f, 256.0f});
    race.cameraButton = &smallButton(scene, *race.raceUI, names::CAMERA_BUTTON, "Camera",
                                     {kMargin, 304.0f}, {kMargin, 356.0f});
    // The replay's row sits over the leg buttons, which the bottom corners keep.
    const float landscapeRow = -(kMargin + kLegButtonSize.y + 24.0f);
    const float portraitRow = -(kMargin + kPortraitLegButtonSize.y + 24.0f);
    race.skipReplayButton =
        &button(scene, names::SKIP_REPLAY_BUTTON, *race.raceUI,
                at(kBottom, {0.0f, landscapeRow}, {420.0f, 100.0f}), "Skip replay", 44.0f);
    placeInPortrait(race.skipReplayButton->gameObject(),
                    at(kBottom, {0.0f, portraitRow}, {420.0f, 100.0f}));
    race.racerViewLeftButton =
        &button(scene, names::RACER_VIEW_LEFT_BUTTON, *race.raceUI,
                {kBottom, {1.0f, 1.0f}, {-226.0f, landscapeRow}, kReplayButton}, "<", 60.0f);
    placeInPortrait(race.racerViewLeftButton->gameObject(),
                    {kBottom, {1.0f, 1.0f}, {-226.0f, portraitRow}, kReplayButton});
    race.racerViewRightButton =
        &button(scene, names::RACER_VIEW_RIGHT_BUTTON, *race.raceUI,
                {kBottom, {0.0f, 1.0f}, {226.0f, landscapeRow}, kReplayButton}, ">", 60.0f);
    placeInPortrait(race.racerViewRightButton->gameObject(),
                    {kBottom, {0.0f, 1.0f}, {226.0f, portraitRow}, kReplayButton});
    for (engine::Button* replayOnly : {race.skipReplayButton, race.cameraButton,
                                       race.racerViewLeftButton, race.racerViewRightButton}) {
        replayOnly->gameObject().setActive(false);
    }
    race.root->setActive(false);
    return race;
}

CountdownScreenWidgets buildCountdownScreen(engine::Scene& scene, engine::GameObject& parent) {
    CountdownScreenWidgets countdown;
    countdown.root = &stretched(scene, "CountdownScreen", parent);
    engine::GameObject& title =
        place(scene, "CountdownTitle", *countdown.root, at(kTop, {0.0f, 30.0f}, {900.0f, 120.0f}),
              at(kTop, {0.0f, 30.0f}, {1000.0f, 120.0f}));
    panel(title, kPanel);
    countdown.eventTitle = &text(stretched(scene, "CountdownEventTitle", title, 8.0f), 72.0f,
                                 engine::colors::kWhite, TextAlignment::MiddleCenter);
    countdown.countdownInterface =
        &place(scene, "Countdown", *countdown.root,
               {{0.5f, 0.4f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1200.0f, 200.0f}},
               {{0.5f, 0.4f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 200.0f}});
    countdown.caption = &text(*countdown.countdownInterface, 120.0f, engine::colors::kWhite,
                              TextAlignment::MiddleCenter);
    countdown.root->setActive(false);
    return countdown;
}

ControlsWidgets buildControls(engine::Scene& scene, engine::GameObject& parent) {
    ControlsWidgets controls;
    controls.root = &stretched(scene, "ControlsButtons", parent);
    controls.left = &legButton(scene, *controls.root, names::LEFT_LEG_BUTTON, "LEFT", {0.0f, 1.0f});
    controls.right =
        &legButton(scene, *controls.root, names::RIGHT_LEG_BUTTON, "RIGHT", {1.0f, 1.0f});
    controls.root->setActive(false);
    return controls;
}

}  // namespace game::layouts
