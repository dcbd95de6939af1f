/*
 * Eases the camera object toward a view worked out from the reference object, once a frame.
 * Setting the focus copies one row of the mode table into the working offset and speeds, and a
 * change of distance or stretch goes through the same call so that the row is taken afresh. A
 * frame then reads both poses, finds the reference's frame and speed, updates the start view's
 * state, picks a target and moves toward it. Shake and field of view travel separately, as
 * animator parameters that CameraShake reads to pose the picture's camera.
 */
#include "game/present/CameraController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/flow/SetupManager.h"
#include "game/race/RaceManager.h"
#include "game/scene/RacerTemplate.h"
#include "game/sim/PlayerAnimationV2.h"

namespace game {
namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

bool isHurdleEvent(RaceEvent e) {
    return e == RaceVocabulary::RACE_EVENT_110MH || e == RaceVocabulary::RACE_EVENT_400MH;
}

// Swaps in a fixed height, so a view built on the result does not bob with the reference's own
// height.
engine::Vec3 level(const engine::Vec3& p, float y) {
    return {p.x, y, p.z};
}

}  // namespace

// Each row reads offset, position speed, rotation speed, shake. The speeds are shares of the
// remaining way per second, so a large one such as 1000 reaches its target within a frame.
CameraController::ModeSettings CameraController::modeSettings(int cameraMode, float b) {
    switch (cameraMode) {
        case STATIONARY_SLOW:
            return {{0.0f, 0.5f, -5.0f}, 0.05f, 0.05f, false};
        case SIDE_RIGHT:
            // Only this row depends on b: at 0.6 the offset is about (1.26, 1.27, 0.9) and the
            // position speed 16.8, while a larger b moves the camera out and slows it.
            return {{b * b * 3.5f, std::pow(b, 0.1f) * 1.34f, b * 1.5f},
                    (2.0f - b) * 12.0f,
                    10.0f,
                    false};
        case SIDE_LEFT:
            return {{-3.0f, 0.0f, 7.0f}, 4.0f, 7.0f, true};
        case ISOMETRIC:
            return {{3.0f, 2.0f, 1.0f}, 1000.0f, 10.0f, false};
        case TV:
            return {{5.0f, 2.0f, 3.0f}, 10.0f, 10.0f, true};
        case FIRSTPERSON:
            // The offset goes unused in this mode, since firstPersonRotation places the camera
            // itself.
            return {{0.0f, 0.0f, 0.1f}, 100.0f, 2.0f, false};
        case THIRDPERSON:
            return {{1.0f, 3.0f, -1.5f}, 5.0f, 2.5f, true};
        case TOPDOWN:
            return {{0.0f, 10.0f, 0.0f}, 100.0f, 5.0f, true};
        case STATIONARY:
        default:
            return {{0.0f, 0.5f, -5.0f}, 7.0f, 0.2f, false};
    }
}

void CameraController::init(float _cameraDistance, float _screenStretch,
                            int _screenResolutionDivisor, int _cameraGameplayMode,
                            int _cameraReplayMode) {
    initViewSettings();
    // The distance is first combined with the old stretch; SetScreenStretch then combines it with
    // the new one, so the adjusted distance is right once both have run.
    setCameraDistance(_cameraDistance);
    SetScreenStretch(_screenStretch);
    SetScreenResolutionFromDivisor(_screenResolutionDivisor);
    // The two modes are only remembered here; the view changes when a focus is next set with one
    // of them.
    cameraGameplayMode = _cameraGameplayMode;
    cameraReplayMode = _cameraReplayMode;
}

void CameraController::initViewSettings() {
    engine::Screen& screen = scene().screen();
    screen.targetFrameRate = 60;
    screen.vSyncCount = 1;
}

void CameraController::setCameraDistance(float d) {
    // A value that is not a number (a damaged store) keeps the distance as it was.
    cameraDistance = std::isnan(d) ? cameraDistance : std::clamp(d, 0.1f, 1.0f);
    // A narrower stretch brings the side view closer: distance 0.6 gives 0.6 at stretch 1 and 0.42
    // at stretch 0.
    cameraDistanceAdjustedForStretch = cameraDistance * (0.7f + 0.3f * clamp01(screenStretch));
    refocus();
}

