#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "game/core/WorldMeasures.h"
#include "game/flow/GameCamera.h"
#include "game/scene/RacerPhysicalSettings.h"

namespace game {

class PlayerAnimationV2;
class RaceManager;
class RaceSession;
class SetupManager;

/// The race camera: follows a reference object (a racer, a start marker or the finish
/// stand-in) in one of nine modes, easing its object `t` toward the mode's target every frame
/// after the racers are posed. The picture is taken by the camera on a child of `t`, which
/// the camera's animator shakes ("shake") and whose field of view it sets ("fov"); the
/// distance and stretch settings shape the side view and the projection, the divisor the
/// render resolution.
class CameraController : public engine::Component, public GameCamera {
  public:
    /// One mode's row of the table for a side-view distance b.
    struct ModeSettings {
        engine::Vec3 offset{0.0f};
        float posSpeed = 0.0f;
        float rotSpeed = 0.0f;
        bool shake = false;
    };
    /// The mode table; an unknown mode has STATIONARY's row.
    static ModeSettings modeSettings(int mode, float b);

    /// THIRDPERSON looks at this height (world units) over its reference, a racer's hips: from
    /// its place 1.5 m up behind a racer, a view at the feet leaves the head out of any field of
    /// view short of a fish-eye.
    static constexpr float THIRDPERSON_LOOK_HEIGHT = measures::toUnits(racer_settings::kHipHeight);
    /// Height eases at this rate (per second) in every mode.
    static constexpr float HEIGHT_SPEED = 4.0f;
    /// From the marks until the player runs at START_VIEW_UNTIL_SPEED after the gun (or the
    /// camera button is pressed), the view of the race's player, whatever its mode, is the
    /// start view: low in the player's lane ahead of it (offset in the player's frame, world
    /// units), it looks back and up toward START_VIEW_LOOK above it, so that the player
    /// crouches in the bottom middle of the picture between the leg buttons, under the
    /// countdown's words, with the field on either side. The mode's own view takes over from
    /// there, when the side view no longer stands in the next lane.
    static constexpr engine::Vec3 START_VIEW_OFFSET{0.0f, 1.6f, 5.2f};
    static constexpr engine::Vec3 START_VIEW_LOOK{0.0f, 3.3f, 0.0f};
    static constexpr float START_VIEW_UNTIL_SPEED = 8.0f;
    static constexpr float START_VIEW_POSITION_SPEED = 7.0f;
    static constexpr float START_VIEW_ROTATION_SPEED = 7.0f;
    /// The "fov" the animator is given is this plus up to 15 for an unstretched picture.
    static constexpr int BASE_FOV = 100;

    // Scene configuration.
    std::vector<int> cameraModes_live;
    std::vector<int> cameraModes_replay;
    /// The start-view markers, one per start line (the 400 m hurdles use the 400 m's).
    engine::GameObject* trackReferenceObject_start_60m = nullptr;
    engine::GameObject* trackReferenceObject_start_100m = nullptr;
    engine::GameObject* trackReferenceObject_start_200m = nullptr;
    engine::GameObject* trackReferenceObject_start_400m = nullptr;
    engine::GameObject* trackReferenceObject_start_110mH = nullptr;

    // Links, set by installCamera; each must outlive this.
    /// The camera's own object, which eases toward the targets.
    engine::GameObject* t = nullptr;
    engine::Camera* camera = nullptr;
    engine::Animator* animator = nullptr;
    const RaceManager* raceManager = nullptr;
    /// The selected event (its start view, the hurdle events' speed) comes from here.
    const SetupManager* setupManager = nullptr;

    int mode = STATIONARY;
    int cameraGameplayMode = 0;
    int cameraReplayMode = 0;
    bool cameraShake = false;
    int fov = BASE_FOV;

    engine::GameObject* referenceObject = nullptr;
    const PlayerAnimationV2* referenceAnim = nullptr;
    bool referenceHasAnim = false;
    float referenceSpeed = 1.0f;

