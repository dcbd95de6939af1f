/*
 * Builds the race interface as a tree of objects under one canvas and returns plain pointers to
 * the parts that other code reads or changes. Small helpers create the objects and add their
 * components, and buildRaceHud nests the calls, so a child is laid out relative to the panel
 * passed as its parent. Creation order matters, since what is created first on the canvas lies
 * beneath what follows. The split panel and the result sheet start hidden. The pointers own
 * nothing and are good only while the scene keeps the objects.
 */
#include "game/scene/RaceHud.h"

#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

using engine::Vec2;

/// Layout of the reference canvas (1920 × 1080), in canvas pixels.
constexpr float kMargin = 36.0f;
constexpr Vec2 kLegButtonSize{560.0f, 330.0f};
constexpr Vec2 kEventButtonSize{140.0f, 60.0f};
constexpr float kEventButtonGap = 10.0f;
/// The event buttons stand in rows of this many, clear of the clock.
constexpr int kEventButtonsPerRow = 3;
constexpr Vec2 kEnergySize{420.0f, 34.0f};

constexpr engine::Color kPanelColor{0.05f, 0.07f, 0.12f, 0.72f};
constexpr engine::Color kAccent{1.0f, 0.78f, 0.18f, 1.0f};
constexpr engine::Color kSheetInk{0.08f, 0.1f, 0.18f, 1.0f};
constexpr engine::Color kLegFrameColor{1.0f, 1.0f, 1.0f, 0.16f};

// Anchor is a fraction of the parent and pivot a fraction of the object itself, with y running
// down from the top; position is the offset from anchor to pivot in canvas pixels. The top bar,
// with anchor and pivot {0.5, 0} and position {0, 20}, hangs centred 20 pixels below the upper
// edge.
struct Placement {
    Vec2 anchor{0.5f};
    Vec2 pivot{0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f};
};

// Anchors to a single point, so `size` is the object's own width and height, unlike in
// stretched().
engine::GameObject& place(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          const Placement& p) {
    engine::GameObject& object = scene.createObject(name, &parent);
    auto& rt = object.addComponent<engine::RectTransform>();
    rt.setAnchor(p.anchor);
    rt.pivot = p.pivot;
    rt.position = p.position;
    rt.size = p.size;
    return object;
}

engine::GameObject& stretched(engine::Scene& scene, const std::string& name,
                              engine::GameObject& parent, float inset = 0.0f) {
    engine::GameObject& object = scene.createObject(name, &parent);
    auto& rt = object.addComponent<engine::RectTransform>();
    rt.stretchToParent();
    // On a stretched object the size is a difference from the parent's. An inset of 8 gives -16 on
    // both axes, so the clock text in the 560 by 150 top bar gets 544 by 134.
    rt.size = Vec2(-2.0f * inset);
    return object;
}

engine::Text& text(engine::GameObject& object, float size, engine::Color color,
                   engine::TextAlignment alignment, std::string initial = {}) {
    auto& t = object.addComponent<engine::Text>();
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.text = std::move(initial);
    return t;
}

engine::Panel& panel(engine::GameObject& object, engine::Color color) {
    auto& p = object.addComponent<engine::Panel>();
    p.color = color;
    // Only the buttons take pointers; panels must not shield the leg buttons.
    p.raycastTarget = false;
    return p;
}

// Builds two nested objects: a frame that stays faintly visible, and inside it the button proper,
// which is transparent at rest. The caption is a child of the button.
engine::Button& legButton(engine::Scene& scene, engine::GameObject& parent, const char* name,
                          const char* caption, Vec2 anchor) {
    const Vec2 pivot = anchor;
    // The anchor doubles as the pivot, so the margin has to point inwards from the corner: {0, 1}
    // gives {36, -36} and {1, 1} gives {-36, -36}.
    const Vec2 offset{anchor.x < 0.5f ? kMargin : -kMargin, -kMargin};
    engine::GameObject& frame =
        place(scene, std::string(name) + "Frame", parent, {anchor, pivot, offset, kLegButtonSize});
    panel(frame, kLegFrameColor);
    engine::GameObject& object = stretched(scene, name, frame);
    auto& image = object.addComponent<engine::Image>();
    image.color = kAccent;
    auto& button = object.addComponent<engine::Button>();
    // The normal colour's alpha is the press feedback and the flashing hint (Controls).
    button.colors.normal = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    // Hovering looks the same as resting, so it can't be mistaken for a press. This copies the
    // value once; a later change to `normal` alone doesn't carry over.
    button.colors.highlighted = button.colors.normal;
    button.colors.pressed = engine::Color{1.0f, 1.0f, 1.0f, 0.5f};
    text(stretched(scene, std::string(name) + "Caption", object), 54.0f, engine::colors::kWhite,
         engine::TextAlignment::MiddleCenter, caption);
    return button;
}

}  // namespace