void CameraController::SetScreenStretch(float stretch) {
    if (std::isnan(stretch)) {
        stretch = screenStretch;
    }
    const float s = clamp01(stretch);
    cameraDistanceAdjustedForStretch = (0.7f + 0.3f * s) * cameraDistance;
    // Must be stored before refocus, which derives the animator's "fov" from it. The value is kept
    // as given and clamped where it is used.
    screenStretch = stretch;
    if (camera != nullptr) {
        camera->projectionScaleX = 1.0f + 0.5f * s;
    }
    refocus();
}

void CameraController::SetScreenResolutionFromDivisor(int divisor) {
    engine::log("screen resolution divisor " + std::to_string(divisor));
    // Dividing the resolution already divided would compound one change on the last and never
    // lead back to the full resolution: the divisor always applies to the screen's own size.
    engine::Screen& screen = scene().screen();
    screen.setResolutionDivisor(divisor);
    // Read back from the screen, so the setting kept is the one in force and not the one asked
    // for.
    screenResolutionDivisor = screen.resolutionDivisor();
    engine::log("Screen res: " + std::to_string(screen.renderWidth()));
}

void CameraController::setCameraFocus(engine::GameObject* g, int cameraMode) {
    // A mode out of range is still stored; the default branches of modeSettings and updateTarget
    // turn it into the stationary view.
    if (cameraMode < 0 || cameraMode >= MODE_COUNT) {
        engine::log("camera mode " + std::to_string(cameraMode) +
                    " is not one of the camera's modes; the stationary view instead");
    }
    referenceObject = g;
    mode = cameraMode;
    const ModeSettings settings = modeSettings(cameraMode, cameraDistanceAdjustedForStretch);
    posOffset = settings.offset;
    posSpeed = settings.posSpeed;
    rotSpeed = settings.rotSpeed;
    cameraShake = settings.shake;
    fov = BASE_FOV;
    if (animator != nullptr) {
        animator->setBool("shake", cameraShake);
        // The fraction is cut off: stretch 0.5 gives 107.5, passed on as 107, which CameraShake
        // turns into 85.6 degrees.
        animator->setInteger("fov", static_cast<int>(static_cast<float>(BASE_FOV) +
                                                     15.0f * clamp01(1.0f - screenStretch)));
    }
    // Looked up once per focus and not every frame. A null g is allowed and leaves the camera with
    // nothing to follow.
    referenceAnim = g != nullptr ? g->getComponent<PlayerAnimationV2>() : nullptr;
    referenceHasAnim = referenceAnim != nullptr;
}

engine::GameObject* CameraController::startMarker(const std::string& marker) const {
    if (marker == "60m Start") {
        return trackReferenceObject_start_60m;
    }
    if (marker == "100m Start") {
        return trackReferenceObject_start_100m;
    }
    if (marker == "200m Start") {
        return trackReferenceObject_start_200m;
    }
    if (marker == "400m Start" || marker == "400mH Start") {
        return trackReferenceObject_start_400m;
    }
    if (marker == "110mH Start") {
        return trackReferenceObject_start_110mH;
    }
    return nullptr;
}

void CameraController::setCameraFocus(const std::string& marker, int cameraMode) {
    // An unknown name or an unset marker leaves the present view as it is.
    if (engine::GameObject* found = startMarker(marker)) {
        setCameraFocus(found, cameraMode);
    }
}

void CameraController::setCameraFocusOnStart() {
    const RaceEvent e =
        setupManager != nullptr ? setupManager->selectedRaceEvent : RaceVocabulary::RACE_EVENT_100M;
    const RaceEvent start =
        e == RaceVocabulary::RACE_EVENT_400MH ? RaceVocabulary::RACE_EVENT_400M : e;
    if (!RaceVocabulary::IsRaceEvent(start)) {
        return;
    }
    // The name built here has to match one that startMarker compares against, or the focus stays
    // where it was.
    setCameraFocus(RaceVocabulary::RaceEventToString(start) + " Start", STATIONARY);
}

