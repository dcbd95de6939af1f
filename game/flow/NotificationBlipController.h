#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/flow/screens/Screens.h"

namespace game {

/// The notification blip: a short message over the screens (a login that failed, ghosts that
/// could not be fetched). It shows its text; pointers pass through it.
class NotificationBlipController : public engine::Component {
  public:
    NotificationBlipWidgets blip;

    void show() { blip.root->setActive(true); }
    void hide() { blip.root->setActive(false); }
    void setText(const std::string& s) { blip.text->text = s; }
    bool isShowing() const { return blip.root->activeSelf(); }
};

}  // namespace game
