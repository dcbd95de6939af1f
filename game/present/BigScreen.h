#pragma once

namespace engine {
class GameObject;
}

namespace game {

class BigScreenCameraController;
class DelayedCamera;
class RaceSession;

/// The stadium's video board and the camera that feeds it.
struct BigScreen {
    /// Names of the textures: the board camera's picture, and that picture half a second on.
    static constexpr const char* CAMERA_TEXTURE = "BigScreenCamera";
    static constexpr const char* SCREEN_TEXTURE = "BigScreen";
    /// The board's mesh in the app's catalogue: a unit screen (x and y from −0.5 to 0.5,
    /// facing +z) in its frame, on legs down to the ground; the object's scale sizes it.
    static constexpr const char* MESH = "BigScreen";

    BigScreenCameraController* camera = nullptr;
    DelayedCamera* delayed = nullptr;
    /// The board: its position is the screen's middle, its forward the way it faces.
    engine::GameObject* board = nullptr;
};

/// Gives `session` its big screen: a board behind the back straight's stands facing the
/// home straight, showing (half a second behind, as a stadium's feed runs) a camera on a
/// mast past the finish line that follows the player.
BigScreen installBigScreen(RaceSession& session);

}  // namespace game
