#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class Scene;
class Selectable;

/// One laid-out interface object: a canvas root or an object with a RectTransform.
struct UiNode {
    GameObject* object = nullptr;
    /// Its rect on its canvas, in canvas pixels.
    Rect rect;
    Canvas* canvas = nullptr;
};

/// The root canvases (those with no canvas above them) that are active, by ascending
/// sortOrder, equal orders in creation order.
std::vector<Canvas*> rootCanvases(const Scene& scene);

/// Everything the app draws, in drawing order: for each root canvas, its root and then every
/// active object below it that has a RectTransform, parents before children, siblings in
/// order. Inactive objects and their subtrees are left out; objects without a RectTransform
/// are passed through (their children are laid out in their parent's rect).
std::vector<UiNode> collectUi(const Scene& scene);

/// The topmost object at `position` (canvas pixels) whose rect holds it and that carries an
/// active, enabled raycast-target widget; null when there is none.
GameObject* raycastUi(const Scene& scene, Vec2 position);

/// Who gets a pointer that goes down at `position`: the nearest selectable on the raycast hit
/// or its ancestors, if it accepts input; null when the hit has none or it does not accept
/// input (a non-interactable button still shields what lies under it).
Selectable* selectableAt(const Scene& scene, Vec2 position);

}  // namespace engine
