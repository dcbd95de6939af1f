// The race screen, the countdown screen and the leg buttons.
#include "engine/ui/RectTransform.h"
#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game::layouts {
namespace {

using engine::TextAlignment;
using engine::Vec2;
using namespace widgets;
namespace names = screen_names;

constexpr float kMargin = 36.0f;
constexpr Vec2 kLegButtonSize{560.0f, 330.0f};
constexpr Vec2 kEnergySize{420.0f, 34.0f};
constexpr Vec2 kSmallButton{220.0f, 84.0f};
constexpr engine::Color kLegFrameColor{1.0f, 1.0f, 1.0f, 0.16f};

engine::Button& legButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                          const char* caption, Vec2 anchor) {
    const Vec2 offset{anchor.x < 0.5f ? kMargin : -kMargin, -kMargin};
    engine::GameObject& frame =
        place(scene, std::string(name) + "Frame", parent, {anchor, anchor, offset, kLegButtonSize});
    panel(frame, kLegFrameColor);
    engine::GameObject& object = stretched(scene, name, frame);
    object.tag = BUTTON_TAG;
    object.addComponent<engine::Image>().color = kAccent;
    auto& b = object.addComponent<engine::Button>();
    // The normal colour's alpha is the press feedback and the flashing hint (Controls).
    b.colors.normal = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    b.colors.highlighted = b.colors.normal;
    b.colors.pressed = engine::Color{1.0f, 1.0f, 1.0f, 0.5f};
    text(stretched(scene, std::string(name) + "Caption", object), 54.0f, engine::colors::kWhite,
         TextAlignment::MiddleCenter, caption);
    return b;
}

}  // namespace

RaceScreenWidgets buildRaceScreen(engine::Scene& scene, engine::GameObject& parent) {
    RaceScreenWidgets race;
    race.root = &stretched(scene, "RaceScreen", parent);

    engine::GameObject& top = place(scene, "TopBar", *race.root,
                                    {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 20.0f}, {560.0f, 150.0f}});
    panel(top, kPanel);
    race.clockText = &text(stretched(scene, "ClockText", top, 8.0f), 96.0f, engine::colors::kWhite,
                           TextAlignment::MiddleCenter, "0.00 s");

    engine::GameObject& speed =
        place(scene, "Speedometer", *race.root,
              {{1.0f, 0.0f}, {1.0f, 0.0f}, {-kMargin, 20.0f}, {420.0f, 150.0f}});
    panel(speed, kPanel);
    race.speedText = &text(place(scene, "SpeedText", speed,
                                 {{0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, -14.0f}, {260.0f, 110.0f}}),
                           92.0f, engine::colors::kWhite, TextAlignment::MiddleRight, "0");
    text(place(scene, "SpeedUnit", speed,
               {{1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, -4.0f}, {120.0f, 60.0f}}),
         40.0f, kAccent, TextAlignment::MiddleLeft, "mph");
    engine::GameObject& energy = place(scene, "EnergyMeter", speed,
                                       {{0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 14.0f}, kEnergySize});
    panel(energy, engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
    race.energyFill = &stretched(scene, "EnergyFill", energy, 4.0f).addComponent<engine::Image>();
    race.energyFill->color = engine::Color{0.3f, 0.9f, 0.35f, 1.0f};
    race.energyFill->raycastTarget = false;
    text(place(scene, "EnergyLabel", energy,
               {{0.0f, 0.5f}, {1.0f, 0.5f}, {-12.0f, 0.0f}, {140.0f, 40.0f}}),
         30.0f, engine::colors::kWhite, TextAlignment::MiddleRight, "Energy");

    race.eventTitle = &text(place(scene, "RaceEventTitle", *race.root,
                                  {{0.0f, 0.0f}, {0.0f, 0.0f}, {kMargin, 20.0f}, {700.0f, 70.0f}}),
                            56.0f, engine::colors::kWhite, TextAlignment::MiddleLeft);

    race.splitPanel = &place(scene, "SplitUI", *race.root,
                             {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 190.0f}, {560.0f, 130.0f}});
    panel(*race.splitPanel, kPanel);
    race.splitText = &text(stretched(scene, "SplitText", *race.splitPanel, 8.0f), 44.0f,
                           engine::colors::kWhite, TextAlignment::MiddleCenter);
    race.splitPanel->setActive(false);

    race.notice = &text(place(scene, "Notice", *race.root,
                              {{0.5f, 0.45f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1400.0f, 120.0f}}),
                        80.0f, engine::Color{1.0f, 0.3f, 0.25f, 1.0f}, TextAlignment::MiddleCenter);

    race.raceUI = &stretched(scene, "RaceUI", *race.root);
    race.restartButton = &button(scene, names::RESTART_BUTTON, *race.raceUI,
                                 {{0.0f, 0.0f}, {0.0f, 0.0f}, {kMargin, 100.0f}, kSmallButton},
                                 "Restart (R)", 38.0f);
    race.quitButton =
        &button(scene, names::QUIT_RACE_BUTTON, *race.raceUI,
                {{0.0f, 0.0f}, {0.0f, 0.0f}, {kMargin + 240.0f, 100.0f}, kSmallButton},
                "Quit (Esc)", 38.0f);
    race.skipReplayButton = &button(
        scene, names::SKIP_REPLAY_BUTTON, *race.raceUI,
        {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -kMargin}, {420.0f, 110.0f}}, "Skip replay", 48.0f);
    race.cameraButton =
        &button(scene, names::CAMERA_BUTTON, *race.raceUI,
                {{0.0f, 0.0f}, {0.0f, 0.0f}, {kMargin + 480.0f, 100.0f}, kSmallButton}, "Camera");
    race.racerViewLeftButton =
        &button(scene, names::RACER_VIEW_LEFT_BUTTON, *race.raceUI,
                {{0.5f, 1.0f}, {1.0f, 1.0f}, {-240.0f, -kMargin}, {110.0f, 110.0f}}, "<", 60.0f);
    race.racerViewRightButton =
        &button(scene, names::RACER_VIEW_RIGHT_BUTTON, *race.raceUI,
                {{0.5f, 1.0f}, {0.0f, 1.0f}, {240.0f, -kMargin}, {110.0f, 110.0f}}, ">", 60.0f);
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
        place(scene, "CountdownTitle", *countdown.root,
              {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 30.0f}, {900.0f, 120.0f}});
    panel(title, kPanel);
    countdown.eventTitle = &text(stretched(scene, "CountdownEventTitle", title, 8.0f), 72.0f,
                                 engine::colors::kWhite, TextAlignment::MiddleCenter);
    countdown.countdownInterface =
        &place(scene, "Countdown", *countdown.root,
               {{0.5f, 0.4f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1200.0f, 200.0f}});
    countdown.caption = &text(*countdown.countdownInterface, 120.0f, engine::colors::kWhite,
                              TextAlignment::MiddleCenter);
    countdown.root->setActive(false);
    return countdown;
}

ControlsWidgets buildControls(engine::Scene& scene, engine::GameObject& parent) {
    ControlsWidgets controls;
    controls.root = &stretched(scene, "ControlsButtons", parent);
    controls.left = &legButton(scene, *controls.root, names::LEFT_LEG_BUTTON,
                               "LEFT\n<size=36>A  \xE2\x86\x90</size>", {0.0f, 1.0f});
    controls.right = &legButton(scene, *controls.root, names::RIGHT_LEG_BUTTON,
                                "RIGHT\n<size=36>L  \xE2\x86\x92</size>", {1.0f, 1.0f});
    controls.root->setActive(false);
    return controls;
}

}  // namespace game::layouts
