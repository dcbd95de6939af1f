#include <string>

#include "engine/ui/Toggle.h"
#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game::layouts {
namespace {

using engine::TextAlignment;
using engine::Vec2;
using namespace widgets;
namespace names = screen_names;

constexpr Vec2 kEventButton{360.0f, 170.0f};
constexpr float kGap = 24.0f;
constexpr int kEventsPerRow = 3;
/// The labels of the opponent types, in type order.
constexpr const char* kOpponentLabels[] = {"Online", "Bots", "None"};
/// The events' labels on their buttons, by event id.
constexpr const char* kEventLabels[] = {"60 m",  "100 m",         "200 m",
                                        "400 m", "110 m hurdles", "400 m hurdles"};
/// Choice buttons are light, so that the selected one's yellow tint shows.
constexpr engine::Color kChoiceFace{0.86f, 0.88f, 0.93f, 1.0f};

}  // namespace

SetupScreenWidgets buildSetupScreen(engine::Scene& scene, engine::GameObject& parent) {
    SetupScreenWidgets setup;
    setup.root = &stretched(scene, "SetupScreen", parent);

    text(place(scene, "SetupTitle", *setup.root,
               {{0.0f, 0.0f}, {0.0f, 0.0f}, {60.0f, 40.0f}, {1200.0f, 130.0f}}),
         110.0f, engine::colors::kWhite, TextAlignment::MiddleLeft, "<b>SPRINTLINE</b>");

    engine::GameObject& events =
        place(scene, "EventPanel", *setup.root,
              {{0.0f, 0.0f}, {0.0f, 0.0f}, {60.0f, 200.0f}, {1200.0f, 560.0f}});
    panel(events, kPanel);
    text(place(scene, "EventPanelTitle", events,
               {{0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 20.0f}, {1140.0f, 80.0f}}),
         54.0f, kAccent, TextAlignment::MiddleLeft, "Choose your race");
    setup.dailyChallenge = &button(scene, names::DAILY_CHALLENGE_BUTTON, events,
                                   {{1.0f, 0.0f}, {1.0f, 0.0f}, {-30.0f, 16.0f}, {420.0f, 88.0f}},
                                   "Daily challenge  <size=34>(D)</size>", 40.0f);
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const auto i = static_cast<std::size_t>(e);
        const float x = 30.0f + static_cast<float>(e % kEventsPerRow) * (kEventButton.x + kGap);
        const float y = 120.0f + static_cast<float>(e / kEventsPerRow) * (kEventButton.y + kGap);
        const std::string name = RaceVocabulary::RaceEventToString(e);
        engine::Button& b = button(scene, names::EVENT_BUTTON_PREFIX + name, events,
                                   {{0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, kEventButton},
                                   "<b>" + std::string(kEventLabels[i]) + "</b>  <size=32>(" +
                                       std::to_string(e + 1) + ")</size>\n\n",
                                   46.0f);
        setup.eventButtons[i] = &b;
        setup.eventBests[i] =
            &text(place(scene, name + "Best", b.gameObject(),
                        {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -14.0f}, {340.0f, 56.0f}}),
                  32.0f, kAccent, TextAlignment::MiddleCenter);
    }

    engine::GameObject& racer =
        place(scene, "RacerPanel", *setup.root,
              {{1.0f, 0.0f}, {1.0f, 0.0f}, {-60.0f, 200.0f}, {560.0f, 560.0f}});
    panel(racer, kPanel);
    text(place(scene, "RacerPanelTitle", racer,
               {{0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 20.0f}, {500.0f, 70.0f}}),
         48.0f, kAccent, TextAlignment::MiddleLeft, "Your racer");
    setup.previousRacer =
        &button(scene, names::PREVIOUS_RACER_BUTTON, racer,
                {{0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 100.0f}, {90.0f, 90.0f}}, "<", 56.0f);
    setup.slotLabel = &text(place(scene, "SlotLabel", racer,
                                  {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 100.0f}, {300.0f, 90.0f}}),
                            48.0f, engine::colors::kWhite, TextAlignment::MiddleCenter);
    setup.nextRacer =
        &button(scene, names::NEXT_RACER_BUTTON, racer,
                {{1.0f, 0.0f}, {1.0f, 0.0f}, {-30.0f, 100.0f}, {90.0f, 90.0f}}, ">", 56.0f);
    setup.racerName =
        &text(place(scene, "RacerName", racer,
                    {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 196.0f}, {500.0f, 60.0f}}),
              38.0f, engine::Color{0.85f, 0.9f, 1.0f, 1.0f}, TextAlignment::MiddleCenter);
    setup.editButton =
        &button(scene, names::EDIT_RACER_BUTTON, racer,
                {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 262.0f}, {240.0f, 70.0f}}, "Edit", 36.0f);

    text(place(scene, "OpponentsTitle", racer,
               {{0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 350.0f}, {500.0f, 60.0f}}),
         40.0f, kAccent, TextAlignment::MiddleLeft, "Opponents");
    for (std::size_t type = 0; type < setup.opponentButtons.size(); ++type) {
        const float x = 30.0f + static_cast<float>(type) * 170.0f;
        setup.opponentButtons[type] =
            &button(scene, std::string(names::OPPONENT_BUTTON_PREFIX) + kOpponentLabels[type],
                    racer, {{0.0f, 0.0f}, {0.0f, 0.0f}, {x, 416.0f}, {150.0f, 64.0f}},
                    kOpponentLabels[type], 34.0f, kChoiceFace);
        captionOf(*setup.opponentButtons[type]).color = kInk;
    }
    engine::GameObject& ghost =
        place(scene, names::INCLUDE_GHOST_TOGGLE, racer,
              {{0.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 494.0f}, {56.0f, 56.0f}});
    ghost.tag = BUTTON_TAG;
    ghost.addComponent<engine::Image>().color = kButtonFace;
    setup.includeGhost = &ghost.addComponent<engine::Toggle>();
    setup.includeGhostCheck = &stretched(scene, "IncludeGhostCheck", ghost, 12.0f);
    setup.includeGhostCheck->addComponent<engine::Image>().color = kAccent;
    text(place(scene, "IncludeGhostLabel", racer,
               {{0.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 494.0f}, {440.0f, 56.0f}}),
         34.0f, engine::colors::kWhite, TextAlignment::MiddleLeft, "Race my own ghost");

    setup.leaderboard =
        &button(scene, names::LEADERBOARD_BUTTON, *setup.root,
                {{0.0f, 1.0f}, {0.0f, 1.0f}, {60.0f, -60.0f}, {400.0f, 110.0f}}, "Leaderboards");
    setup.quit =
        &button(scene, names::QUIT_GAME_BUTTON, *setup.root,
                {{1.0f, 1.0f}, {1.0f, 1.0f}, {-60.0f, -60.0f}, {300.0f, 110.0f}}, "Quit (Esc)");
    text(place(scene, "SetupHint", *setup.root,
               {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {900.0f, 70.0f}}),
         34.0f, engine::Color{1.0f, 1.0f, 1.0f, 0.85f}, TextAlignment::MiddleCenter,
         "Keys <b>1</b>-<b>6</b> start an event");
    setup.root->setActive(false);
    return setup;
}

}  // namespace game::layouts
