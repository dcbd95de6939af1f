#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

/// A box that a racer's forward probe sees: the bots' hurdle probe and the player's hurdle
/// finder look for these in their own lane's hurdles, on the layer each probe names. They
/// are scene data for the probes alone, so the physics world never carries them.
class ProbeTarget : public engine::Component {
  public:
    /// Size along the object's local axes and centre in its local frame, in world units.
    engine::Vec3 size{1.0f};
    engine::Vec3 center{0.0f};

    /// The box where it stands now, in world space.
    engine::OrientedBox worldBox() const;
};

}  // namespace game
