#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class InputField;
class Scene;
class Selectable;

/// Routes pointer and typing events to the interface of one scene.
///
/// The app feeds it canvas positions (Canvas::screenToCanvas) from its event loop, between
/// frames on the main thread; listeners run inside these calls. A pointer that goes down is
/// hit-tested (selectableAt: topmost raycast target first) and its gesture then belongs to
/// the selectable it hit until it goes up, so moves and the release reach that selectable
/// wherever the pointer is (see Selectable for the events). Pointers are independent: the
/// mouse is Input::kMousePointerId, fingers have ids of their own. Only the mouse highlights
/// what it hovers over.
///
/// The dispatcher keeps no pointers to widgets between calls: gesture state lives on the
/// selectables, so an object destroyed mid-gesture simply takes its gesture with it.
class UiInput {
  public:
    explicit UiInput(Scene& scene) : scene_(scene) {}

    void pointerDown(int pointerId, Vec2 position);
    void pointerMove(int pointerId, Vec2 position);
    void pointerUp(int pointerId, Vec2 position);
    /// The platform took the pointer away: its gesture ends without a click.
    void pointerCancel(int pointerId);
    /// The mouse left the window: nothing stays highlighted.
    void mouseLeft();

    /// Passes typed UTF-8 text to the focused input field, if any.
    void type(std::string_view typed);
    /// Backspace in the focused input field.
    void deleteBackward();
    /// Return: ends the edit of the focused input field.
    void submit();
    /// The input field being edited, or null.
    InputField* focusedField() const;

  private:
    std::vector<Selectable*> selectables() const;
    void hover(Vec2 position);

    Scene& scene_;
};

}  // namespace engine
