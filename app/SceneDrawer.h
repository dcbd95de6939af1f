#pragma once

#include <vector>

#include "app/MeshBuilder.h"
#include "app/Renderer.h"

namespace engine {
class Scene;
}
namespace game {
class PlayableRace;
class StartingBlockController;
}  // namespace game

namespace app {

/// Turns the race's scene objects into meshes: the stadium scenery (the straight with its
/// lanes and lines, infield, boards, stands and spectators) once, and each frame the starting
/// blocks and the racers as articulated figures posed by their bones, tinted by their
/// records' clothing colours, each over a contact shade. Also places the side camera.
class SceneDrawer {
  public:
    /// Builds the scenery into `renderer` and finds the blocks of `race`.
    void init(game::PlayableRace& race, Renderer& renderer);
    /// The side camera on the race's camera target (or the start before there is one).
    Camera camera(const game::PlayableRace& race) const;
    /// Draws the scenery near the camera and this frame's blocks and racers.
    void draw(const game::PlayableRace& race, Renderer& renderer, const Camera& camera);

  private:
    void addRacers(const game::PlayableRace& race);
    void addBlocks();

    std::vector<game::StartingBlockController*> blocks_;
    MeshBuilder solid_;
    MeshBuilder shades_;
};

}  // namespace app
