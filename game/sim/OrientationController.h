#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

/// Keeps a racer on its lane round the bends. The running model reads the track segment it
/// is on: 1 and 3 are the bends, 2 the back straight, 4 the home straight.
class OrientationController : public engine::Component {
  public:
    static constexpr std::int32_t SEGMENT_NONE = 0;
    static constexpr std::int32_t SEGMENT_HOME_STRAIGHT = 4;

    static bool IsBend(std::int32_t segment) { return segment == 1 || segment == 3; }

    std::int32_t trackSegment = SEGMENT_NONE;
};

}  // namespace game
