#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiFocus.h"

namespace game {

class GlobalController;
class SettingsManager;

/// A screen or window the focus moves in: while `root` shows (and no scope before it in the
/// list does) the focus stays inside it, starting on `defaultFocus`; `back` is its way out.
struct NavigationScope {
    engine::GameObject* root = nullptr;
    engine::Selectable* defaultFocus = nullptr;
    /// Gamepad B, and Escape for a window; null: no way out here.
    std::function<void()> back;
    /// A window (over the screens): Escape backs out of it too, and the screens' shortcuts
    /// wait while it shows.
    bool window = false;
};

/// The menus by keys and gamepad: the arrows, the d-pad or the left stick move the focus
/// (held, they repeat), Tab goes to the next widget, Enter or A activates the focused one, B
/// (and Escape in a window) goes back. The focus shows from the first move; until then Enter
/// and A leave the screens' own shortcuts alone. Off while a transition runs, while a text is
/// typed, and during a race unless a window is over it (a tip at the marks).
class MenuNavigator : public engine::Component {
  public:
    /// How far a stick goes before it counts as a direction.
    static constexpr float STICK_THRESHOLD = 0.6f;
    /// A held direction repeats after this long, then this often (real seconds).
    static constexpr float REPEAT_DELAY = 0.4f;
    static constexpr float REPEAT_INTERVAL = 0.12f;

    const engine::Input* input = nullptr;
    const GlobalController* gc = nullptr;
    /// Waits while the settings window waits for a key.
    const SettingsManager* settings = nullptr;
    /// Windows first (the topmost first), then the screens.
    std::vector<NavigationScope> scopes;

    int executionOrder() const override;
    void awake() override;
    void update() override;

    engine::UiFocus& focus() { return *focus_; }
    /// The player is moving the focus: Enter belongs to it, not to the screen's shortcut.
    bool focusShown() const { return focus_ != nullptr && focus_->isShown(); }
    /// The scope in force, or null.
    const NavigationScope* currentScope() const;
    /// A window scope shows.
    bool windowShows() const;

  private:
    std::optional<engine::FocusMove> heldDirection() const;
    std::optional<engine::FocusMove> pressedDirection() const;
    void followScope();
    void moveFocus();

    std::unique_ptr<engine::UiFocus> focus_;
    const engine::GameObject* scopeRoot_ = nullptr;
    /// The focus showed when last held.
    bool focusShown_ = false;
    std::optional<engine::FocusMove> held_;
    float repeatIn_ = 0.0f;
};

}  // namespace game