void CameraController::cycleCameraMode(int raceMode) {
    const bool live = raceMode == RaceVocabulary::RACE_MODE_LIVE;
    const std::vector<int>& modes = live ? cameraModes_live : cameraModes_replay;
    if (modes.empty()) {
        return;
    }
    // Steps to the entry after the current mode, wrapping from the last to the first. A mode that
    // is not in the list also leads to the first.
    const auto at = std::find(modes.begin(), modes.end(), mode);
    const int next = at == modes.end() || at + 1 == modes.end() ? modes.front() : *(at + 1);
    setCameraFocus(referenceObject, next);
    (live ? cameraGameplayMode : cameraReplayMode) = next;
    // A press during the start view ends it, so the mode just chosen becomes visible; at other
    // times the flag keeps its value.
    startViewOver_ = showsPlayerStartView() || startViewOver_;
}

bool CameraController::showsPlayerStartView() const {
    if (startViewOver_ || raceManager == nullptr || referenceObject == nullptr ||
        referenceObject != raceManager->player) {
        return false;
    }
    const RaceStatus status = raceManager->raceStatus;
    return status == RaceVocabulary::STATUS_MARKS || status == RaceVocabulary::STATUS_SET ||
           status == RaceVocabulary::STATUS_GO;
}

void CameraController::updateStartView() {
    const RaceStatus status =
        raceManager != nullptr ? raceManager->raceStatus : RaceVocabulary::STATUS_INACTIVE;
    // Acts only on the frame where the marks begin. Testing the status alone would reopen the
    // start view every frame and undo a press of the camera button.
    if (status == RaceVocabulary::STATUS_MARKS && lastRaceStatus_ != status) {
        startViewOver_ = false;
    }
    lastRaceStatus_ = status;
    if (status == RaceVocabulary::STATUS_GO && referenceHasAnim &&
        referenceAnim->speedHoriz >= START_VIEW_UNTIL_SPEED) {
        startViewOver_ = true;
    }
}

void CameraController::CycleRacerView(bool direction) {
    if (raceManager == nullptr || raceManager->racers_laneOrder.empty()) {
        return;
    }
    const auto count = static_cast<std::int32_t>(raceManager->racers_laneOrder.size());
    // A reference, so the step is kept in the shared index from one call to the next.
    std::int32_t& focus = RaceVocabulary::FOCUS_INDEX;
    // Stepping back from 0 gives -1, whose remainder in C++ stays negative; adding the count below
    // makes it 7 in a field of 8.
    focus += direction ? 1 : -1;
    // A focus left over from a larger field wraps as well.
    focus = ((focus % count) + count) % count;
    setCameraFocus(raceManager->racers_laneOrder[static_cast<std::size_t>(focus)],
                   cameraReplayMode);
}

const engine::GameObject* CameraController::cameraObject() const {
    return camera != nullptr ? &camera->gameObject() : t;
}

void CameraController::lateUpdate() {
    if (referenceObject != nullptr && referenceObject->isDestroyed()) {
        // Gone at the end of this frame: hold the view where it is.
        referenceObject = nullptr;
        // The cached component belongs to the object that is going, so pointer and flag are
        // cleared with it; followReference then returns at once.
        referenceAnim = nullptr;
        referenceHasAnim = false;
    }
    followReference(scene().time().deltaTime());
}

void CameraController::followReference(float deltaTime) {
    if (referenceObject == nullptr || t == nullptr) {
        return;
    }
    dTime = deltaTime;
    // The pose is taken before anything moves, because the targets' look directions and the easing
    // below both start from it.
    currentPos = t->position();
    currentRot = t->rotation();
    referencePos = referenceObject->position();
    referenceRot = referenceFrame();
    updateReferenceSpeed();
    updateStartView();
    float positionSpeed = posSpeed;
    float rotationSpeed = rotSpeed;
    if (showsPlayerStartView()) {
        // Measured from the ground, so the player's crouch does not lower the view. The camera
        // stands 5.2 ahead at height 1.6 and looks back at height 3.3, about 18 degrees upward.
        const engine::Vec3 ground = level(referencePos, 0.0f);
        targetPos = ground + referenceRot * START_VIEW_OFFSET;
        targetRot =
            engine::lookRotation(ground + referenceRot * START_VIEW_LOOK - targetPos, engine::kUp);
        positionSpeed = START_VIEW_POSITION_SPEED;
        rotationSpeed = START_VIEW_ROTATION_SPEED;
    } else {
        updateTarget();
    }

    const float p = clamp01(positionSpeed * dTime);
    // Height has its own share, about 0.07 in a 1/60 s frame, so modes that snap sideways still
    // rise and fall gently.
    const float h = clamp01(HEIGHT_SPEED * dTime);
    t->setPosition({currentPos.x + p * (targetPos.x - currentPos.x),
                    currentPos.y + h * (targetPos.y - currentPos.y),
                    currentPos.z + p * (targetPos.z - currentPos.z)});
    t->setRotation(glm::slerp(currentRot, targetRot, clamp01(rotationSpeed * dTime)));
}

