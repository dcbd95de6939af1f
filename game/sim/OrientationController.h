#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "game/core/RaceVocabulary.h"

namespace game {

class PlayerAnimationV2;

/// Keeps a racer on its lane round the bends. The track lies in the x–z plane with its
/// straights along z; bend 1 is the end beyond `sphere1` (larger z), bend 2 the end at or
/// below `sphere2` (smaller z), run counter-clockwise with the centre on the runner's left.
/// On a bend each update pulls the racer back onto its lane circle, turns its velocity and
/// heading into the tangent; leaving a bend snaps it onto its lane's straight line. The
/// running model reads the segment: 1 and 3 are the bends, 2 the back straight, 4 the home
/// straight.
class OrientationController : public engine::Component {
  public:
    static constexpr std::int32_t SEGMENT_NONE = 0;
    static constexpr std::int32_t SEGMENT_BEND_1 = 1;
    static constexpr std::int32_t SEGMENT_BACK_STRAIGHT = 2;
    static constexpr std::int32_t SEGMENT_BEND_2 = 3;
    static constexpr std::int32_t SEGMENT_HOME_STRAIGHT = 4;

    static bool IsBend(std::int32_t segment) {
        return segment == SEGMENT_BEND_1 || segment == SEGMENT_BEND_2;
    }
    /// The events run partly on the bends (200 m, 400 m, 400 m hurdles); only they update
    /// the orientation.
    static bool IsBendEvent(RaceEvent event) {
        return event == RaceVocabulary::RACE_EVENT_200M ||
               event == RaceVocabulary::RACE_EVENT_400M ||
               event == RaceVocabulary::RACE_EVENT_400MH;
    }

    /// The racer's running model and rigid body, found on the racer's own object when the
    /// component is added (add it after them).
    PlayerAnimationV2* animation = nullptr;
    engine::RigidBody* rb = nullptr;
    /// The two bend centres (shared scene objects, owned by the stadium) and the one the
    /// racer is on; `sphere` is null on a straight.
    engine::GameObject* sphere1 = nullptr;
    engine::GameObject* sphere2 = nullptr;
    engine::GameObject* sphere = nullptr;
    /// The centres' positions, recorded when they are given and again at start.
    engine::Vec3 sphere1_pos{0.0f}, sphere2_pos{0.0f};
    float sphere1_x = 0.0f, sphere1_z = 0.0f, sphere2_x = 0.0f, sphere2_z = 0.0f;
    /// The racer's lane radius (world units), measured once by initRotations.
    float distance = 0.0f;
    std::int32_t trackSegment = SEGMENT_NONE;
    /// The last tangent orientation, Euler angles in degrees.
    engine::Vec3 sphereEulersLeft{0.0f};
    // Bend progress bookkeeping, in degrees and fractions; read by nothing else.
    float rotY_initial_sphere1 = 0.0f, rotY_complete_sphere1 = 0.0f;
    float rotY_initial_sphere2 = 0.0f, rotY_complete_sphere2 = 0.0f;
    float rotY_current_sphere1 = 0.0f, rotY_current_sphere2 = 0.0f;
    float sphere1_prog = 0.0f, sphere2_prog = 0.0f;

    void awake() override;
    /// Records the centres' positions again, in case they were moved after being given.
    void start() override;
    /// Gives the racer both bend centres, the first as its current one, and records their
    /// positions at once (the race setup updates the orientation before start runs).
    void setCentres(engine::GameObject* first, engine::GameObject* second);
    /// The segment check, then on a bend: with `enforcePosition` the pull back onto the lane
    /// circle and the velocity turned into the heading; then the tangent heading. Does
    /// nothing on a track without bends (no centres given).
    void updateOrientation(bool enforcePosition);
    /// Measures `distance` from the current centre and starts the progress bookkeeping.
    /// Call after the racer stands in its lane and the orientation was updated once; does
    /// nothing without a current centre.
    void initRotations();

  private:
    /// A bend centre's yaw, worked out again only when the centre has turned since.
    struct CentreYaw {
        engine::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
        float yaw = 0.0f;
        bool known = false;
        float of(const engine::GameObject& centre);
    };
    CentreYaw yaw1_, yaw2_;

    void recordCentres();
    void checkOrientationPosition();
    void updateRotationsAndProgress();
    void updatePlayerRotation();
};

}  // namespace game
