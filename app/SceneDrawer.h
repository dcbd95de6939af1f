#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "app/GameScene.h"
#include "app/MeshBuilder.h"
#include "app/PictureRing.h"
#include "app/RacerEffects.h"
#include "app/RacerRenderer.h"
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
/// crowd once; each frame the starting blocks, the hurdles as their frames stand or lie, the
/// racers as skinned bodies in their articles, posed by their bones, outlined, the player's
/// seen through what hides it, with their particles and indicators, and the setup screen's
/// preview racer (on the character creator screen, the creator's preview racer on its
/// platform instead); then the game's cameras' pictures: those drawn into textures (the big
/// screen's, and its delayed copy), then the screen's.
class SceneDrawer {
  public:
    /// Builds the scenery and the crowd into `renderer`, the racers' meshes, and finds the
    /// blocks, the hurdle manager, the creator's platform and the presentation's parts of
    /// `race` (installed before this); false when the GL context cannot run the racers'
    /// shader.
    [[nodiscard]] bool init(game::RaceSession& race, Renderer& renderer, bool gles);
    /// The screen's view this frame on a drawable of `pixels`: the race camera's, the setup
    /// screen's preview of the racer while it shows, or the creator's on its screen. Once a frame,
    /// after it has run.
    View view(const game::RaceSession& race, glm::ivec2 pixels) const;
    /// This frame's pictures, the screen's from `view`, onto a screen of `width` × `height`
    /// pixels.
    void render(const game::RaceSession& race, Renderer& renderer, const View& view, int width,
                int height);
    /// The racers' name tags of the frame last drawn, seen from `view` on a drawable of
    /// `pixels`.
    std::vector<WorldLabel> nametags(const game::RaceSession& race, const View& view,
                                     glm::vec2 pixels) const;

  private:
    static bool creatorShown(const game::RaceSession& race);
    static View creatorView(const game::RaceSession& race, float aspect);
    void buildMeshes(const game::RaceSession& race, const View& view, int height, bool shades);
    /// The race's racers (or the creator's preview), each at the detail its size on screen
    /// calls for; their contact shades when `shades`.
    void addRacers(const game::RaceSession& race, const View& view, int viewportHeight,
                   bool shades);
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
    RacerRenderer racers_;
    std::vector<RacerDraw> draws_;
    const engine::GameObject* platform_ = nullptr;
    RacerEffects effects_;
    int frames_ = 0;
};

}  // namespace app
