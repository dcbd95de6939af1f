#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class HurdleManager;
class ProbeTarget;

/// A racer's forward probe of its own lane's hurdles: the probe targets of one layer among
/// them, found once per hurdle set with the boxes where they stand (the hurdles' targets
/// never move), and cast against without the physics world.
class LaneProbe {
  public:
    explicit LaneProbe(const char* layerName) : layerName_(layerName) {}

    /// How far along the ray (from `origin` in the unit vector `direction`, at most `length`)
    /// the nearest active target of `lane`'s hurdles of `hurdles` (may be null) is entered,
    /// if any.
    std::optional<float> cast(const HurdleManager* hurdles, int lane, const engine::Vec3& origin,
                              const engine::Vec3& direction, float length);
    /// Forgets the targets (a new race): they are found again at the next cast.
    void reset();

  private:
    const char* layerName_;
    bool found_ = false;
    int lane_ = 0;
    const engine::GameObject* set_ = nullptr;
    struct Target {
        const ProbeTarget* target;
        engine::OrientedBox box;
        /// Half the box's diagonal: a ray that ends farther than this from the centre misses.
        float reach;
    };
    std::vector<Target> targets_;
    /// Neighbouring targets in list order (a hurdle's panels), under one sphere that holds
    /// all of them with room to spare: a ray that ends outside it misses every one of them,
    /// and the cast goes on to the next group.
    struct Group {
        engine::Vec3 centre;
        float reach;
        std::size_t begin, end;
    };
    std::vector<Group> groups_;
};

}  // namespace game
