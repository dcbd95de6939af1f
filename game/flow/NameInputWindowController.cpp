/*
 * Filters the typed name each frame and lets the filtered length decide whether the confirm button
 * works, while the hint tells the player what would be kept.
 */
#include "game/flow/NameInputWindowController.h"

#include "engine/text/RichText.h"
#include "game/flow/GlobalController.h"

namespace game {
namespace {

/// The caret blinks at this many seconds per phase while the field is edited.
constexpr double kCaretBlinkSeconds = 0.5;

}  // namespace

void NameInputWindowController::start() {
    widgets.field->characterLimit = MAX_NAME_LENGTH;
}

void NameInputWindowController::update() {
    const std::string& typed = widgets.field->text();
    const std::string legal = GlobalController::legalizeEnteredName(typed);
    const bool enabled = legal.size() >= MIN_NAME_LENGTH;
    // confirmEnabled_ starts true, so an empty field turns the button off on the first update;
    // after that the button is written only on a change.
    if (enabled != confirmEnabled_) {
        widgets.confirm->interactable = enabled;
        confirmEnabled_ = enabled;
    }
    // Even half-second phases show the caret: at 1.2 s the phase is 2 and it shows, at 0.7 s it is
    // 1 and it does not.
    const bool caretShown =
        widgets.field->isFocused() &&
        static_cast<long long>(scene().time().unscaledTime() / kCaretBlinkSeconds) % 2 == 0;
    // Escaped so that markup signs in the name show as typed.
    widgets.fieldText->text = engine::escapeRichText(typed) + (caretShown ? "|" : "");
    if (typed.empty()) {
        widgets.message->text.clear();
    } else if (!enabled) {
        widgets.message->text = TOO_SHORT;
    } else if (legal != typed) {
        widgets.message->text = "Other characters are left out: you will be \"" + legal + "\".";
    } else {
        widgets.message->text.clear();
    }
    widgets.sendScoresCheck->setActive(widgets.sendScores->isOn());
}

bool NameInputWindowController::GetSendScoresValue() const {
    return widgets.sendScores->isOn();
}

}  // namespace game
