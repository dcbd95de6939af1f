#pragma once

#include <cstdint>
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
///
/// Only what moves costs anything: the remembered poses are kept between frames and brought
/// up to date from the scene's list of moved objects, so the many objects nothing moves (the
/// crowd) are looked at only when the scene's objects change. One PoseBlend per scene: it is
/// the reader of the scene's moved objects.
class PoseBlend {
  public:
    /// An object that moved farther than this (world units) in one frame was placed, not
    /// moved (a racer set on its mark, a field moved out of sight): it is drawn where it is.
    static constexpr float kSnapDistance = 5.0f;

    /// Before each simulation frame: the poses it starts from.
    void remember(Scene& scene);
    /// Sets the poses `t` of the way (0 to 1) from the remembered ones to the current ones.
    /// Objects made since remember are drawn where they are.
    void apply(Scene& scene, float t);
    /// Puts back the simulated poses that apply changed.
    void restore();

  private:
    struct Pose {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Remembered {
        Pose pose;
        /// Moved since remember (it is in moved_).
        bool moved = false;
    };
    /// Takes the scene's moved objects into moved_.
    void gatherMoved(Scene& scene);

    std::unordered_map<const GameObject*, Remembered> remembered_;
    /// The objects moved since remember: the ones apply looks at.
    std::vector<GameObject*> moved_;
    std::uint64_t readAt_ = ~std::uint64_t{0};
    std::vector<std::pair<GameObject*, Pose>> changed_;
};

}  // namespace engine
