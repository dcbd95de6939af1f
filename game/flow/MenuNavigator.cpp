/*
 * Lets the keyboard and gamepad move a focus through the widgets of whichever screen or window is
 * showing. Each frame update() first follows the current scope, then stops if the input belongs to
 * something else, and only then handles direction, Tab, activation and back. The focus object made
 * in awake() must exist before the first update.
 */
#include "game/flow/MenuNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "game/core/ExecutionOrder.h"
#include "game/flow/GlobalController.h"
#include "game/flow/SettingsManager.h"
#include "game/sim/Controls.h"

namespace game {
namespace {

using engine::FocusMove;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

struct DirectionInputs {
    FocusMove move;
    Key key;
    GamepadButton pad;
};
// Searched from the top, so when several directions are down together the first listed wins.
constexpr DirectionInputs kDirections[] = {
    {FocusMove::Up, Key::UpArrow, GamepadButton::DPadUp},
    {FocusMove::Down, Key::DownArrow, GamepadButton::DPadDown},
    {FocusMove::Left, Key::LeftArrow, GamepadButton::DPadLeft},
    {FocusMove::Right, Key::RightArrow, GamepadButton::DPadRight},
};

// A field must also be active, so one left focused in a closed window does not block navigation.
bool typing(const engine::Scene& scene) {
    const std::vector<engine::InputField*>& fields = scene.componentsOfType<engine::InputField>();
    return std::any_of(fields.begin(), fields.end(), [](const engine::InputField* field) {
        return field->isFocused() && field->isActiveAndEnabled();
    });
}

}  // namespace

int MenuNavigator::executionOrder() const {
    return ExecutionOrder::INTERFACE_INPUT;
}

void MenuNavigator::awake() {
    focus_ = std::make_unique<engine::UiFocus>(scene());
}

// The first active scope wins, so a window must come before the screen it covers in `scopes`.
const NavigationScope* MenuNavigator::currentScope() const {
    for (const NavigationScope& scope : scopes) {
        if (scope.root->activeInHierarchy()) {
            return &scope;
        }
    }
    return nullptr;
}

bool MenuNavigator::windowShows() const {
    const NavigationScope* scope = currentScope();
    return scope != nullptr && scope->window;
}

std::optional<FocusMove> MenuNavigator::pressedDirection() const {
    for (const DirectionInputs& d : kDirections) {
        if (input->getKeyDown(d.key) || input->getButtonDown(d.pad)) {
            return d.move;
        }
    }
    return std::nullopt;
}

std::optional<FocusMove> MenuNavigator::heldDirection() const {
    for (const DirectionInputs& d : kDirections) {
        if (input->getKey(d.key) || input->getButton(d.pad)) {
            return d.move;
        }
    }
    // Once either axis reaches the threshold, the larger one decides: x -0.9 with y 0.6 is Left. A
    // tie goes to the vertical, where negative y is Up.
    const float x = input->getAxis(GamepadAxis::LeftX);
    const float y = input->getAxis(GamepadAxis::LeftY);
    if (std::abs(x) < STICK_THRESHOLD && std::abs(y) < STICK_THRESHOLD) {
        return std::nullopt;
    }
    if (std::abs(x) > std::abs(y)) {
        return x < 0.0f ? FocusMove::Left : FocusMove::Right;
    }
    return y < 0.0f ? FocusMove::Up : FocusMove::Down;
}

void MenuNavigator::followScope() {
    const NavigationScope* scope = currentScope();
    const engine::GameObject* root = scope != nullptr ? scope->root : nullptr;
    if (const engine::Selectable* holder = focus_->focused()) {
        // Read on the holder itself: one in a window just closed is no longer reachable.
        focusShown_ = holder->showsFocus();
    }
    // Within the same scope the focus stays where the player left it.
    if (root == scopeRoot_) {
        return;
    }
    // A new screen or window: its first widget takes the focus, shown if the player was
    // moving the focus before (across screens without any, such as the countdown).
    scopeRoot_ = root;
    focus_->setFocus(scope != nullptr ? scope->defaultFocus : nullptr, focusShown_);
}

// A fresh press moves at once, and so does a change of held direction, which is how the stick is
// noticed. Holding on then waits REPEAT_DELAY before the first repeat and REPEAT_INTERVAL between
// later ones.
void MenuNavigator::moveFocus() {
    const std::optional<FocusMove> pressed = pressedDirection();
    const std::optional<FocusMove> held = heldDirection();
    if (pressed) {
        focus_->move(*pressed);
        repeatIn_ = REPEAT_DELAY;
    } else if (held != held_) {
        if (held) {
            focus_->move(*held);  // the stick pushed over its threshold
        }
        repeatIn_ = REPEAT_DELAY;
    } else if (held) {
        // Unscaled time keeps the repeat running at its normal pace when game time is slowed or
        // stopped.
        repeatIn_ -= scene().time().unscaledDeltaTime();
        if (repeatIn_ <= 0.0f) {
            focus_->move(*held);
            repeatIn_ = REPEAT_INTERVAL;
        }
    }
    held_ = held;
}

void MenuNavigator::update() {
    followScope();
    const NavigationScope* scope = currentScope();
    // While the leg buttons show, the arrow keys run the legs, so only a window may take them.
    const bool racing = gc->controls->controlsButtons != nullptr &&
                        gc->controls->controlsButtons->activeInHierarchy();
    if (scope == nullptr || !gc->allowInput || (racing && !scope->window) ||
        (settings != nullptr && settings->isListeningForKey()) || typing(scene())) {
        // Forgetting the held direction means that one still held when navigation resumes counts
        // as new and moves the focus at once.
        held_.reset();
        return;
    }
    moveFocus();
    if (input->getKeyDown(Key::Tab)) {
        focus_->next();
    }
    // Returns after handling, so that a back press in the same frame cannot act on a scope the
    // activation may have just closed.
    if (input->getKeyDown(Key::Return) || input->getButtonDown(GamepadButton::South)) {
        // The first A shows the focus; Enter with no focus shown is the screen's shortcut.
        if (!focus_->activate() && input->getButtonDown(GamepadButton::South)) {
            focus_->show();
        }
        return;
    }
    // East goes back from screens and windows alike, Escape only from windows here.
    const bool backPressed = input->getButtonDown(GamepadButton::East) ||
                             (scope->window && input->getKeyDown(Key::Escape));
    if (backPressed && scope->back) {
        scope->back();
    }
}

}  // namespace game
