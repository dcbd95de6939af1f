#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/core/ExecutionOrder.h"
#include "game/core/PlayerAttributes.h"
#include "game/sim/EnergyMeterController.h"
#include "game/sim/InputRecording.h"
#include "game/sim/OrientationController.h"
#include "game/sim/RaceContext.h"

namespace game {

class Controls;
class HurdleFeedback;
class RacerFootV2;
class TimerController;

/// The racer's running model: turns the inputs of each tick into lean, cadence, power,
/// friction, speed caps and fatigue, and keeps a replayed racer on its recorded motion.
/// Bots, ghosts and the player all run through it; only the source of their inputs differs.
class PlayerAnimationV2 : public engine::Component {
  public:
    static constexpr int Set = 1;
    static constexpr int Run = 2;
    /// Per-step rate factor and the wait between timed pulses; not the step length.
    static constexpr float step = 0.011111111f;
    static constexpr float leanWeightIncreaseSpeed = 0.0096666673f;
    static constexpr float rootRotateForwardSpeed = 0.38333336f;
    static constexpr float leanWeightDecreaseSpeed = 0.02f;
    static constexpr float rootRotateBackwardSpeed = 0.78333336f;
    static constexpr float transitionSpeed = 3.0f;
    static constexpr float cruiseWeightDecreaseSpeed = 0.007777778f;
    static constexpr float HurdleWeightIncreaseSpeed = 0.1f;
    static constexpr float HurdleWeightDecreaseSpeed = 0.02f;
    static constexpr float HurdleWeightIncreaseSpeedTorso = 0.06f;
    static constexpr float HurdleWeightDecreaseSpeedTorso = 0.04f;
    static constexpr float HurdleWeightIncreaseSpeedArms = 0.06f;
    static constexpr float HurdleWeightDecreaseSpeedArms = 0.04f;
    static constexpr float HurdleWeightQuicknessModifier = 0.25f;
    static constexpr float MAX_UPWARD_SPEED = 2.0f;
    static constexpr float HURDLE_LEG_CANCEL_THRESHOLD = 0.025f;
    /// The animator's layers that the blend weights drive: 1 to 17 (0 is the base layer).
    static constexpr int RACER_LAYER_COUNT = 17;

    // Links, bound by the racer template and the race setup.
    engine::RigidBody* rb = nullptr;
    RacerFootV2* rightFootScript = nullptr;
    RacerFootV2* leftFootScript = nullptr;
    engine::Animator* animator = nullptr;
    /// Child object whose forward direction is the running direction.
    engine::GameObject* gyro = nullptr;
    /// The body's root bone; leaning rotates it about its own right axis.
    engine::GameObject* root = nullptr;
    PlayerAttributes* attributes = nullptr;
    TimerController* tc = nullptr;
    OrientationController* oc = nullptr;
    EnergyMeterController* emc = nullptr;
    RaceContext* raceManager = nullptr;
    /// The race's input channel: the player reads its legs and hurdle drag here. Set by race
    /// setup; only the live player uses it.
    Controls* controls = nullptr;
    /// A live player run again from its recording reads its inputs here instead of the
    /// controls (and is a live player in every other respect); null: the controls.
    const InputRecording* recordedInputs = nullptr;
    /// The position indicator over the racer; hidden once it finishes.
    engine::GameObject* marker = nullptr;
    /// The animated foot bones (the pedals and the foot colliders follow them).
    engine::GameObject* rightFootBone = nullptr;
    engine::GameObject* leftFootBone = nullptr;
    /// The main controller's hurdle flash and cheer; handed over by the hurdle manager.
    HurdleFeedback* hurdleFeedback = nullptr;
    /// The race camera, which the player's hurdle finder and every name tag face; may be null.
    const engine::GameObject* raceCamera = nullptr;

