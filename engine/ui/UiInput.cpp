/*
 * Turns pointer and typing events into calls on a scene's selectables. Going down, a pointer is
 * hit-tested for a target; its later events are offered to the whole list, and the gesture state
 * on each selectable decides who reacts. The list is gathered afresh for each event, inactive
 * objects included. Typing goes to the first input field that is focused, active and enabled.
 */
#include "engine/ui/UiInput.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"

namespace engine {

std::vector<Selectable*> UiInput::selectables() const {
    // Inactive objects too: a gesture that began must be able to end on them.
    std::vector<Selectable*> all;
    for (GameObject* object : scene_.objects()) {
        for (const auto& component : object->components()) {
            if (auto* selectable = dynamic_cast<Selectable*>(component.get())) {
                all.push_back(selectable);
            }
        }
    }
    return all;
}

void UiInput::pointerDown(int pointerId, Vec2 position) {
    Selectable* target = selectableAt(scene_, position);
    // Stale gestures and other fields' edits end before the target hears of the new press. A press
    // on empty space has a null target and so ends the edit of every field, while pressing the
    // edited field again keeps its edit.
    for (Selectable* s : selectables()) {
        if (s->holds(pointerId)) {
            s->pointerCancel(pointerId);  // its up was lost
        }
        auto* field = dynamic_cast<InputField*>(s);
        if (field != nullptr && field != target) {
            field->endEdit();
        }
    }
    if (target != nullptr) {
        target->pointerDown(pointerId, position);
    }
    // hover makes its own hit test, so it sees what listeners changed during the press.
    if (pointerId == Input::kMousePointerId) {
        hover(position);
    }
}

void UiInput::pointerMove(int pointerId, Vec2 position) {
    for (Selectable* s : selectables()) {
        // Unlike the release, this does not ask holds first, so Selectable::pointerMove has to
        // ignore pointers it does not hold.
        s->pointerMove(pointerId, position);
    }
    if (pointerId == Input::kMousePointerId) {
        hover(position);
    }
}

void UiInput::pointerUp(int pointerId, Vec2 position) {
    const Selectable* under = selectableAt(scene_, position);
    for (Selectable* s : selectables()) {
        if (s->holds(pointerId)) {
            // Inside means being the selectable the hit test gives now: a widget that was covered
            // or stopped accepting input since the press gets its up as outside.
            s->pointerUp(pointerId, position, s == under);
        }
    }
}

void UiInput::pointerCancel(int pointerId) {
    for (Selectable* s : selectables()) {
        s->pointerCancel(pointerId);
    }
}

void UiInput::mouseLeft() {
    for (Selectable* s : selectables()) {
        s->setHovered(false);
    }
}

void UiInput::hover(Vec2 position) {
    const Selectable* under = selectableAt(scene_, position);
    for (Selectable* s : selectables()) {
        s->setHovered(s == under);
    }
}

InputField* UiInput::focusedField() const {
    for (Selectable* s : selectables()) {
        auto* field = dynamic_cast<InputField*>(s);
        // A field hidden or disabled during an edit may still be focused, but must not receive
        // text.
        if (field != nullptr && field->isFocused() && field->isActiveAndEnabled()) {
            return field;
        }
    }
    return nullptr;
}

void UiInput::type(std::string_view typed) {
    if (InputField* field = focusedField()) {
        field->type(typed);
    }
}

void UiInput::deleteBackward() {
    if (InputField* field = focusedField()) {
        field->deleteBackward();
    }
}

void UiInput::submit() {
    if (InputField* field = focusedField()) {
        field->endEdit();
    }
}

}  // namespace engine
