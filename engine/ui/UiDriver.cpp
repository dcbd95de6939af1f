/*
 * Plays pointer gestures on widgets found by name. A press goes to the object that Scene::find
 * returns, while a release searches the selectables for the one that holds the pointer id. The
 * state of a gesture stays on the widget and none is kept here, so a press, its drags and its
 * release must all be given the same name and pointer id.
 */
#include "engine/ui/UiDriver.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {
namespace {

Selectable* findActive(Scene& scene, std::string_view name) {
    GameObject* object = scene.find(name);
    Selectable* selectable = object != nullptr ? object->getComponent<Selectable>() : nullptr;
    if (selectable == nullptr) {
        log("ERROR: no active widget named \"" + std::string(name) + "\" to press");
    }
    return selectable;
}

// Also inactive objects, so that a press made before a screen was hidden can still end.
Selectable* findHolding(Scene& scene, std::string_view name, int pointerId) {
    const GameObject* last = nullptr;
    for (Selectable* selectable : scene.componentsOfType<Selectable>()) {
        const GameObject& object = selectable->gameObject();
        // An object's first selectable only, as getComponent would give.
        if (&object == last) {
            // Comparing with the previous object alone relies on the list giving one object's
            // selectables next to each other.
            continue;
        }
        last = &object;
        if (object.name == name && selectable->holds(pointerId)) {
            return selectable;
        }
    }
    log("ERROR: pointer " + std::to_string(pointerId) + " holds no widget named \"" +
        std::string(name) + "\"");
    return nullptr;
}

Vec2 centreOf(const Selectable& selectable) {
    const RectTransform* layout = selectable.gameObject().getComponent<RectTransform>();
    return layout != nullptr ? layout->canvasRect().center() : Vec2(0.0f);
}

bool isInside(const Selectable& selectable, Vec2 position) {
    const RectTransform* layout = selectable.gameObject().getComponent<RectTransform>();
    // Without a RectTransform there is no rect to leave, so any position counts as inside.
    return layout == nullptr || layout->canvasRect().contains(position);
}

bool press(Selectable* selectable, std::string_view name, int pointerId) {
    if (selectable == nullptr) {
        return false;
    }
    if (!selectable->pointerDown(pointerId, centreOf(*selectable))) {
        log("ERROR: widget \"" + std::string(name) + "\" does not take input");
        return false;
    }
    return true;
}

}  // namespace

bool pressButton(Scene& scene, std::string_view name, int pointerId) {
    return press(findActive(scene, name), name, pointerId);
}

bool releaseButton(Scene& scene, std::string_view name, int pointerId) {
    Selectable* selectable = findHolding(scene, name, pointerId);
    if (selectable == nullptr) {
        return false;
    }
    const Vec2 at = selectable->gesturePosition(pointerId).value_or(centreOf(*selectable));
    selectable->pointerUp(pointerId, at, isInside(*selectable, at));
    return true;
}

bool clickButton(Scene& scene, std::string_view name, int pointerId) {
    // A failed press skips the release, which would only log a second error.
    return pressButton(scene, name, pointerId) && releaseButton(scene, name, pointerId);
}

bool dragButton(Scene& scene, std::string_view name, Vec2 offset, int pointerId) {
    Selectable* selectable = findActive(scene, name);
    if (selectable == nullptr) {
        return false;
    }
    if (!selectable->holds(pointerId) && !press(selectable, name, pointerId)) {
        return false;
    }
    // Offsets add up over calls: a press at (100, 50) followed by two drags of (30, 0) ends at
    // (160, 50).
    const Vec2 from = selectable->gesturePosition(pointerId).value_or(centreOf(*selectable));
    selectable->pointerMove(pointerId, from + offset);
    // False can also mean that the press is held but has not become a drag; the pointer is then
    // still down and needs a releaseButton.
    return selectable->isDragging(pointerId);
}

}  // namespace engine::ui
