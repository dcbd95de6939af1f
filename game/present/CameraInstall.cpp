#include <array>

#include "game/core/WorldMeasures.h"
#include "game/flow/RaceSession.h"
#include "game/present/CameraController.h"
#include "game/scene/Stadium.h"

namespace game {
namespace {

using measures::toUnits;

/// Where a start view stands, from the middle of the event's start (metres): out to the
/// side of the running direction (toward the stands), along it (ahead of the line), and up.
struct StartView {
    RaceEvent event;
    const char* name;
    float side;
    float ahead;
    float up;
};

// The straight starts are seen from ahead of the line, on the run-off outside lane 8, low
// enough to see the racers' faces; the staggered ones (200 m, 400 m) from the stands beside
// their bend, high enough to take in the whole stagger.
constexpr std::array<StartView, 5> kStartViews{{
    {RaceVocabulary::RACE_EVENT_60M, "60m", 7.5f, 7.0f, 2.2f},
    {RaceVocabulary::RACE_EVENT_100M, "100m", 7.5f, 7.0f, 2.2f},
    {RaceVocabulary::RACE_EVENT_110MH, "110mH", 7.5f, 9.0f, 2.6f},
    {RaceVocabulary::RACE_EVENT_200M, "200m", 24.0f, -4.0f, 9.0f},
    {RaceVocabulary::RACE_EVENT_400M, "400m", 24.0f, -4.0f, 9.0f},
}};

/// The height (metres) a start view looks at above the start's middle.
constexpr float kStartLookHeight = 0.6f;
/// How far farther down the track than the 100 m's start view the game's first picture
/// stands (metres).
constexpr float kOpeningAhead = 10.0f;

/// A marker that a STATIONARY camera, standing at the marker plus (0, 0.5, −5) in its frame
/// and turned as the marker is, sees the event's start through.
engine::GameObject& startMarker(engine::Scene& scene, const StartView& view) {
    engine::Vec3 middle{0.0f};
    engine::Vec3 forward{0.0f};
    for (int lane = 1; lane <= measures::kLaneCount; ++lane) {
        const TrackPoint p = Stadium::pointAlongLane(view.event, lane, 0.0f);
        middle += p.position;
        forward += p.forward;
    }
    middle /= static_cast<float>(measures::kLaneCount);
    forward = glm::normalize(forward);
    const engine::Vec3 outward{forward.z, 0.0f, -forward.x};
    const engine::Vec3 lookAt = middle + engine::kUp * toUnits(kStartLookHeight);
    const engine::Vec3 eye = middle + outward * toUnits(view.side) + forward * toUnits(view.ahead) +
                             engine::kUp * toUnits(view.up);
    const engine::Quat rotation = engine::lookRotation(lookAt - eye, engine::kUp);
    engine::GameObject& marker = scene.createObject(std::string(view.name) + " Start");
    marker.setRotation(rotation);
    marker.setPosition(
        eye - rotation * CameraController::modeSettings(CameraController::STATIONARY, 1.0f).offset);
    return marker;
}

}  // namespace

CameraController& installCamera(RaceSession& session) {
    engine::Scene& scene = session.scene();
    engine::GameObject& rig = scene.createObject("Main Camera");
    auto& controller = rig.addComponent<CameraController>();
    controller.t = &rig;
    engine::GameObject& lens = scene.createObject("Camera", &rig);
    controller.camera = &lens.addComponent<engine::Camera>();
    controller.camera->nearClipPlane = 0.25f;
    controller.camera->farClipPlane = 1400.0f;
    auto& shake = lens.addComponent<CameraShake>();
    shake.camera = controller.camera;
    controller.animator = &lens.addComponent<engine::Animator>();
    controller.animator->setController(CameraShake::controller());
    controller.raceManager = &session.raceManager();
    controller.setupManager = &session.setup();

    // The modes that keep the racer and the field in the picture on the straights and round
    // the bends. Left out: the isometric view (close over the feet, the legs alone fill it),
    // the stationary view (it turns so slowly that after a change it looks at the track for
    // seconds) and the first-person view (it looks down at the track as the racer leans).
    using C = CameraController;
    controller.cameraModes_live = {C::SIDE_RIGHT, C::TV, C::TOPDOWN, C::THIRDPERSON, C::SIDE_LEFT};
    controller.cameraModes_replay = {C::TV, C::SIDE_RIGHT, C::TOPDOWN, C::SIDE_LEFT,
                                     C::THIRDPERSON};
    engine::GameObject** markers[] = {
        &controller.trackReferenceObject_start_60m, &controller.trackReferenceObject_start_100m,
        &controller.trackReferenceObject_start_110mH, &controller.trackReferenceObject_start_200m,
        &controller.trackReferenceObject_start_400m};
    for (std::size_t i = 0; i < kStartViews.size(); ++i) {
        *markers[i] = &startMarker(scene, kStartViews[i]);
    }
    // The game opens on the 100 m's start view from farther down the track: the slow
    // start-up mode then glides back to the start.
    const engine::GameObject& hundred = *controller.trackReferenceObject_start_100m;
    const engine::Vec3 eye = hundred.transformPoint(
        CameraController::modeSettings(CameraController::STATIONARY, 1.0f).offset);
    const engine::Vec3 ahead =
        Stadium::pointAlongLane(RaceVocabulary::RACE_EVENT_100M, 4, 0.0f).forward;
    rig.setPosition(eye + ahead * toUnits(kOpeningAhead));
    rig.setRotation(hundred.rotation());
    session.installCamera(controller);
    return controller;
}

}  // namespace game
