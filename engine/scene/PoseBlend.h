#pragma once

#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Scene;

/// Draws a scene between two simulation frames. It remembers every object's local position
/// and rotation before a simulation frame runs; for drawing it puts each object that moved
/// a given fraction of the way from there to where the frame left it, and puts the simulated
/// poses back afterwards, so drawing never changes what the simulation sees. Main thread.
class PoseBlend {
  public:
    /// An object that moved farther than this (world units) in one frame was placed, not
    /// moved (a racer set on its mark, a field moved out of sight): it is drawn where it is.
    static constexpr float kSnapDistance = 5.0f;

    /// Before each simulation frame: the poses it starts from.
    void remember(const Scene& scene);
    /// Sets the poses `t` of the way (0 to 1) from the remembered ones to the current ones.
    /// Objects made since remember are drawn where they are.
    void apply(const Scene& scene, float t);
    /// Puts back the simulated poses that apply changed.
    void restore();

  private:
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::unordered_map<const GameObject*, Pose> remembered_;
    std::vector<std::pair<GameObject*, Pose>> changed_;
};

}  // namespace engine
