#include "game/present/BigScreen.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/WorldMeasures.h"
#include "game/flow/RaceSession.h"
#include "game/present/BigScreenCameraController.h"
#include "game/present/DelayedCamera.h"
#include "game/scene/Stadium.h"

namespace game {
namespace {

using measures::toUnits;

/// The board: its middle's height, its size (16:9), and how far outside the back straight's
/// lane 8 it stands (behind the stands there).
constexpr float kBoardMiddleHeight = 17.0f;
constexpr float kBoardWidth = 24.0f;
constexpr float kBoardHeight = kBoardWidth * 9.0f / 16.0f;
constexpr float kBoardBehindLane8 = 34.0f;
/// The board's camera: on a mast outside the home straight, past the finish line.
constexpr float kMastOutsideLane8 = 9.0f;
constexpr float kMastPastFinish = 14.0f;
constexpr float kMastHeight = 9.0f;
/// The board's picture is a quarter of the screen's size; the ring keeps enough of them for
/// the delay at 120 frames a second, or in the false start's slow motion.
constexpr float kPictureScale = 0.25f;
constexpr int kRingFrames = 128;

}  // namespace

BigScreen installBigScreen(RaceSession& session) {
    engine::Scene& scene = session.scene();
    BigScreen made;
    const float lane8 =
        Stadium::laneCentreX(measures::kLaneCount) + toUnits(measures::kLaneWidth) / 2.0f;
    const engine::Vec3 bend1 = Stadium::bendCentre(1);
    const engine::Vec3 bend2 = Stadium::bendCentre(2);

    engine::GameObject& board = scene.createObject("BigScreenBoard");
    const float backStraightOuter = 2.0f * bend1.x - lane8;
    board.setPosition({backStraightOuter - toUnits(kBoardBehindLane8), toUnits(kBoardMiddleHeight),
                       (bend1.z + bend2.z) / 2.0f});
    board.setRotation(engine::lookRotation(engine::kRight, engine::kUp));
    board.setLocalScale({toUnits(kBoardWidth), toUnits(kBoardHeight), 1.0f});
    auto& mesh = board.addComponent<engine::MeshRenderer>();
    mesh.mesh = BigScreen::MESH;
    engine::Material picture{"BigScreen"};
    picture.texture = BigScreen::SCREEN_TEXTURE;
    mesh.materials.push_back(picture);
    made.board = &board;

    engine::GameObject& mast = scene.createObject("BigScreenCamera");
    mast.setPosition(
        {lane8 + toUnits(kMastOutsideLane8), toUnits(kMastHeight), toUnits(kMastPastFinish)});
    // Until the first race, down the home straight toward the 100 m start.
    mast.setRotation(engine::lookRotation(
        Stadium::pointAlongLane(RaceVocabulary::RACE_EVENT_100M, 4, 50.0f).position -
            mast.position(),
        engine::kUp));
    auto& camera = mast.addComponent<engine::Camera>();
    camera.fieldOfView = BigScreenCameraController::MAX_FIELD_OF_VIEW;
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 1400.0f;
    auto& follower = mast.addComponent<BigScreenCameraController>();
    follower.raceManager = &session.raceManager();
    follower.camera = &camera;
    made.camera = &follower;
    auto& delayed = mast.addComponent<DelayedCamera>();
    delayed.renderCamera = &camera;
    delayed.renderTexture = BigScreen::CAMERA_TEXTURE;
    delayed.outputTexture = BigScreen::SCREEN_TEXTURE;
    delayed.textureScale = kPictureScale;
    delayed.bufferSize = kRingFrames;
    made.delayed = &delayed;
    return made;
}

}  // namespace game