    // Presentation: the name tag, the position indicator, the particles and the bones that
    // the late step corrects. Any of them may be null (a racer without them).
    /// The tag object, moved each frame toward its target.
    engine::GameObject* nametag = nullptr;
    /// The tag's text; its object is the tag's visual, turned to face the camera.
    engine::Text* nametagText = nullptr;
    /// The tag's background, whose x scale fits the name.
    engine::GameObject* nametagBg = nullptr;
    /// Where the tag belongs (over the racer's head).
    engine::GameObject* nametagTargetPosition = nullptr;
    engine::Vec3 nametagPositionLastFrame{0.0f};
    engine::MeshRenderer* hudIndicatorRenderer = nullptr;
    engine::ParticleSystem* dustParticles = nullptr;
    engine::ParticleSystem* sweatParticles = nullptr;
    engine::ParticleSystem* popParticles = nullptr;
    std::vector<engine::GameObject*> windParticles;
    engine::GameObject* hips = nullptr;
    engine::GameObject* rightUpperLeg = nullptr;
    engine::GameObject* leftUpperLeg = nullptr;
    engine::GameObject* rightAnkle = nullptr;
    engine::GameObject* leftAnkle = nullptr;
    engine::GameObject* rightFoot = nullptr;
    engine::GameObject* leftFoot = nullptr;
    engine::GameObject* rightUpperArm = nullptr;
    engine::GameObject* leftUpperArm = nullptr;
    engine::GameObject* rightLowerArm = nullptr;
    engine::GameObject* leftLowerArm = nullptr;

    /// The position indicator's looks: the player's and everyone else's.
    static const engine::Material hudIndicatorMat_player;
    static const engine::Material hudIndicatorMat_nonPlayer;
    /// The name tag starts this far above its target and drops into place.
    static constexpr float NAMETAG_DROP_HEIGHT = 300.0f;
    /// In a first-person replay of this racer the tag stands this high, out of the view.
    static constexpr float NAMETAG_FIRST_PERSON_HEIGHT = 5.0f;

    // Inputs of the current tick.
    bool rightInput = false;
    bool leftInput = false;
    bool hurdleInput = false;
    float hurdleInputTimeRight = 0.0f;
    float hurdleInputTimeLeft = 0.0f;
    std::int32_t pathLength = 0;

    int mode = 0;
    RaceEvent raceEvent = RaceVocabulary::RACE_EVENT_100M;
    float maxPower = 0.0f, power = 0.0f, powerMod = 1.0f;
    float knee_dominance = 0.0f, driveModifier = 0.0f, launch_power = 0.0f;
    float curve_power = 0.0f, cruise = 0.0f;
    float speedHoriz = 0.0f, speedHoriz_lastFrame = 0.0f;
    float zTilt = 0.0f, minZTilt = -45.0f;
    float leanThreshold = 0.0f;
    bool leanLock = false;
    float torsoAngle = 0.0f, torsoAngle_upright = 0.0f, torsoAngle_max = 0.0f;
    float quickness = 0.0f, quickness_base = 0.0f, quicknessMod = 1.0f, turnover = 0.0f;
    float armFlexL = 0.0f, armExtendL = 0.0f, armFlexR = 0.0f, armExtendR = 0.0f;
    std::int32_t leadLeg = 0;
    float energy = 100.0f, fitness = 0.0f, energyCost_base = 0.0f;
    float energyBurnoutMod = 1.0f, energyBurnoutThreshold = 20.0f;
    float energyModifier_v2pt02_fitness = 0.0f, energyModifier_v2pt02_turnover = 0.0f;
    float setPositionWeight = 0.0f, runWeight = 0.0f, leanWeight = 0.0f, driveWeight = 0.0f;
    float cruiseWeight = 0.0f;
    float hurdleWeight = 0.0f, hurdleWeightTorso = 0.0f, hurdleWeightPersistent = 0.0f;
    float hurdleWeightArms = 0.0f;
    float hunchWeight = 0.0f;
    /// Rises toward 1 as the torso gets too upright (angle below 303) while running.
    float leanbackWeight = 0.0f;
    float setPositionWeightDecreaseSpeed = 0.0f, getInSetPositionDelay = 0.0f;
    /// Ground friction coefficient, a value of the racer template.
    float frictionMagnitude = 0.0f;
    engine::Vec3 friction{0.0f};
    bool onCurve = false, launchFlag = false, canFalseStart = false, finished = false;
    bool upInSet = false, showDust = false;
    bool isPlayer = false, isBot = false, isBotGhost = false, isRunningHurdleEvent = false;
    // Pose values of the presentation layer, reset at init.
    float leanbackJointChangeMagnitude = 0.0f, inputMagnitude = 0.0f, sideLeanDegrees = 0.0f;

    int executionOrder() const override { return ExecutionOrder::RACER; }

