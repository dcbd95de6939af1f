#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "app/MeshBuilder.h"
#include "app/RacerEffects.h"
#include "app/Renderer.h"
#include "app/SideCamera.h"
#include "app/StadiumLayout.h"

namespace engine {
class Scene;
}
namespace game {
class HurdleManager;
class RaceSession;
class StartingBlockController;
}  // namespace game

namespace app {

/// Turns the race's scene objects into meshes: the stadium scenery (the oval with its lanes
/// and lines, the chute, infield, boards, stands and spectators) once, and each frame the
/// starting blocks, the hurdles as their frames stand or lie, and the racers as articulated
/// figures posed by their bones, tinted by their records' clothing colours, each over a
/// contact shade. Also places the side camera.
class SceneDrawer {
  public:
    /// Builds the scenery into `renderer` and finds the blocks and the hurdle manager of
    /// `race`.
    void init(game::RaceSession& race, Renderer& renderer);
    /// The side camera on the race's camera target (or the start before there is one), or
    /// the setup screen's preview while it shows, for a window of `pixels`; once a frame,
    /// after the frame has run.
    Camera camera(const game::RaceSession& race, glm::ivec2 pixels);
    /// Draws the scenery near the camera and this frame's blocks, hurdles and racers with
    /// their particles and indicators.
    void draw(const game::RaceSession& race, Renderer& renderer, const Camera& camera);
    /// The racers' name tags of the frame last drawn, on a drawable of `pixels`.
    std::vector<WorldLabel> nametags(const game::RaceSession& race, const Renderer& renderer,
                                     const Camera& camera, glm::vec2 pixels) const;

  private:
    void addRacers(const game::RaceSession& race);
    void addBlocks();
    void addHurdles(const game::RaceSession& race, const Camera& camera);

    StadiumLayout layout_;
    SideCamera camera_;
    std::vector<game::StartingBlockController*> blocks_;
    const game::HurdleManager* hurdles_ = nullptr;
    MeshBuilder solid_;
    MeshBuilder shades_;
    MeshBuilder seeThrough_;
    RacerEffects effects_;
};

}  // namespace app