    float cameraDistance = 0.6f;
    float screenStretch = 1.0f;
    float cameraDistanceAdjustedForStretch = 0.6f;
    int screenResolutionDivisor = 1;

    // Per-frame working values.
    engine::Vec3 currentPos{0.0f}, referencePos{0.0f}, targetPos{0.0f};
    engine::Quat currentRot{1.0f, 0.0f, 0.0f, 0.0f}, referenceRot{1.0f, 0.0f, 0.0f, 0.0f},
        targetRot{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 posOffset{0.0f};
    float posSpeed = 0.0f;
    float rotSpeed = 0.0f;
    float dTime = 0.0f;

    void init(float _cameraDistance, float _screenStretch, int _screenResolutionDivisor,
              int _cameraGameplayMode, int _cameraReplayMode) override;
    /// Asks the display for 60 frames a second, one vertical sync each.
    void initViewSettings();
    void setCameraDistance(float d) override;
    void SetScreenStretch(float stretch) override;
    /// The 3D view at the screen's size over `divisor` (below 1 counts as 1), however often
    /// it is changed.
    void SetScreenResolutionFromDivisor(int divisor) override;

    void setCameraFocus(engine::GameObject* g, int cameraMode) override;
    void setCameraFocus(const std::string& marker, int cameraMode) override;
    void setCameraFocusOnStart() override;
    void cycleCameraMode(int raceMode) override;
    void CycleRacerView(bool direction) override;

    engine::GameObject* currentTarget() const override { return referenceObject; }
    const engine::GameObject* cameraObject() const override;
    int currentCameraMode() const override { return mode; }
    int gameplayCameraMode() const override { return cameraGameplayMode; }
    int replayCameraMode() const override { return cameraReplayMode; }

    /// The marker of a start view's name, or null.
    engine::GameObject* startMarker(const std::string& marker) const;
    /// Whether this frame shows the start view of the race's player.
    bool showsPlayerStartView() const;

    /// Follows the reference once the racers are posed.
    void lateUpdate() override;
    /// One frame of following: the reference's speed, the mode's target, the easing.
    void followReference(float deltaTime);

  private:
    /// The start view is over for this race: the player ran, or the camera button was pressed.
    bool startViewOver_ = false;
    /// The race's status in the last frame, to see a race come to its marks.
    std::int32_t lastRaceStatus_ = -1;

    /// Ends the start view once the player runs, and begins it again at every race's marks.
    void updateStartView();

    void refocus() { setCameraFocus(referenceObject, mode); }
    /// The reference's frame: a racer's heading, upright; anything else's own rotation.
    engine::Quat referenceFrame() const;
    void updateReferenceSpeed();
    void updateTarget();
    void firstPersonRotation();
};

/// The picture's camera as the camera animator poses it: a slow hand-held wobble of its local
/// place and turn while "shake" is set (taken up and dropped over SHAKE_EASE_SECONDS), and a
/// vertical field of view of FOV_DEGREES_PER_UNIT degrees per unit of "fov". The wobble is a
/// sum of slow waves of the animator's own clock, so it draws nothing from any generator.
class CameraShake : public engine::Component {
  public:
    static constexpr float FOV_DEGREES_PER_UNIT = 0.8f;
    static constexpr float SHAKE_EASE_SECONDS = 0.5f;
    /// The wobble's largest sway (world units) and turn (degrees).
    static constexpr float SHAKE_SWAY = 0.04f;
    static constexpr float SHAKE_TURN_DEGREES = 0.7f;

    engine::Camera* camera = nullptr;
    /// 0 still, 1 the full wobble.
    float weight = 0.0f;
    /// Seconds of animation so far.
    float clock = 0.0f;

    void pose(const engine::Animator& animator, float deltaTime);
    /// The camera animator: "shake" (bool) and "fov" (int), posed by the object's CameraShake.
    static std::shared_ptr<const engine::AnimatorController> controller();
};

/// Gives `session` its race camera: the camera object with its picture's camera and animator,
/// the start-view markers of every event and the live and replay mode lists.
CameraController& installCamera(RaceSession& session);

}  // namespace game