    /// Prepares the racer for a race of `raceEvent`: parameters from the stats, the racer
    /// kind from the tag, a reseeding of the shared generator from the stats.
    void init(int raceEvent);
    /// The racer's own physics step.
    void fixedUpdate() override;
    /// The frame step, before animation: the foot colliders may follow the feet again, and
    /// the name tag moves toward its place and faces the camera.
    void update() override;
    /// The late step, after animation: the foot colliders take the freshly animated feet,
    /// then the pose corrections (lean-back, top-speed legs, the replay's side lean).
    void lateUpdate() override;
    /// Moves each foot's collider object onto its animated foot bone, once per frame.
    void syncFootColliders();
    /// Applies the inputs read for `tick`.
    void applyInput(int tick);
    /// Sets the inputs of `tick`: the player's from the controls (or its recordedInputs), any
    /// other racer's from its recorded paths (unchanged past the recording's end).
    void readInput(int tick);
    /// During a false start: the player's own recorded inputs of the tick before.
    void readInputFalseStart(int tick);
    /// Pulls a replayed racer onto its recorded speed, height and z of `tick`.
    void setPositionAndVelocity(int tick);
    /// Charges one foot strike to the energy.
    void updateEnergy(float speed, float swingTimeBonus);
    /// Sets the heading (the gyro's yaw) to `y` degrees.
    void turnTowardsY(float y);
    /// The start out of the blocks: fifteen pulses, stronger from the lead leg, then a settle.
    engine::Routine launch(bool leadLegLaunch);
    /// One hurdle tick's extra downforce: fifteen small downward pulses.
    engine::Routine AddHurdleDownforce();
    /// A touched hurdle: the player's racer is slowed, the screen flashes yellow, the crowd
    /// cheers. Any other racer is not affected.
    void OnHurdleHit(float slowdownMagnitude);
    /// Five pulses against the velocity, weaker while the racer is still tucked.
    engine::Routine ApplyHurdleSlowdown(float slowdownMagnitude);
    /// Starts the set-position routine: after the racer's own delay it rises (upInSet).
    void GetInSetPosition();
    /// After `delay` seconds the racer's body vanishes in a puff; its physics goes on.
    engine::Routine pop(float delay);
    /// Hides the body renderers of the racer's record.
    void hide();
    /// Switches every wind particle object on or off.
    void EnableWindParticles(bool active);
    bool windParticlesActive() const;
    /// The tag's text and background for the record's name (censored) and flag.
    void setupNametag();
    /// Puts the tag high above its place, so that it drops in over the first frames.
    void placeNametagAboveTarget();
    /// The pose corrections of the late step, with `frameTime` seconds since the last.
    void correctPose(float frameTime);

    /// The set-position and running parts of the step, and its pieces in step order.
    void HandlePhysics();
    void setPositionMode();
    void runMode();
    void adjustRotation();
    void updateLayerWeights();
    void applyFriction();
    void applyPowerModifiers();
    void applySpeedModifiers();

    /// Either foot touches ground.
    bool groundContact() const;

  private:
    /// The animator parameters the model sets every step, found by name once.
    struct AnimatorIds {
        std::uint32_t layout = 0;
        engine::Animator::ParameterId groundContact, upInSet, onCurve, input, right, left, launch,
            leadLeg, limbSpeed, legSpeed, armFlexL, armExtendL, armFlexR, armExtendR, horizSpeed;
    };
    /// The ids for the animator's current parameters (found again when they change).
    const AnimatorIds& ids();

    bool footCollidersSynced_ = false;
    AnimatorIds ids_;
    /// The root's last pitch-only lean and its pitch, which rootPitch gives again while the
    /// lean stays as it was.
    mutable engine::Quat pitchOf_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable float pitch_ = 0.0f;
    mutable bool pitchKnown_ = false;

    engine::Routine setPositionRoutine();
    /// The running direction: the gyro's forward, or the body's without a gyro.
    engine::Vec3 heading() const;
    /// The step's friction and speed caps, along a heading read once for both.
    void applyFriction(const engine::Vec3& heading);
    void applySpeedModifiers(const engine::Vec3& heading);
    void rotateRoot(float degreesAboutRight);
    /// The root bone's pitch in the world, in degrees in [0, 360).
    float rootPitch() const;
    void setAnimationLayers();
    void moveNametag(float frameTime);
    void updateHurdleDragTimes();
};

}  // namespace game
