#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Base of everything the interface draws or hit-tests. A widget takes part only on an object
/// that sits on a canvas and has a RectTransform (or is the canvas root).
class Widget : public Component {
  public:
    /// Whether a pointer over this widget's rect stops there: the topmost such widget decides
    /// who gets the pointer (its own selectable, an ancestor's, or, for a plain panel over
    /// buttons, nobody).
    bool raycastTarget = true;
};

}  // namespace engine
