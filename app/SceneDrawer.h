#pragma once

#include <vector>

#include "app/GameScene.h"
#include "app/MeshBuilder.h"
#include "app/PictureRing.h"
#include "app/Renderer.h"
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

/// Turns the race's scene into pictures: the stadium scenery (the oval with its lanes and
/// lines, the chute, infield, boards, stands, floodlights and the big screen's board) and its
/// crowd once; each frame the starting blocks, the hurdles as their frames stand or lie, and
/// the racers as articulated figures posed by their bones, tinted by their records' clothing
/// colours; then the game's cameras' pictures: those drawn into textures (the big screen's,
/// and its delayed copy), then the race camera's onto the screen.
class SceneDrawer {
  public:
    /// Builds the scenery and the crowd into `renderer` and finds the blocks, the hurdle
    /// manager and the presentation's parts of `race` (installed before this).
    void init(game::RaceSession& race, Renderer& renderer);
    /// This frame's pictures, onto a screen of `width` × `height` pixels; once a frame, after
    /// the frame has run.
    void render(const game::RaceSession& race, Renderer& renderer, int width, int height);

  private:
    void buildMeshes(const game::RaceSession& race, const glm::vec3& eye, bool shades);
    void addRacers(const game::RaceSession& race, bool shades);
    void addBlocks();
    void addHurdles(const game::RaceSession& race, const glm::vec3& eye);

    StadiumLayout layout_;
    GameScene game_;
    std::vector<PictureRing> rings_;
    std::vector<game::StartingBlockController*> blocks_;
    const game::HurdleManager* hurdles_ = nullptr;
    MeshBuilder solid_;
    MeshBuilder shades_;
    MeshBuilder seeThrough_;
    int frames_ = 0;
};

}  // namespace app
