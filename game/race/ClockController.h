#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace game {

/// The finish clock in the stadium: the player's final time and name.
class ClockController : public engine::Component {
  public:
    engine::Text* timeText = nullptr;
    engine::Text* nameText = nullptr;

    /// Shows `time` with two decimals and `name`.
    void SetClockText(float time, const std::string& name);
};

}  // namespace game
