#pragma once

#include "engine/ui/PointerEvent.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A pressable button. Its events follow the gestures of Selectable: onPointerDown when a
/// gesture starts on it, onDrag for each move of a gesture that became a drag, then at the
/// end onPointerUp, onClick (released inside, not dragged) and onDragEnd (if dragged), in
/// that order.
class Button : public Selectable {
  public:
    UiEvent<> onClick;
    UiEvent<const PointerEvent&> onPointerDown;
    UiEvent<const PointerEvent&> onPointerUp;
    UiEvent<const PointerEvent&> onDrag;
    UiEvent<const PointerEvent&> onDragEnd;

  protected:
    void onPressed(const PointerEvent& event) override { onPointerDown.invoke(event); }
    void onReleased(const PointerEvent& event) override { onPointerUp.invoke(event); }
    void onClicked(const PointerEvent&) override { onClick.invoke(); }
    void onDragged(const PointerEvent& event) override { onDrag.invoke(event); }
    void onDragEnded(const PointerEvent& event) override { onDragEnd.invoke(event); }
};

}  // namespace engine
