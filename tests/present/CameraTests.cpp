/*
 * Checks the race camera: where each view mode puts it, how it eases there, how racer speed,
 * screen stretch and distance shape the side view, and how the view and the followed racer are
 * cycled. The hand-stepped tests place a reference, put the camera back at a fixed start, choose a
 * focus and step followReference once, then compare position and looking direction with values
 * worked out from the reference's place and axes. A step far longer than a frame reads a mode's
 * target, a step of a sixtieth of a second its easing. Camera state carries over between steps of
 * one test, so the order of the case tables matters in several of them. The last test drives a
 * whole game by key presses, starting from a prepared preference file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "flow/FlowFixture.h"
#include "flow/GameHarness.h"
#include "game/flow/KeyCatalogue.h"
#include "game/present/CameraController.h"
#include "game/race/RaceManager.h"
#include "game/scene/RacerTemplate.h"
#include "game/sim/PlayerAnimationV2.h"

namespace {

using engine::Vec3;
using game::CameraController;
using game::RaceVocabulary;
using C = CameraController;

// Each component is compared on its own, to a thousandth. That leaves room for float error in
// rotated offsets while still catching a wrong offset or axis.
void expectNear(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

/// The race camera of a session, following a plain object (or a racer) that stands at
/// (10, 2, 30) turned a quarter round, from a camera that starts at (0, 5, 0) looking along
/// the world's forward. Frames are stepped by hand, so nothing else moves the two.
class CameraTest : public flow_test::FlowFixture {
  protected:
    // The base set-up comes first because the session and scene used here belong to it. The
    // reference is placed before any test asks for its axes, and both inputs of the side view's b,
    // the stretch and the distance, are set to 1 so that the expected offsets are the unscaled
    // ones.
    void SetUp() override {
        FlowFixture::SetUp();
        camera = &game::installCamera(*session);
        reference = &scene->createObject("Reference");
        place(*reference);
        // The side view's b is 1 unless a test changes it.
        camera->SetScreenStretch(1.0f);
        camera->setCameraDistance(1.0f);
        home();
    }
    // The quarter turn makes the reference's axes differ from the world's, so an offset applied in
    // the wrong frame lands somewhere else and fails.
    void place(engine::GameObject& g) {
        g.setPosition(kAt);
        g.setRotation(engine::angleAxis(90.0f, engine::kUp));
    }
    // The quaternion is the identity, scalar part first. Tests call this again before each
    // measured step, because the easing and the looking direction both depend on where the camera
    // was when the step began.
    void home() {
        camera->t->setPosition(kFrom);
        camera->t->setRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
    }
    // Read from whatever `reference` points to at the time of the call. A test that follows a
    // racer must repoint `reference` first, or its expected offsets use the plain object's axes.
    Vec3 right() const { return reference->rotation() * engine::kRight; }
    Vec3 forward() const { return reference->rotation() * engine::kForward; }
    Vec3 cameraForward() const { return camera->t->rotation() * engine::kForward; }
    /// The camera's looking direction toward `p` from where the frame started.
    static Vec3 toward(const Vec3& p) { return glm::normalize(p - kFrom); }

    static constexpr Vec3 kAt{10.0f, 2.0f, 30.0f};
    static constexpr Vec3 kFrom{0.0f, 5.0f, 0.0f};
    /// Long enough that every mode reaches its target in one step.
    static constexpr float kWholeStep = 20.0f;

    // Neither pointer owns anything. SetUp fills both, and some tests repoint `reference` to a
    // racer or a new marker.
    CameraController* camera = nullptr;
    engine::GameObject* reference = nullptr;
};

TEST_F(CameraTest, EachModeReachesItsTargetAroundANonRacerReference) {
    const Vec3 up = engine::kUp;
    // Ground and chest take the reference's x and z but fixed heights of 0 and 1, so its own
    // height of 2 must not show up in the modes that use them.
    const Vec3 ground{kAt.x, 0.0f, kAt.z};
    const Vec3 chest{kAt.x, 1.0f, kAt.z};
    const Vec3 r = right();
    const Vec3 f = forward();
    struct Case {
        int mode;
        Vec3 position;
        /// The way the camera looks afterwards.
        Vec3 looking;
        bool shake;
    };
    // Offsets written with r and f turn with the reference, while those of ISOMETRIC and TV are
    // plain world vectors. The looks made with toward() start from kFrom, not from where the
    // camera ends: for TV that is (10, 1, 30) - (0, 5, 0) = (10, -4, 30), normalized.
    const std::vector<Case> cases{
        {C::STATIONARY, kAt + 0.5f * up - 5.0f * f, f, false},
        {C::STATIONARY_SLOW, kAt + 0.5f * up - 5.0f * f, f, false},
        // b = 1 and a speed of 1: (3.5, 1.34, 1.5) in the reference's frame, one more to the
        // right, looking to the reference's left.
        {C::SIDE_RIGHT, kAt + 4.5f * r + 1.34f * up + 1.5f * f, -r, false},
        {C::SIDE_LEFT, chest - 3.0f * r + 7.0f * f - r, toward(chest), true},
        {C::ISOMETRIC, ground + Vec3{3.0f, 2.0f, 1.0f}, toward(ground), false},
        {C::TV, chest + Vec3{5.0f, 2.0f, 3.0f}, toward(chest), true},
        // Not a racer: the reference's own place and turn.
        {C::FIRSTPERSON, kAt, f, false},
        // Looking at where a racer's hips would be, so that its head stays in the picture.
        {C::THIRDPERSON, ground + r + 3.0f * up - 1.5f * f,
         toward(ground + C::THIRDPERSON_LOOK_HEIGHT * up), true},
        {C::TOPDOWN, ground + 10.0f * up - 5.0f * f, toward(ground), true},
    };
    for (const Case& c : cases) {
        const std::string what = "mode " + std::to_string(c.mode);
        home();
        camera->setCameraFocus(reference, c.mode);
        // Checked before any step, so choosing the focus must already have set the flag.
        EXPECT_EQ(camera->animator->getBool("shake"), c.shake) << what;
        camera->followReference(kWholeStep);
        // Without a racer's animation the speed factor is 1. The side view adds it to its sideways
        // offset, which gives 3.5 + 1 = 4.5 in the table.
        EXPECT_FLOAT_EQ(camera->referenceSpeed, 1.0f) << what;
        expectNear(camera->t->position(), c.position, what);
        expectNear(cameraForward(), glm::normalize(c.looking), what + " looking");
    }
}

// For TV the target is (15, 3, 33), so one frame from (0, 5, 0) moves x by 15 / 6 = 2.5 and z by
// 5.5, while the height drops by 4 / 60 of 2, about 0.13. ISOMETRIC reaches its x and z at once,
// yet its height still eases at the same rate.
TEST_F(CameraTest, PositionEasesByTheModesSpeedAndHeightAlwaysAtFourPerSecond) {
    constexpr float dt = 1.0f / 60.0f;
    struct Case {
        int mode;
        float share;
    };
    // TV closes a sixth of the way in a frame; ISOMETRIC snaps; STATIONARY_SLOW creeps.
    for (const Case& c : {Case{C::TV, 10.0f * dt}, Case{C::ISOMETRIC, 1.0f},
                          Case{C::STATIONARY_SLOW, 0.05f * dt}}) {
        home();
        camera->setCameraFocus(reference, c.mode);
        // The long step finds the target without repeating the mode's offsets here. The slowest
        // mode in the table closes 0.05 a second, so 20 seconds give a share of exactly 1; faster
        // modes must stop at the target instead of overshooting.
        camera->followReference(kWholeStep);
        const Vec3 target = camera->t->position();
        home();
        camera->followReference(dt);
        const Vec3 got = camera->t->position();
        const std::string what = "mode " + std::to_string(c.mode);
        EXPECT_NEAR(got.x, kFrom.x + c.share * (target.x - kFrom.x), 1e-4f) << what;
        EXPECT_NEAR(got.z, kFrom.z + c.share * (target.z - kFrom.z), 1e-4f) << what;
        EXPECT_NEAR(got.y, kFrom.y + 4.0f * dt * (target.y - kFrom.y), 1e-4f) << what;
    }
}

TEST_F(CameraTest, ARacersSpeedPushesTheSideViewOutAndMoreSoInTheHurdles) {
    engine::GameObject& racer = game::makeRacerFromTemplate(*scene, "R1", "Player");
    racer.setActive(false);
    place(racer);
    // From here right() and forward() give the racer's axes.
    reference = &racer;
    auto* anim = racer.getComponent<game::PlayerAnimationV2>();
    ASSERT_NE(anim, nullptr);
    // The focus is chosen once, before the loop. The event, distance and speed changed for each
    // case must therefore take effect without focusing again.
    camera->setCameraFocus(&racer, C::SIDE_RIGHT);
    ASSERT_TRUE(camera->referenceHasAnim);

    struct Case {
        float speedHoriz;
        game::RaceEvent event;
        // This is b itself, since the stretch stays at 1 throughout this test.
        float distance;
        float s;
    };
    // 32^0.4 = 4; in the hurdles with b = 1, q = 1/4 and S = 4^1.125; with b = 0.5, q = 2/4
    // and S = 4^1.25. Slow racers count as 1.
    for (const Case& c :
         {Case{32.0f, RaceVocabulary::RACE_EVENT_100M, 1.0f, 4.0f},
          Case{0.5f, RaceVocabulary::RACE_EVENT_100M, 1.0f, 1.0f},
          Case{-3.0f, RaceVocabulary::RACE_EVENT_200M, 1.0f, 1.0f},
          Case{32.0f, RaceVocabulary::RACE_EVENT_110MH, 1.0f, std::pow(4.0f, 1.125f)},
          Case{32.0f, RaceVocabulary::RACE_EVENT_400MH, 0.5f, std::pow(4.0f, 1.25f)},
          Case{0.5f, RaceVocabulary::RACE_EVENT_110MH, 1.0f, 1.0f}}) {
        setup->selectedRaceEvent = c.event;
        camera->setCameraDistance(c.distance);
        anim->speedHoriz = c.speedHoriz;
        home();
        camera->followReference(kWholeStep);
        const std::string what = std::to_string(c.speedHoriz) + " in event " +
                                 std::to_string(c.event) + " at " + std::to_string(c.distance);
        EXPECT_NEAR(camera->referenceSpeed, c.s, 1e-4f) << what;
        const float b = c.distance;
        // With b = 0.5 in the hurdles the factor is 4^1.25, about 5.66, so the camera stands 0.25
        // * 3.5 + 5.66 = 6.53 to the right, 0.5^0.1 * 1.34 = 1.25 up and 0.75 ahead.
        expectNear(camera->t->position(),
                   kAt + (b * b * 3.5f + c.s) * right() + std::pow(b, 0.1f) * 1.34f * engine::kUp +
                       b * 1.5f * forward(),
                   what);
    }

    // A plain reference is never sped up, hurdles or not.
    reference = &scene->createObject("Marker");
    // The event is still RACE_EVENT_110MH from the last case, so the factor of 1 below is measured
    // with the hurdles rule in force.
    place(*reference);
    camera->setCameraFocus(reference, C::SIDE_RIGHT);
    EXPECT_FALSE(camera->referenceHasAnim);
    camera->followReference(kWholeStep);
    EXPECT_FLOAT_EQ(camera->referenceSpeed, 1.0f);
}

TEST_F(CameraTest, TheRacesPlayerIsSeenFromTheStartViewFromItsMarksUntilItRuns) {
    engine::GameObject& player = game::makeRacerFromTemplate(*scene, "R1", "Player");
    engine::GameObject& other = game::makeRacerFromTemplate(*scene, "R2", "Bot");
    for (engine::GameObject* r : {&player, &other}) {
        r->setActive(false);
        place(*r);
    }
    reference = &player;
    auto* anim = player.getComponent<game::PlayerAnimationV2>();
    game::RaceManager& rm = session->raceManager();
    // The start view belongs to the race's player, not to whichever racer is followed. The end of
    // this test focuses the other racer with the status still at the marks to show it.
    rm.player = &player;
    const Vec3 ground{kAt.x, 0.0f, kAt.z};
    const engine::Quat turn = player.rotation();
    const Vec3 startEye = ground + turn * C::START_VIEW_OFFSET;
    // The direction runs from the start view's own eye to its look point, unlike toward(), which
    // measures from where the frame began.
    const Vec3 startLook = glm::normalize(ground + turn * C::START_VIEW_LOOK - startEye);
    // The side view (b = 1) and the TV view of a standing racer.
    const Vec3 side = kAt + 4.5f * right() + 1.34f * engine::kUp + 1.5f * forward();
    const Vec3 tv = Vec3{kAt.x, 1.0f, kAt.z} + Vec3{5.0f, 2.0f, 3.0f};

    // The steps run in order on one camera and build on each other. Reaching the marks brings the
    // start view back; reaching the speed limit or pressing the camera button ends it for the rest
    // of that race.
    struct Step {
        const char* what;
        game::RaceStatus status;
        float speed;
        bool cycle;
        /// Where the camera ends, and whether it looks as the start view does.
        Vec3 at;
        bool startView;
    };
    using RV = RaceVocabulary;
    // Marks a step whose position is not compared. The running step uses it because the side view
    // then depends on the racer's speed; that the start view has ended is still checked.
    const Vec3 none{0.0f};
    camera->setCameraFocus(&player, C::SIDE_RIGHT);
    for (const Step& s : {
             Step{"no race yet: the mode's view", RV::STATUS_INACTIVE, 0.0f, false, side, false},
             Step{"at the marks", RV::STATUS_MARKS, 0.0f, false, startEye, true},
             Step{"set", RV::STATUS_SET, 0.0f, false, startEye, true},
             Step{"after the gun, still in the blocks", RV::STATUS_GO, 4.0f, false, startEye, true},
             Step{"running", RV::STATUS_GO, C::START_VIEW_UNTIL_SPEED, false, none, false},
             Step{"slowed down: no way back", RV::STATUS_GO, 0.0f, false, side, false},
             Step{"the next race's marks", RV::STATUS_MARKS, 0.0f, false, startEye, true},
             Step{"the camera button at the marks", RV::STATUS_MARKS, 0.0f, true, tv, false},
             Step{"and after the gun", RV::STATUS_GO, 0.0f, false, tv, false},
             Step{"another race's marks", RV::STATUS_MARKS, 0.0f, false, startEye, true},
         }) {
        rm.raceStatus = s.status;
        anim->speedHoriz = s.speed;
        // The button is pressed while the status stays at the marks, so the start view must not
        // come back until a new race reaches them. The TV mode chosen here is also what shows
        // after the gun.
        if (s.cycle) {
            camera->cycleCameraMode(RV::RACE_MODE_LIVE);
            ASSERT_EQ(camera->mode, C::TV) << "the live list's next after the side view";
        }
        home();
        camera->followReference(kWholeStep);
        // The limit is inclusive: a speed of exactly START_VIEW_UNTIL_SPEED ends the start view,
        // while 4 after the gun does not.
        EXPECT_EQ(camera->showsPlayerStartView(), s.startView) << s.what;
        if (s.at != none) {
            expectNear(camera->t->position(), s.at, s.what);
        }
        if (s.startView) {
            expectNear(cameraForward(), startLook, std::string(s.what) + " looking");
        }
    }
    EXPECT_EQ(camera->referenceObject, &player) << "the start view follows the player";

    // Another racer at the marks (a replay's racer view) is seen in its mode.
    camera->setCameraFocus(&other, C::TV);
    home();
    camera->followReference(kWholeStep);
    EXPECT_FALSE(camera->showsPlayerStartView());
    expectNear(camera->t->position(), tv, "another racer at the marks");
}

TEST_F(CameraTest, TheFirstPersonViewIsTheRacersEyes) {
    engine::GameObject& racer = game::makeRacerFromTemplate(*scene, "R1", "Player");
    racer.setActive(false);
    place(racer);
    // The expected place comes from the racer's own child object, so the test holds if the
    // template moves the eyes. A reference that is not a racer is seen from its own place instead,
    // as the first test shows.
    const engine::GameObject* eyes = racer.findChild(game::kHeadCameraName);
    ASSERT_NE(eyes, nullptr);
    camera->setCameraFocus(&racer, C::FIRSTPERSON);
    camera->followReference(kWholeStep);
    expectNear(camera->t->position(), eyes->position(), "at the eyes, not the racer's feet");
}

TEST_F(CameraTest, ALeaningRacerIsSeenFromItsHeadingNotItsTilt) {
    engine::GameObject& racer = game::makeRacerFromTemplate(*scene, "R1", "Player");
    racer.setActive(false);
    place(racer);
    // Taken before the lean, as the racer's forward would tip with it afterwards.
    const Vec3 heading = racer.forward();
    // Leaning 30 degrees into its stride and rolled a little.
    racer.setRotation(racer.rotation() * engine::angleAxis(30.0f, engine::kRight) *
                      engine::angleAxis(8.0f, engine::kForward));
    camera->setCameraFocus(&racer, C::STATIONARY);
    camera->followReference(kWholeStep);
    // Following the 30 degree tilt would shift the camera by 5 * sin 30 = 2.5 in height, far
    // beyond the tolerance.
    expectNear(camera->t->position(), kAt + 0.5f * engine::kUp - 5.0f * heading, "behind, level");
    expectNear(cameraForward(), heading, "looking along the track, not down at it");

    // A marker's frame is its own, tilt and all: the start views look down at the start.
    const engine::Quat tilted = engine::angleAxis(20.0f, engine::kRight);
    // `reference` is still the plain object from SetUp here, and this replaces its quarter turn.
    reference->setRotation(tilted);
    camera->setCameraFocus(reference, C::STATIONARY);
    camera->followReference(kWholeStep);
    expectNear(cameraForward(), tilted * engine::kForward, "a marker's own turn");
}

TEST_F(CameraTest, DistanceIsClampedAndTheStretchShapesTheSideViewAndTheProjection) {
    struct Distance {
        float set, kept;
    };
    // The distance is kept within 0.1 to 1. The row order matters for the last one: NaN leaves the
    // value as it was, which is the 0.4 set just before.
    for (const Distance& d : {Distance{5.0f, 1.0f}, Distance{0.0f, 0.1f}, Distance{0.4f, 0.4f},
                              Distance{std::nanf(""), 0.4f}}) {
        camera->setCameraDistance(d.set);
        EXPECT_FLOAT_EQ(camera->cameraDistance, d.kept) << d.set;
    }

    // The loop above leaves 0.4, and the expected b values below hold for a distance of 1.
    camera->setCameraDistance(1.0f);
    struct Stretch {
        float stretch;
        int fov;
        float scaleX;
        float b;
    };
    // With the stretch t clamped to 0..1, the rows fit a field of view of 115 - 15t, a horizontal
    // scale of 1 + t / 2 and b = 0.7 + 0.3t. At t = 0.5 that is 107.5, stored as the integer 107,
    // then 1.25 and 0.85.
    for (const Stretch& s : {Stretch{1.0f, 100, 1.5f, 1.0f}, Stretch{0.0f, 115, 1.0f, 0.7f},
                             Stretch{0.5f, 107, 1.25f, 0.85f}, Stretch{3.0f, 100, 1.5f, 1.0f},
                             Stretch{-1.0f, 115, 1.0f, 0.7f}}) {
        camera->SetScreenStretch(s.stretch);
        camera->setCameraFocus(reference, C::TV);
        EXPECT_EQ(camera->animator->getInteger("fov"), s.fov) << s.stretch;
        EXPECT_FLOAT_EQ(camera->camera->projectionScaleX, s.scaleX) << s.stretch;
        EXPECT_FLOAT_EQ(camera->cameraDistanceAdjustedForStretch, s.b) << s.stretch;
        EXPECT_FLOAT_EQ(camera->screenStretch, s.stretch) << "kept as given, used clamped";
    }

    // The side view's row at both ends of b.
    const C::ModeSettings near = C::modeSettings(C::SIDE_RIGHT, 0.1f);
    // Sideways goes with b squared, 0.01 * 3.5 = 0.035; height with b^0.1, so it hardly drops; and
    // the forward part with b, 0.1 * 1.5 = 0.15.
    expectNear(near.offset, {0.035f, std::pow(0.1f, 0.1f) * 1.34f, 0.15f}, "b = 0.1");
    EXPECT_NEAR(near.offset.y, 1.064f, 1e-3f);
    // The easing is faster the closer the view: 22.8 here and 12 at b = 1 both lie on 24 - 12b.
    EXPECT_FLOAT_EQ(near.posSpeed, 22.8f);
    const C::ModeSettings far = C::modeSettings(C::SIDE_RIGHT, 1.0f);
    expectNear(far.offset, {3.5f, 1.34f, 1.5f}, "b = 1");
    EXPECT_FLOAT_EQ(far.posSpeed, 12.0f);
}

TEST_F(CameraTest, TheDivisorAlwaysDividesTheScreensOwnSize) {
    engine::Screen& screen = scene->screen();
    // The order shows that divisors do not pile up: 4 after 2 gives a quarter of the default size,
    // not an eighth, and 1 restores it in full. Values below 1 count as 1, which also keeps 0 from
    // dividing.
    for (const int divisor : {2, 4, 1, 3, 0, -2}) {
        camera->SetScreenResolutionFromDivisor(divisor);
        const int d = divisor < 1 ? 1 : divisor;
        EXPECT_EQ(screen.renderWidth(), engine::Screen::kDefaultWidth / d) << divisor;
        EXPECT_EQ(screen.renderHeight(), engine::Screen::kDefaultHeight / d) << divisor;
        EXPECT_EQ(camera->screenResolutionDivisor, d) << divisor;
    }
}

TEST_F(CameraTest, TheModeCyclesWrapAndAreKeptPerRaceMode) {
    struct List {
        int raceMode;
        const std::vector<int>* modes;
        // A pointer to the member that remembers the choice for this race mode, so one loop can
        // check both lists.
        int C::*kept;
    };
    for (const List& l :
         {List{RaceVocabulary::RACE_MODE_LIVE, &camera->cameraModes_live, &C::cameraGameplayMode},
          List{RaceVocabulary::RACE_MODE_REPLAY, &camera->cameraModes_replay,
               &C::cameraReplayMode}}) {
        const std::vector<int>& modes = *l.modes;
        // With a single mode the next one would be the same, and the step could not be seen.
        ASSERT_GE(modes.size(), 2u);
        for (std::size_t i = 0; i < modes.size(); ++i) {
            camera->setCameraFocus(reference, modes[i]);
            camera->cycleCameraMode(l.raceMode);
            // The remainder takes the last mode back to the first.
            const int next = modes[(i + 1) % modes.size()];
            EXPECT_EQ(camera->mode, next) << "after " << modes[i];
            EXPECT_EQ(camera->*l.kept, next);
            EXPECT_EQ(camera->referenceObject, reference) << "the same racer, another view";
        }
        // A mode not in the list (the start-up glide) steps to the list's first.
        camera->setCameraFocus(reference, C::STATIONARY_SLOW);
        camera->cycleCameraMode(l.raceMode);
        EXPECT_EQ(camera->mode, modes.front());
    }
}

TEST_F(CameraTest, TheRacerViewWrapsBothWaysOverTheLaneOrderInTheReplayMode) {
    std::vector<engine::GameObject*>& lanes = session->raceManager().racers_laneOrder;
    for (const char* name : {"Lane1", "Lane2", "Lane3"}) {
        lanes.push_back(&scene->createObject(name));
    }
    // The two stored modes differ on purpose: finding TV after each step proves that the replay
    // choice is the one used.
    camera->cameraReplayMode = C::TV;
    camera->cameraGameplayMode = C::SIDE_RIGHT;
    RaceVocabulary::FOCUS_INDEX = 0;
    struct Step {
        bool direction;
        int focus;
    };
    // Over three lanes, false steps back and true steps forward: 0 goes to 2, then 1, then forward
    // to 2, 0 and 1. Each step starts from the focus the one before it left.
    for (const Step& s :
         {Step{false, 2}, Step{false, 1}, Step{true, 2}, Step{true, 0}, Step{true, 1}}) {
        camera->CycleRacerView(s.direction);
        EXPECT_EQ(RaceVocabulary::FOCUS_INDEX, s.focus);
        EXPECT_EQ(camera->referenceObject, lanes[static_cast<std::size_t>(s.focus)]);
        EXPECT_EQ(camera->mode, C::TV);
    }
    // A focus left from a bigger field still lands on one of these racers.
    RaceVocabulary::FOCUS_INDEX = 7;
    // 7 + 1 = 8, and 8 modulo 3 lanes is 2, so the stale index is brought into range before a
    // racer is looked up.
    camera->CycleRacerView(true);
    EXPECT_EQ(RaceVocabulary::FOCUS_INDEX, 2);
    // The index is static and outlives this test's session, so it is put back for the tests that
    // run after it in the same process.
    RaceVocabulary::FOCUS_INDEX = 0;
}

TEST_F(CameraTest, StartViewsFollowTheMarkerOfTheEventAndIgnoreOtherNames) {
    struct Case {
        game::RaceEvent event;
        const char* marker;
    };
    for (const Case& c : {Case{RaceVocabulary::RACE_EVENT_60M, "60m Start"},
                          Case{RaceVocabulary::RACE_EVENT_100M, "100m Start"},
                          Case{RaceVocabulary::RACE_EVENT_110MH, "110mH Start"},
                          Case{RaceVocabulary::RACE_EVENT_200M, "200m Start"},
                          Case{RaceVocabulary::RACE_EVENT_400M, "400m Start"},
                          Case{RaceVocabulary::RACE_EVENT_400MH, "400m Start"}}) {
        setup->selectedRaceEvent = c.event;
        // Moves the camera off the last marker and out of STATIONARY, so a call that did nothing
        // would fail. This matters most for RACE_EVENT_400MH, which shares its marker with the
        // case before it.
        camera->setCameraFocus(reference, C::TV);
        camera->setCameraFocusOnStart();
        ASSERT_NE(camera->referenceObject, nullptr);
        EXPECT_EQ(camera->referenceObject->name, c.marker);
        EXPECT_EQ(camera->mode, C::STATIONARY);
    }
    // Focusing by name applies the same sharing: the hurdles name leads to the 400 m marker.
    camera->setCameraFocus("400mH Start", C::STATIONARY_SLOW);
    EXPECT_EQ(camera->referenceObject->name, "400m Start");
    camera->setCameraFocus("800m Start", C::TV);
    EXPECT_EQ(camera->referenceObject->name, "400m Start") << "an unknown name does nothing";
    // The mode from the call before must survive too, so an unknown name may not change half of
    // the focus.
    EXPECT_EQ(camera->mode, C::STATIONARY_SLOW);
}

/// The whole game with its race camera, from the setup screen of a store whose first start
/// is done.
class CameraKeysTest : public ::testing::Test {
  protected:
    // The process id in the file name keeps test processes running side by side off each other's
    // store. Removing the file first clears what an aborted run may have left, and the local store
    // is closed when this method returns, before the test opens the same file through the game.
    void SetUp() override {
        file = std::filesystem::temp_directory_path() /
               ("camera_keys_" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(file);
        engine::PreferenceStore prepared(file.string());
        ASSERT_TRUE(prepared.setString("display_name", "Ada"));
        ASSERT_TRUE(prepared.setInt("hasInitialSetup", 1));
        for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            ASSERT_TRUE(prepared.setInt(game::keys::unlockedEvent(e).name, 1));
        }
        ASSERT_TRUE(prepared.setInt(game::keys::cameraGameplayMode.name, C::SIDE_RIGHT));
    }
    // The game goes first, so that its store is closed before the file is deleted.
    void TearDown() override {
        game.reset();
        std::filesystem::remove(file);
    }
    // Holds the key for one frame and leaves it up for another, so that a second press of the same
    // key counts as a new one.
    void press(engine::Key key) {
        game->session->input().keyDown(key);
        game->frames(1);
        game->session->input().keyUp(key);
        game->frames(1);
    }

    std::filesystem::path file;
    // Created by the test itself, since the store must be complete before the game reads it.
    std::unique_ptr<flow_test::GameHarness> game;
};

TEST_F(CameraKeysTest, CStepsTheViewAtTheMarksAndInTheRaceAndTheChoiceIsKept) {
    game = std::make_unique<flow_test::GameHarness>(file);
    CameraController& camera = game::installCamera(*game->session);
    game->session->startGame();
    ASSERT_TRUE(game->runUntil([this] {
        return flow_test::GameHarness::shows(game->screens().SetupScreen) && game->gc().allowInput;
    }));
    game->frames(40);
    press(engine::Key::Digit2);
    // Past the first race's tip, which takes the keys while it shows.
    ASSERT_TRUE(
        game->runUntil([this] { return game->rm().raceStatus == RaceVocabulary::STATUS_SET; }));
    ASSERT_TRUE(flow_test::GameHarness::shows(game->screens().CountdownScreen));
    ASSERT_EQ(camera.mode, C::SIDE_RIGHT) << "the stored choice follows the player";
    ASSERT_EQ(camera.referenceObject, game->rm().player);
    press(engine::Key::C);
    // The stored SIDE_RIGHT must be the first of the live list for this to hold, as one step from
    // it is expected to land on the second entry.
    EXPECT_EQ(camera.mode, camera.cameraModes_live[1]) << "at the marks, before the gun";
    ASSERT_TRUE(
        game->runUntil([this] { return game->rm().raceStatus == RaceVocabulary::STATUS_GO; }));
    game->frames(20);
    // This steps on from the view chosen at the marks, so the gun must not have reset it. The list
    // needs at least three entries here.
    press(engine::Key::C);
    EXPECT_EQ(camera.mode, camera.cameraModes_live[2]) << "in the race";
    EXPECT_EQ(camera.referenceObject, game->rm().player);
    // Running the race again keeps the view chosen.
    press(engine::Key::R);
    ASSERT_TRUE(
        game->runUntil([this] { return game->rm().raceStatus == RaceVocabulary::STATUS_MARKS; }));
    // Checked at the new race's marks, where the start view may be what shows; the mode underneath
    // must still be the chosen one.
    EXPECT_EQ(camera.mode, camera.cameraModes_live[2]);
}

}  // namespace
