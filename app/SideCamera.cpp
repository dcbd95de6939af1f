#include "app/SideCamera.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "game/core/WorldMeasures.h"
#include "game/flow/GameCamera.h"
#include "game/flow/RaceSession.h"
#include "game/race/RaceManager.h"
#include "game/scene/Stadium.h"

namespace app {
namespace {

using game::measures::toUnits;

/// How far the camera stands off the target's side, how high, how far behind it stands and
/// ahead it looks, and how far past the target (away from the camera) it aims.
constexpr float kCameraSide = 30.0f;
constexpr float kCameraHeight = 6.5f;
constexpr float kCameraLead = 2.5f;
constexpr float kAimBeyond = 2.0f;
constexpr float kFocusHeightMetres = 0.9f;
constexpr float kFieldOfView = 30.0f;
/// The eased heading closes all but 1/e of its gap to the target's heading in this many
/// seconds: short enough to stay beside a racer on a bend, long enough to smooth the step
/// where a bend meets a straight.
constexpr float kTurnTime = 0.2f;
/// A target that moves farther than this in one frame was cut to (a restart, another
/// event): the camera goes with it at once.
constexpr float kCutDistance = 10.0f;
/// The camera stops following the finish stand-in this far inside the boards.
constexpr float kStopBeforeBoards = 2.0f;

}  // namespace

Camera SideCamera::follow(const game::RaceSession& race, const StadiumLayout& layout) {
    const engine::GameObject* target = race.camera().currentTarget();
    glm::vec3 focus{0.0f};
    glm::vec2 heading = heading_;
    if (target != nullptr) {
        focus = target->position();
        heading = onGround(target->forward());
    } else {
        const game::TrackPoint start =
            game::Stadium::pointAlongLane(race.raceManager().raceEvent, 4, 0.0f);
        focus = start.position;
        heading = onGround(start.forward);
    }
    focus.y = toUnits(kFocusHeightMetres);
    heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : heading_;

    const glm::vec3 raw = focus;
    if (!placed_ || glm::distance(raw, lastTarget_) > kCutDistance) {
        heading_ = heading;
    } else {
        const bool standIn = target != nullptr && target == race.raceManager().finishPlaceHolder;
        if (standIn && layout.insideBoards(onGround(focus)) < kStopBeforeBoards) {
            focus = focus_;
            heading = heading_;
        }
        const float seconds = race.scene().time().unscaledDeltaTime();
        const float share = 1.0f - std::exp(-seconds / kTurnTime);
        const glm::vec2 eased = heading_ + (heading - heading_) * share;
        // Half a turn in one frame eases through nothing: take the new heading.
        heading_ = glm::length(eased) > 1e-3f ? glm::normalize(eased) : heading;
    }
    lastTarget_ = raw;
    focus_ = focus;
    placed_ = true;

    // The right-hand side of a racer running along `heading` in the view's right-handed
    // world (forward × up): the infield, so the stands stand behind the racers.
    const glm::vec3 side{-heading_.y, 0.0f, heading_.x};
    const glm::vec3 ahead{heading_.x, 0.0f, heading_.y};
    Camera c;
    c.eye = focus + side * kCameraSide - ahead * kCameraLead;
    c.eye.y = kCameraHeight;
    c.target = focus - side * kAimBeyond + ahead * kCameraLead;
    c.fieldOfView = kFieldOfView;
    return c;
}

}  // namespace app
