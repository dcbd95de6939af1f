/*
 * Keeps one selected flag number in step with the text on the flag button that opens the choice.
 * Init and grid presses both go through SetSelectedFlagTag, so number and shown tag change
 * together, while the store changes only when SaveSelectedFlagTag runs. Closing the window
 * therefore keeps a choice in memory without saving it.
 */
#include "game/creator/FlagChooserWindowController.h"

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/screens/Widgets.h"

namespace game {
namespace {

constexpr int kColumns = 20;
constexpr engine::Vec2 kCell{86.0f, 74.0f};
constexpr float kFlagTextSize = 56.0f;

}  // namespace

void FlagChooserWindowController::Init() {
    SetSelectedFlagTag(defaultFlagNumber);
}

void FlagChooserWindowController::makeButtons() {
    for (std::int32_t n = 0; n < flagCount; ++n) {
        // Row-major placement: flag 73 falls in column 13, row 3, at offset (1118, 222), and its
        // 78 by 66 button leaves a gap of 8 both ways.
        const float x = static_cast<float>(n % kColumns) * kCell.x;
        const float y = static_cast<float>(n / kColumns) * kCell.y;
        engine::Button& b =
            widgets::button(scene(), std::to_string(n), *grid,
                            {{0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, {kCell.x - 8.0f, kCell.y - 8.0f}},
                            GlobalController::GetFlagTag(n), kFlagTextSize,
                            engine::Color{0.9f, 0.92f, 0.96f, 1.0f});
        engine::GameObject* button = &b.gameObject();
        // The number is read back from the object's name at press time, so the name must stay a
        // plain decimal number.
        b.onClick.addListener([this, button] { OnButtonClick(std::stoi(button->name)); });
    }
}

void FlagChooserWindowController::OnButtonClick(std::int32_t name) {
    SetSelectedFlagTag(name);
    setWindowActive(false);
}

void FlagChooserWindowController::SetSelectedFlagTag(std::int32_t num) {
    selectedFlagNum = num;
    SetFlagChooserButtonText(GlobalController::GetFlagTag(num));
}

void FlagChooserWindowController::SetFlagChooserButtonText(const std::string& tag) {
    if (flagChooserButtonText != nullptr) {
        flagChooserButtonText->text = tag;
    }
}

bool FlagChooserWindowController::SaveSelectedFlagTag() {
    return writeKey(*store, keys::playerFlagNumber, selectedFlagNum);
}

void FlagChooserWindowController::setWindowActive(bool active) {
    // An empty grid is the only sign that buttons are still to be made; any other child placed
    // there would stop them being built.
    if (active && grid->children().empty()) {
        makeButtons();
    }
    window->setActive(active);
}

}  // namespace game
