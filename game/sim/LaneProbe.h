#pragma once

#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

namespace game {

/// A racer's forward probe of its own lane's hurdles: the box colliders of one layer among
/// them, found once per hurdle set and cast against where they stand, without the physics
/// world. A racer probes nothing but its own lane, and its hurdles' probe targets never move.
class LaneProbe {
  public:
    explicit LaneProbe(const char* layerName) : layerName_(layerName) {}

    /// How far along the ray (from `origin` in the unit vector `direction`, at most `length`)
    /// the nearest active target of `lane`'s hurdles is entered, if any.
    std::optional<float> cast(int lane, const engine::Vec3& origin, const engine::Vec3& direction,
                              float length);
    /// Forgets the targets (a new race): they are found again at the next cast.
    void reset();

  private:
    const char* layerName_;
    bool found_ = false;
    int lane_ = 0;
    const engine::GameObject* set_ = nullptr;
    std::vector<engine::BoxCollider*> targets_;
};

}  // namespace game
