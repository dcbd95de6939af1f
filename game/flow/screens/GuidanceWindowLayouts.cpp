// The tips, unlock, welcome, help and credits windows, and the notification blip.
#include <string>

#include "game/flow/screens/Layouts.h"
#include "game/flow/screens/Widgets.h"

namespace game::layouts {
namespace {

using engine::TextAlignment;
using engine::Vec2;
using namespace widgets;
namespace names = screen_names;

constexpr Vec2 kTop{0.5f, 0.0f};
constexpr Vec2 kBottom{0.5f, 1.0f};
constexpr float kTitleHeight = 100.0f;
constexpr float kButtonRow = 150.0f;

struct WindowShape {
    Vec2 landscape;
    Vec2 portrait;
};

/// A title (unless `title` is null), a text filling the box and a close button at its foot.
MessageWindowWidgets messageWindow(engine::Scene& scene, engine::GameObject& parent,
                                   const std::string& name, WindowShape shape, const char* title,
                                   float textSize, const char* closeName,
                                   const char* closeCaption) {
    MessageWindowWidgets window;
    const ModalWindow modal = modalWindow(scene, name, parent, shape.landscape, shape.portrait);
    window.root = modal.root;
    engine::GameObject& box = *modal.box;
    const float top = title != nullptr ? 30.0f + kTitleHeight : 50.0f;
    if (title != nullptr) {
        window.title =
            &text(place(scene, name + "Title", box,
                        {kTop, kTop, {0.0f, 30.0f}, {shape.landscape.x - 80.0f, kTitleHeight}},
                        {kTop, kTop, {0.0f, 30.0f}, {shape.portrait.x - 80.0f, kTitleHeight}}),
                  56.0f, kInk, TextAlignment::MiddleCenter, title);
    }
    window.text = &text(place(scene, name + "Text", box,
                              {kTop,
                               kTop,
                               {0.0f, top},
                               {shape.landscape.x - 100.0f, shape.landscape.y - top - kButtonRow}},
                              {kTop,
                               kTop,
                               {0.0f, top},
                               {shape.portrait.x - 100.0f, shape.portrait.y - top - kButtonRow}}),
                        textSize, kInk, TextAlignment::UpperLeft);
    window.close = &button(scene, closeName, box,
                           {kBottom, kBottom, {0.0f, -30.0f}, {340.0f, 100.0f}}, closeCaption);
    return window;
}

}  // namespace

MessageWindowWidgets buildTipsWindow(engine::Scene& scene, engine::GameObject& parent) {
    return messageWindow(scene, parent, "TipsWindow", {{1200.0f, 700.0f}, {1000.0f, 1000.0f}},
                         nullptr, 40.0f, names::TIPS_OK_BUTTON, "OK");
}

MessageWindowWidgets buildUnlockWindow(engine::Scene& scene, engine::GameObject& parent) {
    return messageWindow(scene, parent, "UnlockWindow", {{1100.0f, 600.0f}, {1000.0f, 800.0f}},
                         "<b>Locked event</b>", 40.0f, names::UNLOCK_CLOSE_BUTTON, "OK");
}

MessageWindowWidgets buildWelcomeWindow(engine::Scene& scene, engine::GameObject& parent) {
    return messageWindow(scene, parent, "WelcomeWindow", {{1300.0f, 820.0f}, {1000.0f, 1300.0f}},
                         "<b>Welcome to the track</b>", 38.0f, names::WELCOME_CLOSE_BUTTON,
                         "Let's race");
}

MessageWindowWidgets buildHelpWindow(engine::Scene& scene, engine::GameObject& parent) {
    return messageWindow(scene, parent, "HelpWindow", {{1480.0f, 960.0f}, {1000.0f, 1560.0f}},
                         "<b>How to play</b>", 31.0f, names::HELP_CLOSE_BUTTON, "Close (Esc)");
}

CreditsWindowWidgets buildCreditsWindow(engine::Scene& scene, engine::GameObject& parent) {
    CreditsWindowWidgets credits;
    const MessageWindowWidgets window =
        messageWindow(scene, parent, "CreditsWindow", {{1480.0f, 960.0f}, {1000.0f, 1560.0f}},
                      "<b>Credits</b>", 30.0f, names::CREDITS_CLOSE_BUTTON, "Close (Esc)");
    credits.root = window.root;
    credits.text = window.text;
    credits.close = window.close;
    // The title shows the page too ("Credits 1/3").
    credits.page = window.title;
    engine::GameObject& box = *window.close->gameObject().parent();
    credits.previous =
        &button(scene, names::CREDITS_PREVIOUS_BUTTON, box,
                {{0.0f, 1.0f}, {0.0f, 1.0f}, {40.0f, -30.0f}, {200.0f, 100.0f}}, "<", 52.0f);
    credits.next =
        &button(scene, names::CREDITS_NEXT_BUTTON, box,
                {{1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -30.0f}, {200.0f, 100.0f}}, ">", 52.0f);
    return credits;
}

NotificationBlipWidgets buildNotificationBlip(engine::Scene& scene, engine::GameObject& parent) {
    NotificationBlipWidgets blip;
    blip.root =
        &place(scene, "NotificationBlip", parent, {kTop, kTop, {0.0f, 24.0f}, {1000.0f, 90.0f}},
               {kTop, kTop, {0.0f, 24.0f}, {1000.0f, 90.0f}});
    panel(*blip.root, engine::Color{0.1f, 0.12f, 0.2f, 0.92f});
    blip.text = &text(stretched(scene, "NotificationBlipText", *blip.root, 10.0f), 36.0f,
                      engine::colors::kWhite, TextAlignment::MiddleCenter);
    blip.root->setActive(false);
    return blip;
}

}  // namespace game::layouts