engine::Quat CameraController::referenceFrame() const {
    const engine::Quat rotation = referenceObject->rotation();
    if (!referenceHasAnim) {
        return rotation;
    }
    // A racer's body leans and rolls with its stride; the views around it keep to its heading
    // (as a marker's frame is its own), or they would look at the track as the racer leans.
    engine::Vec3 heading = rotation * engine::kForward;
    heading.y = 0.0f;
    // A racer facing almost straight up or down has no usable level heading, so its full rotation
    // serves instead.
    return glm::dot(heading, heading) > 1e-8f ? engine::lookRotation(heading, engine::kUp)
                                              : rotation;
}

void CameraController::updateReferenceSpeed() {
    float s = 1.0f;
    if (referenceHasAnim) {
        // The power flattens the growth: a speed of 10 gives about 2.5. Speeds below 1, and
        // anything without an animation, count as 1.
        s = std::pow(std::max(referenceAnim->speedHoriz, 0.0f), 0.4f);
        // Written as a negation so that a value that is not a number also becomes 1.
        if (!(s >= 1.0f)) {
            s = 1.0f;
        }
    }
    const RaceEvent selected =
        setupManager != nullptr ? setupManager->selectedRaceEvent : RaceVocabulary::RACE_EVENT_100M;
    if (s >= 1.0f && isHurdleEvent(selected)) {
        // Hurdle events raise the value further, more so for a close camera: 2.51 at distance 0.6
        // gives q of about 0.72 and a result near 3.5. A value of 1 stays 1.
        const float q = (1.0f + 2.0f * clamp01(1.0f - cameraDistanceAdjustedForStretch)) / s;
        s = std::pow(s, 1.0f + 0.5f * clamp01(q));
    }
    referenceSpeed = s;
}

void CameraController::updateTarget() {
    const engine::Vec3 right = referenceRot * engine::kRight;
    const engine::Vec3 forward = referenceRot * engine::kForward;
    // Looks from where the camera is now, not from its target, so the subject stays centred while
    // the position lags behind.
    const auto lookFromCamera = [this](const engine::Vec3& at) {
        return engine::lookRotation(at - currentPos, engine::kUp);
    };
    switch (mode) {
        case SIDE_RIGHT:
            // The faster the runner, the farther out to its right the camera aims to stand; its
            // direction is square to the heading and ignores where the camera has got to.
            targetPos = referencePos + referenceRot * posOffset + right * referenceSpeed;
            targetRot = engine::lookRotation(-right, engine::kUp);
            break;
        case SIDE_LEFT: {
            const engine::Vec3 focus = level(referencePos, 1.0f);
            // The extra step to the left adds to the offset's 3, for 4 units to the side and 7
            // ahead.
            targetPos = focus + referenceRot * posOffset - right;
            targetRot = lookFromCamera(focus);
            break;
        }
        case ISOMETRIC:
            // The offset is added along the world's axes, so this view does not swing round when
            // the reference turns; TV works the same way.
            targetPos = level(referencePos, 0.0f) + posOffset;
            targetRot = lookFromCamera(level(referencePos, 0.0f));
            break;
        case TV:
            targetPos = level(referencePos, 1.0f) + posOffset;
            targetRot = lookFromCamera(level(referencePos, 1.0f));
            break;
        case FIRSTPERSON:
            firstPersonRotation();
            break;
        case THIRDPERSON:
            targetPos = level(referencePos, 0.0f) + referenceRot * posOffset;
            targetRot = lookFromCamera(level(referencePos, THIRDPERSON_LOOK_HEIGHT));
            break;
        case TOPDOWN:
            // Standing 5 units behind the reference keeps the line of sight off the vertical,
            // where the up vector could not settle which way the picture turns.
            targetPos = level(referencePos, 0.0f) + posOffset - forward * 5.0f;
            targetRot = lookFromCamera(level(referencePos, 0.0f));
            break;
        case STATIONARY:
        case STATIONARY_SLOW:
        default:
            targetPos = referencePos + referenceRot * posOffset;
            targetRot = referenceRot;
            break;
    }
}

