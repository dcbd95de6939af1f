#pragma once

#include "engine/ui/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

/// A plain coloured rectangle (window backgrounds, overlays). As a raycast target it keeps
/// pointers from reaching what lies under it.
class Panel : public Widget {
  public:
    Color color = colors::kWhite;
};

}  // namespace engine
