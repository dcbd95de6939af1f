/*
 * Builds the setup screen as a tree of objects, left hidden, and returns pointers to its parts.
 * buildSetupScreen makes the root, the title and the window buttons, then the two columns, which
 * buildEvents and buildRacer fill, then the slide-in and the bottom row. The steps share one
 * SetupScreenWidgets and read pointers stored by earlier ones, so a column has to exist before it
 * is filled or animated. Widgets that sit elsewhere in portrait carry a second placement for it.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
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
constexpr Vec2 kTopRight{1.0f, 0.0f};
constexpr Vec2 kBottomLeft{0.0f, 1.0f};
constexpr Vec2 kBottomRight{1.0f, 1.0f};

// The widths fill the event panel: 30 + 2 * 310 + 20 + 30 = 700 in landscape and 30 + 3 * 300 + 2
// * 20 + 30 = 1000 in portrait. Change them together with the panel's size in buildSetupScreen.
constexpr Vec2 kEventButton{310.0f, 176.0f};
constexpr Vec2 kEventButtonPortrait{300.0f, 176.0f};
constexpr float kGap = 20.0f;
constexpr float kBestHeight = 48.0f;
/// The labels of the opponent types, in type order.
constexpr const char* kOpponentLabels[] = {"Online", "Bots", "None"};
/// The events' names and what each is, by event id.
constexpr const char* kEventNames[] = {"60 m", "100 m", "200 m", "400 m", "110 m", "400 m"};
// Indexed in step with kEventNames. Ids 3 and 5 are both named "400 m", so the kind is needed to
// tell them apart.
constexpr const char* kEventKinds[] = {"dash",    "sprint",  "half a lap",
                                       "one lap", "hurdles", "hurdles, one lap"};
/// Choice buttons are light, so that the selected one's yellow tint shows.
constexpr engine::Color kChoiceFace{0.86f, 0.88f, 0.93f, 1.0f};
/// The preview racer's frame: a faint pane the racer is seen through.
constexpr engine::Color kPreviewPane{1.0f, 1.0f, 1.0f, 0.08f};

// One corner serves as anchor and pivot, so the position is the gap between that corner of the
// parent and the same corner of the rect. With kBottomRight, {-60, -50} ends the rect 60 left of
// and 50 above the parent's corner.
Placement at(Vec2 anchor, Vec2 position, Vec2 size) {
    return {anchor, anchor, position, size};
}

// Needs setup.eventColumn. Buttons are placed and stored by event id and not by loop position, so
// the order of the events array does not matter.
void buildEvents(engine::Scene& scene, SetupScreenWidgets& setup) {
    engine::GameObject& events = *setup.eventColumn;
    panel(events, kPanel);
    text(place(scene, "EventPanelTitle", events, at(kTopLeft, {30.0f, 18.0f}, {640.0f, 70.0f}),
               at(kTopLeft, {30.0f, 16.0f}, {940.0f, 70.0f})),
         48.0f, kAccent, TextAlignment::MiddleLeft,
         "Choose your race  <size=32>(keys 1 to 6)</size>");
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const auto i = static_cast<std::size_t>(e);
        // Two columns of three in landscape, three columns of two in portrait.
        const Vec2 landscape{30.0f + static_cast<float>(e % 2) * (kEventButton.x + kGap),
                             104.0f + static_cast<float>(e / 2) * (kEventButton.y + kGap)};
        // Event id 3 falls in column 1, row 1 in landscape, at {360, 300}, and in column 0, row 1
        // here, at {30, 292}.
        const Vec2 portrait{30.0f + static_cast<float>(e % 3) * (kEventButtonPortrait.x + kGap),
                            96.0f + static_cast<float>(e / 3) * (kEventButtonPortrait.y + kGap)};
        const std::string name = RaceVocabulary::RaceEventToString(e);
        engine::Button& b = button(
            scene, names::EVENT_BUTTON_PREFIX + name, events, at(kTopLeft, landscape, kEventButton),
            std::string("<b>") + kEventNames[i] + "</b>  <size=30>(" + std::to_string(e + 1) +
                ")</size>\n<size=32>" + kEventKinds[i] + "</size>",
            48.0f);
        placeInPortrait(b.gameObject(), at(kTopLeft, portrait, kEventButtonPortrait));
        // The caption takes the top, the best the foot of the button.
        engine::Text& caption = captionOf(b);
        caption.alignment = TextAlignment::UpperCenter;
        // The caption was stretched over the whole button, and its size is added to the button's:
        // 176 - 48 - 24 = 104 high, from 6 to 110. The best is 48 high and ends 12 above the foot,
        // from 116 to 164, so the two do not overlap.
        auto& captionRect = *caption.gameObject().getComponent<engine::RectTransform>();
        captionRect.pivot = {0.5f, 0.0f};
        captionRect.position = {0.0f, 6.0f};
        captionRect.size = {-12.0f, -kBestHeight - 24.0f};
        setup.eventButtons[i] = &b;
        // Added after the caption, which must stay the button's first child for captionOf to find
        // it.
        setup.eventBests[i] =
            &text(place(scene, name + "Best", b.gameObject(),
                        {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -12.0f}, {280.0f, kBestHeight}}),
                  30.0f, kAccent, TextAlignment::MiddleCenter);
    }
}

// Needs setup.racerColumn. In landscape header, preview and footer are stacked 16 apart: 0 to 180,
// 196 to 496 and 512 to 700. In portrait the preview and the footer stand side by side under the
// header, 460 + 16 + 524 = 1000 wide.
void buildRacer(engine::Scene& scene, SetupScreenWidgets& setup) {
    engine::GameObject& column = *setup.racerColumn;
    engine::GameObject& header =
        place(scene, "RacerHeader", column, at(kTopLeft, {0.0f, 0.0f}, {560.0f, 180.0f}),
              at(kTopLeft, {0.0f, 0.0f}, {1000.0f, 120.0f}));
    panel(header, kPanel);
    text(place(scene, "RacerPanelTitle", header, at(kTopLeft, {30.0f, 16.0f}, {500.0f, 60.0f}),
               at(kTopLeft, {30.0f, 28.0f}, {320.0f, 64.0f})),
         44.0f, kAccent, TextAlignment::MiddleLeft, "Your racer");
    setup.previousRacer = &button(scene, names::PREVIOUS_RACER_BUTTON, header,
                                  at(kTopLeft, {30.0f, 84.0f}, {84.0f, 84.0f}), "<", 52.0f);
    // In portrait the arrows and the slot label move up beside the title, which ends at 350, to
    // make the header lower: 120 instead of 180.
    placeInPortrait(setup.previousRacer->gameObject(),
                    at(kTopLeft, {380.0f, 18.0f}, {84.0f, 84.0f}));
    setup.slotLabel =
        &text(place(scene, "SlotLabel", header, at(kTopLeft, {130.0f, 84.0f}, {300.0f, 84.0f}),
                    at(kTopLeft, {480.0f, 18.0f}, {380.0f, 84.0f})),
              46.0f, engine::colors::kWhite, TextAlignment::MiddleCenter);
    setup.nextRacer = &button(scene, names::NEXT_RACER_BUTTON, header,
                              at(kTopLeft, {446.0f, 84.0f}, {84.0f, 84.0f}), ">", 52.0f);
    placeInPortrait(setup.nextRacer->gameObject(), at(kTopLeft, {876.0f, 18.0f}, {84.0f, 84.0f}));

    setup.previewFrame =
        &place(scene, "PreviewFrame", column, at(kTopLeft, {0.0f, 196.0f}, {560.0f, 300.0f}),
               at(kTopLeft, {0.0f, 136.0f}, {460.0f, 464.0f}));
    panel(*setup.previewFrame, kPreviewPane);

    engine::GameObject& footer =
        place(scene, "RacerFooter", column, at(kTopLeft, {0.0f, 512.0f}, {560.0f, 188.0f}),
              at(kTopLeft, {476.0f, 136.0f}, {524.0f, 464.0f}));
    panel(footer, kPanel);
    setup.racerName =
        &text(place(scene, "RacerName", footer, at(kTopLeft, {30.0f, 12.0f}, {300.0f, 64.0f}),
                    at(kTopLeft, {24.0f, 20.0f}, {476.0f, 60.0f})),
              36.0f, engine::Color{0.85f, 0.9f, 1.0f, 1.0f}, TextAlignment::MiddleLeft);
    // Hangs from the footer's right edge in landscape and from its left edge in portrait; a
    // portrait placement replaces the anchor and pivot too.
    setup.editButton = &button(scene, names::EDIT_RACER_BUTTON, footer,
                               at(kTopRight, {-30.0f, 12.0f}, {180.0f, 64.0f}), "Edit", 36.0f);
    placeInPortrait(setup.editButton->gameObject(), at(kTopLeft, {24.0f, 96.0f}, {220.0f, 70.0f}));
    text(place(scene, "OpponentsTitle", footer, at(kTopLeft, {30.0f, 84.0f}, {500.0f, 40.0f}),
               at(kTopLeft, {24.0f, 196.0f}, {476.0f, 50.0f})),
         34.0f, kAccent, TextAlignment::MiddleLeft, "Opponents");
    // The array's size sets the count, so kOpponentLabels needs a label for each slot. Three
    // buttons end at 370 + 150 = 520 in landscape, within the footer's 560, and at 344 + 148 = 492
    // in portrait, within 524.
    for (std::size_t type = 0; type < setup.opponentButtons.size(); ++type) {
        const float i = static_cast<float>(type);
        engine::Button& b =
            button(scene, std::string(names::OPPONENT_BUTTON_PREFIX) + kOpponentLabels[type],
                   footer, at(kTopLeft, {30.0f + i * 170.0f, 126.0f}, {150.0f, 54.0f}),
                   kOpponentLabels[type], 32.0f, kChoiceFace);
        placeInPortrait(b.gameObject(),
                        at(kTopLeft, {24.0f + i * 160.0f, 256.0f}, {148.0f, 64.0f}));
        captionOf(b).color = kInk;
        setup.opponentButtons[type] = &b;
    }
}

/// The entry animation: on the trigger "Enter" the two columns slide in from the sides.
constexpr float kEntrySeconds = 0.3f;
constexpr float kEntryDistance = 700.0f;

// Both columns must exist already, with the RectTransform that place gives them. The poser
// captures pointers to those components and not setup, which is a local of buildSetupScreen.
void addEntryAnimation(SetupScreenWidgets& setup) {
    auto& animator = setup.root->addComponent<engine::Animator>();
    animator.addParameter("Enter", engine::Animator::ParameterKind::Trigger);
    auto* left = setup.eventColumn->getComponent<engine::RectTransform>();
    auto* right = setup.racerColumn->getComponent<engine::RectTransform>();
    // Starts at the full time, so the columns rest in place until the first trigger. Shared, so
    // that the poser can write to it and its copies keep one clock.
    auto elapsed = std::make_shared<float>(kEntrySeconds);
    animator.setPoser([left, right, elapsed](engine::Animator& a, float deltaTime) {
        // The frame that takes the trigger poses the columns at the full distance. A trigger
        // during a slide starts it over.
        if (a.consumeTrigger("Enter")) {
            *elapsed = 0.0f;
        } else {
            *elapsed = std::min(*elapsed + deltaTime, kEntrySeconds);
        }
        // Runs from 1 to 0: at 0.15 s it is 0.5 and the columns are 700 * 0.25 = 175 away. Without
        // the clamp above it would turn negative, and its square would push them out again.
        const float rest = 1.0f - *elapsed / kEntrySeconds;
        const float away = kEntryDistance * rest * rest;  // eased out: fast in, slow to settle
        // The offset is kept apart from the position, so the slide leaves the placements
        // themselves unchanged.
        left->offset.x = -away;
        right->offset.x = away;
    });
    setup.animator = &animator;
}

}  // namespace

SetupScreenWidgets buildSetupScreen(engine::Scene& scene, engine::GameObject& parent) {
    SetupScreenWidgets setup;
    setup.root = &stretched(scene, "SetupScreen", parent);
    engine::GameObject& root = *setup.root;

    text(place(scene, "SetupTitle", root, at(kTopLeft, {60.0f, 36.0f}, {700.0f, 110.0f}),
               at(kTopLeft, {40.0f, 30.0f}, {1000.0f, 100.0f})),
         92.0f, engine::colors::kWhite, TextAlignment::MiddleLeft, "<b>SPRINTLINE</b>");
    const struct {
        engine::Button** slot;
        const char* name;
        const char* caption;
    } windows[] = {{&setup.settings, names::SETTINGS_BUTTON, "Settings"},
                   {&setup.help, names::HELP_BUTTON, "Help"},
                   {&setup.credits, names::CREDITS_BUTTON, "Credits"}};
    for (std::size_t i = 0; i < std::size(windows); ++i) {
        // Counts back from the last entry, so the row reads in table order though it hangs from
        // the right edge: Settings at -540, Help at -300, Credits at -60.
        const float fromRight = static_cast<float>(std::size(windows) - 1 - i) * 240.0f;
        *windows[i].slot = &button(scene, windows[i].name, root,
                                   at(kTopRight, {-60.0f - fromRight, 46.0f}, {220.0f, 90.0f}),
                                   windows[i].caption, 38.0f);
        placeInPortrait(
            (*windows[i].slot)->gameObject(),
            at(kTopLeft, {40.0f + static_cast<float>(i) * 340.0f, 140.0f}, {320.0f, 90.0f}));
    }

    setup.eventColumn =
        &place(scene, "EventPanel", root, at(kTopLeft, {60.0f, 176.0f}, {700.0f, 700.0f}),
               at(kTopLeft, {40.0f, 256.0f}, {1000.0f, 500.0f}));
    buildEvents(scene, setup);
    setup.racerColumn =
        &place(scene, "RacerPanel", root, at(kTopRight, {-60.0f, 176.0f}, {560.0f, 700.0f}),
               at(kTopLeft, {40.0f, 780.0f}, {1000.0f, 600.0f}));
    buildRacer(scene, setup);
    addEntryAnimation(setup);

    setup.leaderboard = &button(scene, names::LEADERBOARD_BUTTON, root,
                                at(kBottomLeft, {60.0f, -50.0f}, {380.0f, 110.0f}), "Leaderboards");
    // The portrait widths depend on each other: on a canvas 1080 wide this button takes 40 to 380,
    // the daily challenge 400 to 720 and quit 740 to 1040.
    placeInPortrait(setup.leaderboard->gameObject(),
                    at(kBottomLeft, {40.0f, -40.0f}, {340.0f, 110.0f}));
    setup.quit = &button(scene, names::QUIT_GAME_BUTTON, root,
                         at(kBottomRight, {-60.0f, -50.0f}, {300.0f, 110.0f}), "Quit (Esc)");
    placeInPortrait(setup.quit->gameObject(), at(kBottomRight, {-40.0f, -40.0f}, {300.0f, 110.0f}));
    setup.dailyChallenge = &button(scene, names::DAILY_CHALLENGE_BUTTON, root,
                                   at(kBottomLeft, {460.0f, -50.0f}, {420.0f, 110.0f}),
                                   "Daily challenge  <size=32>(D)</size>", 40.0f);
    placeInPortrait(setup.dailyChallenge->gameObject(),
                    at(kBottomLeft, {400.0f, -40.0f}, {320.0f, 110.0f}));
    root.setActive(false);
    return setup;
}

}  // namespace game::layouts
