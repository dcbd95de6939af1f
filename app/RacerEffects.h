#pragma once

#include <map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "app/MeshBuilder.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

namespace app {

/// A name tag as the interface draws it: its text centred at a point of the drawable (pixels
/// from the top left), at a text size, over a background of a width.
struct WorldLabel {
    const engine::Text* text = nullptr;
    glm::vec2 centre{0.0f};
    float textPixels = 0.0f;
    float width = 0.0f;
};

/// What is drawn around a racer besides its body: its particles (dust at the feet, sweat
/// at the head, the wind's streaks, the puff it vanishes in), its position indicator and
/// its name tag. The particles are drawn from the game's emitters and the time, so a frame
/// shows the same whenever it is drawn.
class RacerEffects {
  public:
    /// Adds `racer`'s particles and indicator to `seeThrough` at game time `time`.
    void add(const engine::GameObject& racer, double time, MeshBuilder& seeThrough);
    /// `racer`'s name tag on a drawable of `pixels`, seen through `viewProjection` from
    /// `eye`; false when it is hidden or behind the eye.
    bool label(const engine::GameObject& racer, const glm::mat4& viewProjection,
               const glm::vec3& eye, glm::vec2 pixels, WorldLabel& out) const;

  private:
    std::map<const engine::ParticleSystem*, double> puffs_;
};

}  // namespace app
