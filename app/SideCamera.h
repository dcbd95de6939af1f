#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/Renderer.h"
#include "app/StadiumLayout.h"

namespace game {
class RaceSession;
}

namespace app {

/// The side camera on the race's camera target: it stands off the target's right-hand side
/// as the view shows it (the infield side), a little behind it, looks a little ahead, and
/// turns with the target's heading round the bends, eased so that it never jumps. When the
/// target is the finish stand-in, which coasts straight on out of the stadium, the camera
/// stops following it just inside the boards.
class SideCamera {
  public:
    /// This frame's view; call once a frame, after the frame has run (the easing follows
    /// the frame's real time). Before there is a target it looks at lane 4's start.
    Camera follow(const game::RaceSession& race, const StadiumLayout& layout);

  private:
    /// The eased heading along the ground (x, z), unit; and the focus the view was built on.
    glm::vec2 heading_{0.0f, 1.0f};
    glm::vec3 focus_{0.0f};
    /// Where the target stood last frame, held or not: a jump from there is a cut.
    glm::vec3 lastTarget_{0.0f};
    bool placed_ = false;
};

}  // namespace app
