#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/flow/screens/Screens.h"

namespace game {

/// The name window of the first start: the confirm button is usable exactly when the typed
/// name keeps at least MIN_NAME_LENGTH legal characters, and a line under the field says what
/// will be kept of it.
class NameInputWindowController : public engine::Component {
  public:
    /// A display name is 3 to 25 letters, digits or spaces (the backend cuts longer ones).
    static constexpr std::size_t MIN_NAME_LENGTH = 3;
    static constexpr std::size_t MAX_NAME_LENGTH = 25;
    static constexpr const char* TOO_SHORT = "Use at least 3 letters, digits or spaces.";

    /// The window's widgets; the field's limit is set from MAX_NAME_LENGTH.
    NameWindowWidgets widgets;

    void start() override;
    /// The confirm rule, the field's text with its caret, the hint, the toggle's tick.
    void update() override;
    bool GetSendScoresValue() const;

  private:
    bool confirmEnabled_ = true;
};

}  // namespace game