void CameraController::firstPersonRotation() {
    const engine::GameObject* head =
        referenceHasAnim ? referenceObject->findChild(kHeadCameraName) : nullptr;
    // Without a head camera or a gyro, the view falls back to the reference's own place and
    // rotation.
    if (head == nullptr || referenceAnim->gyro == nullptr) {
        targetPos = referencePos;
        targetRot = referenceRot;
        return;
    }
    targetPos = head->position();
    // The lean runs from 0 at a torso angle of 320 to 1 at 340, so 330 while running gives 0.5 and
    // a pitch of 45 degrees.
    const float lean = clamp01((referenceAnim->torsoAngle - 320.0f) / 20.0f);
    const float k = std::clamp(lean + (referenceAnim->mode != PlayerAnimationV2::Run ? 1.0f : 0.0f),
                               0.0f, 90.0f);
    // Multiplied on the right, so the pitch turns about the gyro's own right axis and not the
    // world's.
    const engine::Quat heading =
        referenceAnim->gyro->rotation() * engine::angleAxis(90.0f * k, engine::kRight);
    targetRot = glm::slerp(head->rotation(), heading, 0.5f);
}

void CameraShake::pose(const engine::Animator& animator, float deltaTime) {
    const float goal = animator.getBool("shake") ? 1.0f : 0.0f;
    const float step = deltaTime / SHAKE_EASE_SECONDS;
    // Moves at a steady rate and stops exactly at the goal; a full change takes 30 frames of 1/60
    // s.
    weight = goal > weight ? std::min(goal, weight + step) : std::max(goal, weight - step);
    clock += deltaTime;
    const float c = clock;
    // Incommensurate slow waves: a drift that never quite repeats.
    const engine::Vec3 sway{std::sin(1.3f * c) * 0.6f + std::sin(2.9f * c + 1.0f) * 0.4f,
                            std::sin(1.7f * c + 2.0f) * 0.6f + std::sin(3.7f * c) * 0.4f, 0.0f};
    const engine::Vec3 turn{std::sin(1.1f * c + 0.5f) * 0.7f + std::sin(2.3f * c) * 0.3f,
                            std::sin(0.9f * c + 1.5f) * 0.7f + std::sin(2.7f * c + 0.2f) * 0.3f,
                            std::sin(0.7f * c + 3.0f) * 0.5f};
    engine::GameObject& object = gameObject();
    // Local place and turn are overwritten, not added to, so the wobble never builds up, and at
    // weight 0 the camera sits exactly on its parent.
    object.setLocalPosition(sway * (weight * SHAKE_SWAY));
    object.setLocalRotation(engine::quatFromEuler(turn * (weight * SHAKE_TURN_DEGREES)));
    if (camera != nullptr) {
        camera->fieldOfView = static_cast<float>(animator.getInteger("fov")) * FOV_DEGREES_PER_UNIT;
    }
}

std::shared_ptr<const engine::AnimatorController> CameraShake::controller() {
    // Built on the first call and shared by later ones. The poser captures nothing and finds its
    // CameraShake through the animator's object, so one controller can serve several cameras.
    static const auto made = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "Camera";
        // These two names must match the strings used in setCameraFocus and pose.
        c->parameters.push_back({"shake", engine::AnimatorParameterKind::Bool});
        c->parameters.push_back({"fov", engine::AnimatorParameterKind::Int});
        c->layers.push_back({"Base", 1.0f});
        c->poser = [](engine::Animator& animator, float deltaTime) {
            if (auto* shake = animator.gameObject().getComponent<CameraShake>()) {
                shake->pose(animator, deltaTime);
            }
        };
        return std::shared_ptr<const engine::AnimatorController>(std::move(c));
    }();
    return made;
}

}  // namespace game
