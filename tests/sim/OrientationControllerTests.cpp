/*
 * Drives a racer's orientation controller by hand on an oval made of two bend centres. Each test
 * places the racer, calls the update with or without lane enforcement, and reads back the segment,
 * position, velocity and heading; the last goes through the racer's own fixed step to see when the
 * update runs at all. The segment is remembered between updates, so what a call does on a straight
 * depends on the calls before it. Bend 2 is entered from the back straight at x -153 and left onto
 * the home straight at x 7.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RacerFixture.h"
#include "game/sim/OrientationController.h"

namespace {

// Both bend centres share this x, so a lane of radius 80 has its straights at x = -73 + 80 = 7 and
// x = -73 - 80 = -153.
constexpr float kCentreX = -73.0f;
constexpr float kBend1Z = 0.0f;
constexpr float kBend2Z = -170.0f;
constexpr float kLaneRadius = 80.0f;

/// A racer on a bare oval: two bend centres, the racer's controller given them and its
/// lane radius, the racer in the air so that only the controller moves it.
class OrientationControllerTest : public sim_test::RacerFixture {
  protected:
    // The centres are positioned and handed over before any test updates the controller; the
    // radius is written directly here instead of being measured by `initRotations`.
    OrientationControllerTest() {
        sphere1.setLocalPosition({kCentreX, 0.0f, kBend1Z});
        sphere2.setLocalPosition({kCentreX, 0.0f, kBend2Z});
        oc.setCentres(&sphere1, &sphere2);
        oc.distance = kLaneRadius;
    }

    /// Puts the racer `radius` from bend 2's centre at `degrees` past the bend's entry,
    /// heading along the lane's tangent at `speed`.
    void standOnBend2(float degrees, float radius, float speed) {
        // 0 degrees is (-153, -170), 90 is (-73, -250) and 180 is (7, -170), for a radius of 80.
        const float a = glm::radians(degrees);
        anim.gameObject().setPosition(
            {kCentreX - radius * std::cos(a), 0.0f, kBend2Z - radius * std::sin(a)});
        // The tangent's yaw falls as the racer goes round: 180 at the entry, 90 halfway, 0 at the
        // exit. Adding 360 before the fmod keeps the result from going negative.
        anim.turnTowardsY(std::fmod(180.0f - degrees + 360.0f, 360.0f));
        // Read after the turn, so that the velocity points along the new heading.
        const engine::Vec3 f = anim.gameObject().forward();
        anim.rb->setVelocity(speed * f);
    }

    // Measured in the ground plane; the racer's height does not count.
    float radiusFromBend2() const {
        const engine::Vec3 p = anim.gameObject().position();
        return std::hypot(p.x - kCentreX, p.z - kBend2Z);
    }

    // The declaration order matters: `oc` is taken from the racer made on this line, and the
    // constructor body needs both spheres.
    game::PlayerAnimationV2& anim = makeRacer("Bot", game::RaceVocabulary::RACE_EVENT_400M);
    game::OrientationController& oc = *anim.oc;
    engine::GameObject& sphere1 = scene.createObject("Curve1_Sphere");
    engine::GameObject& sphere2 = scene.createObject("Curve2_Sphere");
};

// The racer starts 0.3 outside its lane, at radius 80.3, and a single enforcing update must bring
// it to 80 without changing its ground speed.
TEST_F(OrientationControllerTest, PullsARacerOutsideItsLaneBackInOneStepKeepingItsSpeed) {
    for (float degrees : {10.0f, 90.0f, 160.0f}) {
        standOnBend2(degrees, kLaneRadius + 0.3f, 20.0f);
        oc.updateOrientation(true);
        EXPECT_EQ(oc.trackSegment, game::OrientationController::SEGMENT_BEND_2);
        EXPECT_NEAR(radiusFromBend2(), kLaneRadius, 1e-3f) << degrees;
        const engine::Vec3 v = anim.rb->velocity();
        EXPECT_NEAR(std::hypot(v.x, v.z), 20.0f, 1e-3f) << degrees;
        // The heading is the counter-clockwise tangent: square to the radius, centre on the left.
        const engine::Vec3 p = anim.gameObject().position();
        const engine::Vec3 outward =
            glm::normalize(engine::Vec3{p.x - kCentreX, 0.0f, p.z - kBend2Z});
        const engine::Vec3 f = anim.gyro->forward();
        EXPECT_NEAR(glm::dot(f, outward), 0.0f, 1e-3f) << degrees;
        // The right-hand side pointing straight outward settles the direction of travel; the zero
        // dot product above would also hold for a racer facing the wrong way round.
        EXPECT_NEAR(glm::dot(anim.gyro->right(), outward), 1.0f, 1e-3f) << degrees;
    }
}

TEST_F(OrientationControllerTest, WithoutEnforcementOnlyTheHeadingFollowsTheBend) {
    standOnBend2(45.0f, kLaneRadius + 0.3f, 20.0f);
    oc.updateOrientation(false);
    // The radius stays at 80.3 because the update was told not to enforce the lane; the yaw is 180
    // - 45 = 135.
    EXPECT_NEAR(radiusFromBend2(), kLaneRadius + 0.3f, 1e-3f);
    EXPECT_NEAR(anim.gameObject().eulerAngles().y, 135.0f, 0.01f);
}

TEST_F(OrientationControllerTest, LeavingBend2SnapsOntoTheHomeStraightAndStaysThere) {
    // At 179 degrees z is about -171.4, still on bend 2. This first update records the bend, so
    // that the next one sees the racer leave it.
    standOnBend2(179.0f, kLaneRadius, 20.0f);
    oc.updateOrientation(true);
    ASSERT_EQ(oc.trackSegment, game::OrientationController::SEGMENT_BEND_2);
    // Just past the bend, with z -169.5, and 0.4 short of the straight's x of 7.
    anim.gameObject().setPosition({kCentreX + kLaneRadius - 0.4f, 1.0f, kBend2Z + 0.5f});
    anim.rb->setVelocity({1.5f, -0.5f, 19.0f});

    oc.updateOrientation(true);
    EXPECT_EQ(oc.trackSegment, game::OrientationController::SEGMENT_HOME_STRAIGHT);
    EXPECT_EQ(oc.sphere, nullptr);
    const engine::Vec3 snapped = anim.gameObject().position();
    EXPECT_FLOAT_EQ(snapped.x, kCentreX + kLaneRadius);
    EXPECT_FLOAT_EQ(snapped.y, 1.0f);
    EXPECT_FLOAT_EQ(snapped.z, kBend2Z + 0.5f);
    // The snap removes the sideways 1.5 and leaves the falling and forward parts alone.
    EXPECT_EQ(anim.rb->velocity(), (engine::Vec3{0.0f, -0.5f, 19.0f}));

    // Further along the straight nothing is touched until the next bend.
    anim.gameObject().setPosition({kCentreX + kLaneRadius + 0.7f, 1.0f, -60.0f});
    anim.rb->setVelocity({0.3f, 0.0f, 19.0f});
    oc.updateOrientation(true);
    EXPECT_EQ(oc.trackSegment, game::OrientationController::SEGMENT_HOME_STRAIGHT);
    // The racer is 0.7 off the line and still drifting, and neither is corrected: the snap belongs
    // to the step from bend to straight, not to being on the straight.
    EXPECT_FLOAT_EQ(anim.gameObject().position().x, kCentreX + kLaneRadius + 0.7f);
    EXPECT_FLOAT_EQ(anim.rb->velocity().x, 0.3f);
}

TEST_F(OrientationControllerTest, LeavingBend1SnapsOntoTheBackStraight) {
    // Just past bend 1's centre line on the far side, at x -152.8; the snap takes it to -153.
    anim.gameObject().setPosition({kCentreX - kLaneRadius + 0.2f, 0.0f, kBend1Z - 0.1f});
    oc.updateOrientation(true);
    EXPECT_EQ(oc.trackSegment, game::OrientationController::SEGMENT_BACK_STRAIGHT);
    EXPECT_FLOAT_EQ(anim.gameObject().position().x, kCentreX - kLaneRadius);
}

TEST_F(OrientationControllerTest, TheSegmentFollowsZAgainstTheCentres) {
    struct Case {
        float z;
        std::int32_t segment;
        engine::GameObject* sphere;
    };
    // The limits are not symmetrical: z must be above 0 for bend 1, so exactly 0 is a straight,
    // while exactly -170 already counts as bend 2.
    const Case cases[] = {
        {kBend1Z + 0.01f, game::OrientationController::SEGMENT_BEND_1, &sphere1},
        {kBend2Z, game::OrientationController::SEGMENT_BEND_2, &sphere2},
        {kBend2Z - 30.0f, game::OrientationController::SEGMENT_BEND_2, &sphere2},
        {kBend1Z, game::OrientationController::SEGMENT_HOME_STRAIGHT, nullptr},
        {kBend2Z + 0.01f, game::OrientationController::SEGMENT_HOME_STRAIGHT, nullptr},
    };
    for (const Case& c : cases) {
        // Starting from a set pointer shows that a straight clears it and that bend 2 replaces it.
        oc.sphere = &sphere1;
        anim.gameObject().setPosition({kCentreX + kLaneRadius, 0.0f, c.z});
        oc.updateOrientation(false);
        EXPECT_EQ(oc.trackSegment, c.segment) << c.z;
        EXPECT_EQ(oc.sphere, c.sphere) << c.z;
    }
}

TEST_F(OrientationControllerTest, InitRotationsMeasuresTheLaneRadiusFromTheCurrentBend) {
    standOnBend2(30.0f, 83.5f, 0.0f);
    // This update makes bend 2 the current bend and turns its centre to 180 - 30 = 150 degrees;
    // `initRotations` then reads both, so it has to come second.
    oc.updateOrientation(false);
    oc.initRotations();
    EXPECT_NEAR(oc.distance, 83.5f, 1e-3f);
    // The centre was last left facing along the tangent at the racer.
    EXPECT_NEAR(oc.rotY_initial_sphere2, 150.0f, 0.01f);
    EXPECT_FLOAT_EQ(oc.rotY_initial_sphere1, 0.0f);
    EXPECT_FLOAT_EQ(oc.rotY_complete_sphere1, 180.0f);
    EXPECT_FLOAT_EQ(oc.rotY_complete_sphere2, 0.0f);
}

TEST_F(OrientationControllerTest, TheRacingStepUpdatesOnlyARunningUnfinishedRacerOfABendEvent) {
    struct Case {
        game::RaceEvent event;
        int mode;
        bool finished;
        bool updated;
    };
    const Case cases[] = {
        {game::RaceVocabulary::RACE_EVENT_200M, game::PlayerAnimationV2::Run, false, true},
        {game::RaceVocabulary::RACE_EVENT_400M, game::PlayerAnimationV2::Run, false, true},
        {game::RaceVocabulary::RACE_EVENT_400MH, game::PlayerAnimationV2::Run, false, true},
        {game::RaceVocabulary::RACE_EVENT_60M, game::PlayerAnimationV2::Run, false, false},
        {game::RaceVocabulary::RACE_EVENT_100M, game::PlayerAnimationV2::Run, false, false},
        {game::RaceVocabulary::RACE_EVENT_110MH, game::PlayerAnimationV2::Run, false, false},
        {game::RaceVocabulary::RACE_EVENT_400M, game::PlayerAnimationV2::Set, false, false},
        {game::RaceVocabulary::RACE_EVENT_400M, game::PlayerAnimationV2::Run, true, false},
    };
    for (const Case& c : cases) {
        // Mode and finished flag are written after `init`, so the step sees the row's values
        // whatever `init` leaves in them.
        anim.init(c.event);
        anim.mode = c.mode;
        anim.finished = c.finished;
        // Cleared for each row as a marker: the racer stands well inside bend 2, so an update that
        // runs must put a segment here.
        oc.trackSegment = game::OrientationController::SEGMENT_NONE;
        standOnBend2(60.0f, kLaneRadius + 0.3f, 10.0f);
        anim.fixedUpdate();
        EXPECT_EQ(oc.trackSegment != game::OrientationController::SEGMENT_NONE, c.updated)
            << c.event << " " << c.mode << " " << c.finished;
    }
}

}  // namespace
