/*
 * Writes a finish time and a name into two text fields, each skipped on its own when null.
 */
#include "game/race/ClockController.h"

#include "game/race/ResultText.h"

namespace game {

void ClockController::SetClockText(float time, const std::string& name) {
    if (timeText != nullptr) {
        timeText->text = formatTwoDecimals(time);
    }
    if (nameText != nullptr) {
        nameText->text = name;
    }
}

}  // namespace game
