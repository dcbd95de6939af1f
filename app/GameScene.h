#pragma once

#include <vector>

#include "app/Lighting.h"
#include "app/Renderer.h"
#include "app/View.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine
namespace game {
class Crowd;
class DelayedCamera;
class EnvironmentController;
class RaceSession;
}  // namespace game

namespace app {

/// What the game's presentation asks the renderer for, read from the scene each frame: the
/// cameras (the screen's and those that draw into textures), the delayed cameras, the theme's
/// light and sky, the spectators' cheering, and the big screen's board.
class GameScene {
  public:
    /// Finds the presentation's parts in `race`; call after they are installed.
    void find(game::RaceSession& race);

    /// The camera that draws onto the screen (the race camera's picture); null when none.
    const engine::Camera* screenCamera() const { return screen_; }
    /// The cameras that draw into textures, enabled and on active objects.
    std::vector<const engine::Camera*> textureCameras() const;
    const std::vector<game::DelayedCamera*>& delayedCameras() const { return delayed_; }

    /// A camera's view for a picture `aspect` wide per unit of height.
    static View viewOf(const engine::Camera& camera, float aspect);
    /// This frame's light and sky; the game's time in `seconds`.
    Lighting lighting(float seconds) const;
    /// Each spectator's state, in seat order; `seconds` is this frame's Lighting::time.
    const std::vector<SpectatorState>& spectators(float seconds);
    /// The scene's pictures: the big screen's.
    std::vector<PictureSurface> pictures() const;
    /// The board's frame and legs, for the scenery.
    void addBoardFrames(MeshBuilder& builder) const;

  private:
    const engine::Camera* screen_ = nullptr;
    std::vector<const engine::Camera*> cameras_;
    std::vector<game::DelayedCamera*> delayed_;
    const game::EnvironmentController* environment_ = nullptr;
    const game::Crowd* crowd_ = nullptr;
    std::vector<const engine::GameObject*> boards_;
    std::vector<SpectatorState> spectators_;
    /// Spectators not yet seen cheering, by index: the only ones asked each frame.
    std::vector<std::size_t> waiting_;
};

}  // namespace app
