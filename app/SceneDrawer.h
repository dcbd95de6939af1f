#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "app/MeshBuilder.h"
#include "app/RacerEffects.h"
#include "app/RacerRenderer.h"
#include "app/Renderer.h"
#include "app/SideCamera.h"
#include "app/StadiumLayout.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace game {
class HurdleManager;
class RaceSession;
class StartingBlockController;
}  // namespace game

namespace app {

/// Turns the race's scene objects into meshes: the stadium scenery (the oval with its lanes
/// and lines, the chute, infield, boards, stands and spectators) once, and each frame the
/// starting blocks, the hurdles as their frames stand or lie, and the racers as skinned
/// bodies in their articles, posed by their bones, each over a contact shade with its
/// particles, indicator and name tag, and the setup screen's preview racer; on the character
/// creator screen, the creator's preview racer on its platform instead. Also places the
/// camera: the side camera in races, the setup preview's and the creator's on their screens.
class SceneDrawer {
  public:
    /// Builds the scenery into `renderer`, the racers' meshes, and finds the blocks, the
    /// hurdle manager and the creator's platform of `race`; false when the GL context cannot
    /// run the racers' shader.
    [[nodiscard]] bool init(game::RaceSession& race, Renderer& renderer, bool gles);
    /// The side camera on the race's camera target (or the start before there is one), the
    /// setup screen's preview while it shows, or the creator's camera on its screen, for a
    /// window of `pixels`; once a frame, after the frame has run.
    Camera camera(const game::RaceSession& race, glm::ivec2 pixels);
    /// Draws the scenery near the camera and this frame's blocks, hurdles and racers with
    /// their particles and indicators.
    void draw(const game::RaceSession& race, Renderer& renderer, const Camera& camera);
    /// The racers' name tags of the frame last drawn, on a drawable of `pixels`.
    std::vector<WorldLabel> nametags(const game::RaceSession& race, const Renderer& renderer,
                                     const Camera& camera, glm::vec2 pixels) const;

  private:
    static bool creatorShown(const game::RaceSession& race);
    Camera creatorCamera(const game::RaceSession& race) const;
    /// The race's racers (or the creator's preview), each at the detail its size on screen
    /// calls for.
    void addRacers(const game::RaceSession& race, const Camera& camera, int viewportHeight);
    void addBlocks();
    void addHurdles(const game::RaceSession& race, const Camera& camera);

    StadiumLayout layout_;
    SideCamera camera_;
    std::vector<game::StartingBlockController*> blocks_;
    const game::HurdleManager* hurdles_ = nullptr;
    MeshBuilder solid_;
    MeshBuilder shades_;
    MeshBuilder seeThrough_;
    RacerRenderer racers_;
    std::vector<RacerDraw> draws_;
    const engine::GameObject* platform_ = nullptr;
    RacerEffects effects_;
};

}  // namespace app
