/*
 * Lays out the interface and finds what lies at a point. collectUi flattens the active canvases
 * into one list in drawing order; raycastUi reads it backwards, so what is drawn last is hit
 * first, and selectableAt climbs from that hit to a selectable. The list is built anew on each
 * call, so a hit test follows the current layout but costs a full walk.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

bool hasCanvasAbove(const GameObject& object) {
    for (const GameObject* o = object.parent(); o != nullptr; o = o->parent()) {
        if (o->getComponent<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

void collectBelow(GameObject& object, const Rect& parentRect, Canvas* canvas,
                  CanvasOrientation orientation, std::vector<UiNode>& nodes) {
    for (GameObject* child : object.children()) {
        // Checking the child's own flag is enough: the root was active in its hierarchy, and the
        // walk does not enter inactive subtrees.
        if (!child->activeSelf() || child->isDestroyed()) {
            continue;
        }
        Rect rect = parentRect;
        CanvasOrientation childOrientation = orientation;
        // A nested canvas brings its own rect and orientation for what lies below it, but its
        // nodes keep pointing to the root canvas.
        if (const Canvas* nested = child->getComponent<Canvas>()) {
            rect = nested->rect();
            childOrientation = nested->orientation();
            nodes.push_back({child, rect, canvas});
        } else if (const RectTransform* layout = child->getComponent<RectTransform>()) {
            // The rect is resolved against the nearest laid-out ancestor, so parents must be
            // handled before their children.
            rect = layout->rectIn(parentRect, orientation);
            nodes.push_back({child, rect, canvas});
        }
        collectBelow(*child, rect, canvas, childOrientation, nodes);
    }
}

bool isRaycastTarget(const GameObject& object) {
    for (const auto& component : object.components()) {
        const auto* widget = dynamic_cast<const Widget*>(component.get());
        if (widget != nullptr && widget->raycastTarget && widget->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<Canvas*> rootCanvases(const Scene& scene) {
    std::vector<Canvas*> canvases;
    const GameObject* last = nullptr;
    for (Canvas* canvas : scene.componentsOfType<Canvas>()) {
        const GameObject& object = canvas->gameObject();
        // An object's first canvas only, as getComponent would give.
        if (&object == last) {
            continue;
        }
        last = &object;
        if (object.activeInHierarchy() && !hasCanvasAbove(object)) {
            canvases.push_back(canvas);
        }
    }
    // Canvases A, B and C with orders 0, 5 and 0 come out as A, C, B: B is drawn last and
    // therefore hit first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

std::vector<UiNode> collectUi(const Scene& scene) {
    std::vector<UiNode> nodes;
    for (Canvas* canvas : rootCanvases(scene)) {
        GameObject& root = canvas->gameObject();
        nodes.push_back({&root, canvas->rect(), canvas});
        collectBelow(root, canvas->rect(), canvas, canvas->orientation(), nodes);
    }
    return nodes;
}

GameObject* raycastUi(const Scene& scene, Vec2 position) {
    const std::vector<UiNode> nodes = collectUi(scene);
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        // A node that is no raycast target lets the search go on to what was drawn before it, so a
        // label with the flag off does not block the button under it.
        if (node->rect.contains(position) && isRaycastTarget(*node->object)) {
            return node->object;
        }
    }
    return nullptr;
}

Selectable* selectableAt(const Scene& scene, Vec2 position) {
    GameObject* hit = raycastUi(scene, position);
    if (hit == nullptr) {
        return nullptr;
    }
    Selectable* receiver = hit->getComponentInParent<Selectable>();
    // Only the nearest selectable is asked; if it refuses input, neither its ancestors nor the
    // widgets beneath are tried.
    return receiver != nullptr && receiver->acceptsInput() ? receiver : nullptr;
}

}  // namespace engine
