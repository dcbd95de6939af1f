#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game::layouts {

NameWindowWidgets buildNameWindow(engine::Scene& scene, engine::GameObject& parent) {
    using engine::TextAlignment;
    using namespace widgets;
    namespace names = screen_names;
    NameWindowWidgets window;
    // A raycast target over the whole screen: the window is modal.
    window.root = &stretched(scene, "NameInputWindow", parent);
    window.root->addComponent<engine::Panel>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.45f};

    engine::GameObject& box = place(scene, "NameWindowPanel", *window.root,
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1160.0f, 720.0f}},
                                    {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 760.0f}});
    panel(box, kSheet);
    text(place(scene, "NameWindowTitle", box,
               {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {1080.0f, 100.0f}},
               {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {940.0f, 100.0f}}),
         64.0f, kInk, TextAlignment::MiddleCenter, "<b>Welcome to Sprintline</b>");
    text(place(scene, "NameWindowPrompt", box,
               {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 150.0f}, {1080.0f, 110.0f}},
               {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 150.0f}, {940.0f, 110.0f}}),
         40.0f, kInk, TextAlignment::MiddleCenter,
         "Your name, as other players will see it:\n<size=32>3 to 25 letters, digits or "
         "spaces</size>");

    engine::GameObject& field =
        place(scene, names::NAME_FIELD, box,
              {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 280.0f}, {860.0f, 110.0f}});
    field.tag = BUTTON_TAG;
    field.addComponent<engine::Image>().color = engine::colors::kWhite;
    window.field = &field.addComponent<engine::InputField>();
    window.field->colors.normal = engine::Color{0.86f, 0.89f, 0.95f, 1.0f};
    window.field->colors.highlighted = engine::Color{0.9f, 0.93f, 1.0f, 1.0f};
    window.fieldText = &text(stretched(scene, "NameFieldText", field, 16.0f), 60.0f, kInk,
                             TextAlignment::MiddleLeft);

    window.message =
        &text(place(scene, "NameWindowMessage", box,
                    {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 400.0f}, {1080.0f, 70.0f}},
                    {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 400.0f}, {940.0f, 70.0f}}),
              34.0f, engine::Color{0.75f, 0.1f, 0.1f, 1.0f}, TextAlignment::MiddleCenter);

    engine::GameObject& send =
        place(scene, names::SEND_SCORES_TOGGLE, box,
              {{0.5f, 0.0f}, {0.5f, 0.0f}, {-400.0f, 490.0f}, {64.0f, 64.0f}});
    send.tag = BUTTON_TAG;
    send.addComponent<engine::Image>().color = kButtonFace;
    window.sendScores = &send.addComponent<engine::Toggle>();
    window.sendScores->setIsOnWithoutNotify(true);
    window.sendScoresCheck = &stretched(scene, "SendScoresCheck", send, 14.0f);
    window.sendScoresCheck->addComponent<engine::Image>().color = kAccent;
    text(place(scene, "SendScoresLabel", box,
               {{0.5f, 0.0f}, {0.0f, 0.0f}, {-340.0f, 490.0f}, {800.0f, 64.0f}},
               {{0.5f, 0.0f}, {0.0f, 0.0f}, {-340.0f, 490.0f}, {780.0f, 64.0f}}),
         36.0f, kInk, TextAlignment::MiddleLeft, "Send my best times to the leaderboards");

    text(place(scene, "FlagLabel", box,
               {{0.5f, 1.0f}, {1.0f, 1.0f}, {-330.0f, -40.0f}, {200.0f, 110.0f}}),
         40.0f, kInk, TextAlignment::MiddleRight, "Flag");
    window.flagChooserButton =
        &button(scene, names::FLAG_CHOOSER_BUTTON, box,
                {{0.5f, 1.0f}, {0.5f, 1.0f}, {-240.0f, -40.0f}, {160.0f, 110.0f}}, " ", 72.0f);
    window.flagChooserButtonText = &captionOf(*window.flagChooserButton);
    window.confirm = &button(scene, names::CONFIRM_NAME_BUTTON, box,
                             {{0.5f, 1.0f}, {0.5f, 1.0f}, {140.0f, -40.0f}, {460.0f, 110.0f}},
                             "Continue (Enter)");
    window.root->setActive(false);
    return window;
}

}  // namespace game::layouts