// On return every single pointer in the result is set, while `eventButtons` is filled only for the
// events that GetAllRaceEventsArray lists.
RaceHud buildRaceHud(engine::Scene& scene) {
    using engine::TextAlignment;
    RaceHud hud;
    engine::GameObject& root = scene.createObject("HUD");
    root.addComponent<engine::Canvas>();
    hud.canvas = &root;

    // First on the canvas, so the flash tints the track but not the interface.
    hud.hurdleFlash = &stretched(scene, "HurdleFlash", root).addComponent<engine::Image>();
    hud.hurdleFlash->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    hud.hurdleFlash->raycastTarget = false;

    engine::GameObject& top =
        place(scene, "TopBar", root, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 20.0f}, {560.0f, 150.0f}});
    panel(top, kPanelColor);
    hud.clockText = &text(stretched(scene, "ClockText", top, 8.0f), 96.0f, engine::colors::kWhite,
                          TextAlignment::MiddleCenter, "0.00 s");

    engine::GameObject& speed =
        place(scene, "Speedometer", root,
              {{1.0f, 0.0f}, {1.0f, 0.0f}, {-kMargin, 20.0f}, {420.0f, 150.0f}});
    panel(speed, kPanelColor);
    // Number and unit share the 420 pixel panel: the number spans 20 to 280 from the left and the
    // unit 284 to 404, so widening either makes them overlap.
    hud.speedText = &text(place(scene, "SpeedText", speed,
                                {{0.0f, 0.5f}, {0.0f, 0.5f}, {20.0f, -14.0f}, {260.0f, 110.0f}}),
                          92.0f, engine::colors::kWhite, TextAlignment::MiddleRight, "0");
    text(place(scene, "SpeedUnit", speed,
               {{1.0f, 0.5f}, {1.0f, 0.5f}, {-16.0f, -4.0f}, {120.0f, 60.0f}}),
         40.0f, kAccent, TextAlignment::MiddleLeft, "mph");
    // Hangs below its parent: the meter's bottom edge is 54 pixels under the panel's, and with a
    // height of 34 that leaves a gap of 20.
    engine::GameObject& energy = place(scene, "EnergyMeter", speed,
                                       {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 54.0f}, kEnergySize});
    panel(energy, engine::Color{0.0f, 0.0f, 0.0f, 0.6f});
    engine::GameObject& fill = stretched(scene, "EnergyFill", energy, 4.0f);
    hud.energyFill = &fill.addComponent<engine::Image>();
    hud.energyFill->color = engine::Color{0.3f, 0.9f, 0.35f, 1.0f};
    hud.energyFill->raycastTarget = false;
    // The anchor is the meter's left edge and the pivot the label's right edge, so the label
    // stands outside the meter, 12 pixels to its left.
    text(place(scene, "EnergyLabel", energy,
               {{0.0f, 0.5f}, {1.0f, 0.5f}, {-12.0f, 0.0f}, {140.0f, 40.0f}}),
         30.0f, engine::colors::kWhite, TextAlignment::MiddleRight, "Energy");

    engine::GameObject& events =
        place(scene, "EventChoice", root,
              {{0.0f, 0.0f}, {0.0f, 0.0f}, {kMargin, 20.0f}, {450.0f, 220.0f}});
    hud.eventTitle = &text(place(scene, "EventTitle", events,
                                 {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {440.0f, 70.0f}}),
                           56.0f, engine::colors::kWhite, TextAlignment::MiddleLeft);
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const std::string name = RaceVocabulary::RaceEventToString(e);
        // The event id picks the cell, column by remainder and row by quotient, so ids must count
        // up from 0 to leave no holes. Id 4 lands in column 1, row 1: x = 150, y = 76 + 70 = 146.
        const float x =
            static_cast<float>(e % kEventButtonsPerRow) * (kEventButtonSize.x + kEventButtonGap);
        const float y = 76.0f + static_cast<float>(e / kEventButtonsPerRow) *
                                    (kEventButtonSize.y + kEventButtonGap);
        engine::GameObject& object = place(scene, hud_names::EVENT_BUTTON_PREFIX + name, events,
                                           {{0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, kEventButtonSize});
        auto& image = object.addComponent<engine::Image>();
        image.color = kPanelColor;
        auto& button = object.addComponent<engine::Button>();
        // The id is also the array index, unchecked, so it must be below TotalNumberOfRaceEvents.
        hud.eventButtons[static_cast<std::size_t>(e)] = &button;
        text(stretched(scene, name + "Caption", object), 34.0f, engine::colors::kWhite,
             TextAlignment::MiddleCenter, name);
    }

    // Starts at 190, 20 pixels below the top bar, which ends at 170.
    hud.splitPanel = &place(scene, "SplitUI", root,
                            {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 190.0f}, {560.0f, 130.0f}});
    panel(*hud.splitPanel, kPanelColor);
    hud.splitText = &text(stretched(scene, "SplitText", *hud.splitPanel, 8.0f), 44.0f,
                          engine::colors::kWhite, TextAlignment::MiddleCenter);
    hud.splitPanel->setActive(false);

    // The caption's text sits on this very object, so switching `countdown` on or off takes the
    // text with it.
    hud.countdown = &place(scene, hud_names::COUNTDOWN, root,
                           {{0.5f, 0.4f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1200.0f, 200.0f}});
    hud.countdownText =
        &text(*hud.countdown, 120.0f, engine::colors::kWhite, TextAlignment::MiddleCenter);

    // Centred at 0.58 of the height, about 626 of 1080, so its top edge at 581 clears the
    // countdown, which ends at 532.
    hud.notice = &text(
        place(scene, "Notice", root, {{0.5f, 0.58f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1400.0f, 90.0f}}),
        52.0f, kAccent, TextAlignment::MiddleCenter);

    // An empty parent for both leg buttons, so that one setActive call shows or hides the pair.
    hud.controlsButtons = &stretched(scene, hud_names::CONTROLS_BUTTONS, root);
    hud.leftLeg = &legButton(scene, *hud.controlsButtons, hud_names::LEFT_LEG_BUTTON,
                             "LEFT\n<size=36>A  \xE2\x86\x90</size>", {0.0f, 1.0f});
    hud.rightLeg = &legButton(scene, *hud.controlsButtons, hud_names::RIGHT_LEG_BUTTON,
                              "RIGHT\n<size=36>L  \xE2\x86\x92</size>", {1.0f, 1.0f});

    engine::GameObject& keyHelp = place(
        scene, "KeyHelp", root, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f}, {740.0f, 96.0f}});
    panel(keyHelp, kPanelColor);
    hud.keyHelp = &text(keyHelp, 30.0f, engine::Color{1.0f, 1.0f, 1.0f, 0.92f},
                        TextAlignment::MiddleCenter, KEY_HELP_TEXT);

    // Created last on the canvas, so the sheet covers the rest of the interface when shown.
    hud.resultsPanel = &place(scene, hud_names::RESULTS_PANEL, root,
                              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 20.0f}, {1100.0f, 720.0f}});
    // A light sheet: the finisher lines colour names for dark on light.
    panel(*hud.resultsPanel, engine::Color{0.95f, 0.96f, 0.98f, 0.94f});
    // The sheet's texts are stacked by fixed offsets: the header ends at 144, the records run from
    // 150 to 260 and the list starts at 270. A taller block means moving those below it.
    hud.resultsHeader = &text(place(scene, "ResultsHeader", *hud.resultsPanel,
                                    {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f}, {1020.0f, 120.0f}}),
                              44.0f, kSheetInk, TextAlignment::UpperCenter);
    hud.resultsRecords =
        &text(place(scene, "ResultsRecords", *hud.resultsPanel,
                    {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 150.0f}, {1020.0f, 110.0f}}),
              32.0f, engine::Color{0.85f, 0.9f, 1.0f, 1.0f}, TextAlignment::UpperCenter);
    hud.resultsList = &text(place(scene, "ResultsList", *hud.resultsPanel,
                                  {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 270.0f}, {1020.0f, 430.0f}}),
                            34.0f, kSheetInk, TextAlignment::UpperLeft);
    text(place(scene, "ResultsHint", *hud.resultsPanel,
               {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f}, {1020.0f, 50.0f}}),
         30.0f, kSheetInk, TextAlignment::LowerCenter,
         "<b>R</b> race again   <b>1</b>-<b>6</b> another event   <b>Esc</b> quit");
    // Hides the texts inside as well; their pointers stay usable, so the sheet can be filled in
    // before it is shown.
    hud.resultsPanel->setActive(false);
    return hud;
}

}  // namespace game
