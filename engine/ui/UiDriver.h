#pragma once

#include <string_view>

#include "engine/math/Math.h"

namespace engine {
class Scene;
}

/// Presses interface widgets by object name, for tests and the headless harness.
///
/// Each call finds the first active object with the name that carries a Selectable (a
/// Button, Toggle, Slider or InputField) and plays a gesture on it directly at the centre of
/// its rect, with the same events and rules as real pointers (Selectable), but without
/// hit-testing: what lies over the widget does not block it. Each returns false, with a log
/// line, when there is no such object or the widget does not take the gesture (inactive,
/// disabled or not interactable).
namespace engine::ui {

/// The pointer id the helpers use unless told otherwise, apart from the mouse and fingers.
inline constexpr int kDriverPointerId = 1000;

/// Starts a press (pointer down) and holds it.
[[nodiscard]] bool pressButton(Scene& scene, std::string_view name,
                               int pointerId = kDriverPointerId);
/// Releases a press or drag of `pointerId` where the pointer is: a click if it was not
/// dragged and is still inside. False when that pointer holds no such widget; this also finds
/// widgets that were hidden since the press, so the press always ends.
[[nodiscard]] bool releaseButton(Scene& scene, std::string_view name,
                                 int pointerId = kDriverPointerId);
/// A press and a release in place: a click.
[[nodiscard]] bool clickButton(Scene& scene, std::string_view name,
                               int pointerId = kDriverPointerId);
/// Presses (unless `pointerId` already holds it) and moves the pointer by `offset` canvas
/// pixels, so that a gesture of at least Selectable::kDragThreshold becomes a drag; the
/// pointer stays down until releaseButton. True when the gesture is a drag afterwards.
[[nodiscard]] bool dragButton(Scene& scene, std::string_view name, Vec2 offset,
                              int pointerId = kDriverPointerId);

}  // namespace engine::ui
