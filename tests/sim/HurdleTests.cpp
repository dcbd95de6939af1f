/*
 * Checks how racers and hurdles affect each other: knocking one over, clearing it, finding the
 * next one and dressing the lanes. The contact tests call the trigger handler of a racer's hurdle
 * volume directly, so they need no real overlap, and they step the physics only to see the
 * resulting motion. Tag and lane decide whether a contact counts and who is slowed or cheered. The
 * outcome is read from a recording feedback object, the splinter burst's play counter and the
 * rigid bodies. The finder and manager tests work on panels and whole hurdle sets instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RacerFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/scene/HurdleSets.h"
#include "game/sim/HurdleController.h"
#include "game/sim/HurdleFeedback.h"
#include "game/sim/HurdleFinder.h"
#include "game/sim/HurdleManager.h"
#include "game/sim/HurdleParticles.h"
#include "game/sim/ProbeTarget.h"

namespace {

using game::RaceVocabulary;

struct Flash {
    engine::Color colour;
    float strength;
};

// Records the calls for later checks. Flashes and sounds go into separate lists, so the order
// within each kind is kept but not the order between a flash and a sound.
struct FakeFeedback : game::HurdleFeedback {
    std::vector<Flash> flashes;
    std::vector<int> sounds;

    void ScreenFlashHurdle(const engine::Color& colour, float strength) override {
        flashes.push_back({colour, strength});
    }
    void PlaySound(int soundId) override { sounds.push_back(soundId); }
};

constexpr engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

/// A racer from the template next to a hurdle of three box colliders on a rigid body, with
/// a splinter burst, and its clearance zone.
class HurdleTest : public sim_test::RacerFixture {
  protected:
    /// A racer in `lane`; the fixture's hurdle stands in lane 4.
    game::PlayerAnimationV2& racer(const std::string& tag, int lane = 4) {
        game::PlayerAnimationV2& anim = makeRacer(tag, RaceVocabulary::RACE_EVENT_110MH);
        anim.hurdleFeedback = &feedback;
        anim.attributes->lane = lane;
        return anim;
    }
    game::HurdleController& volumeOf(game::PlayerAnimationV2& anim) {
        return *anim.gameObject().getComponentInChildren<game::HurdleController>();
    }

    // These members are initialised in declaration order, and each one uses those above it: frame
    // and clear hang under hurdle, while particles and bar are looked up in frame. Moving a
    // declaration up would make it read a reference that is not bound yet.
    engine::GameObject& hurdle = scene.createObject("Hurdle (4) 1");
    engine::GameObject& frame = [this]() -> engine::GameObject& {
        engine::GameObject& f = scene.createObject("Frame", &hurdle);
        f.tag = "Hurdle";
        f.setLocalPosition({0.0f, 0.0f, 20.0f});
        // Without gravity the frame stays at rest until something hits it, so any spin after a
        // step comes from the contact.
        f.addComponent<engine::RigidBody>().setUseGravity(false);
        for (float x : {-1.0f, 0.0f, 1.0f}) {
            f.addComponent<engine::BoxCollider>().setCenter({x, 1.0f, 0.0f});
        }
        scene.createObject("Splinters", &f).addComponent<game::HurdleParticles>();
        return f;
    }();
    engine::GameObject& clear = [this]() -> engine::GameObject& {
        engine::GameObject& c = scene.createObject("ClearCollider", &hurdle);
        c.tag = "Hurdle";
        c.addComponent<engine::BoxCollider>().setTrigger(true);
        return c;
    }();
    game::HurdleParticles& particles = *frame.getComponentInChildren<game::HurdleParticles>();
    engine::BoxCollider& bar = *frame.getComponent<engine::BoxCollider>();
    FakeFeedback feedback;
};

// A single reported contact counts once for each of the frame's three boxes, which is why one call
// produces three flashes and three sounds. The splinters play only once.
TEST_F(HurdleTest, PlayerTouchingThreeBoxesIsSlowedThreeTimesAndTheHurdleTopples) {
    game::PlayerAnimationV2& anim = racer("Player");
    game::HurdleController& volume = volumeOf(anim);
    volume.onTriggerEnter(bar);

    ASSERT_EQ(feedback.flashes.size(), 3u);
    for (const Flash& flash : feedback.flashes) {
        EXPECT_EQ(flash.colour, kYellow);
        EXPECT_FLOAT_EQ(flash.strength, 0.5f);
    }
    EXPECT_EQ(feedback.sounds, std::vector<int>(3, game::HurdleFeedback::QUICK_CHEER));
    EXPECT_TRUE(anim.isRoutineRunning("ApplyHurdleSlowdown"));
    EXPECT_EQ(particles.plays, 1);
    // The burst is detached from the frame, so it does not tumble along with the falling hurdle.
    EXPECT_EQ(particles.gameObject().parent(), nullptr);
    // Each box must ignore each of the racer's own colliders. One pair left out would let the
    // toppling hurdle push the runner, on top of the slowdown already applied.
    for (engine::BoxCollider* box : frame.getComponentsInChildren<engine::BoxCollider>()) {
        for (engine::Collider* own :
             anim.gameObject().getComponentsInChildren<engine::Collider>()) {
            EXPECT_TRUE(scene.physics().isIgnoringCollision(*box, *own));
        }
    }
    // The knock shows up as spin only once the physics has taken a step.
    scene.physics().step(0.01f);
    EXPECT_GT(frame.getComponent<engine::RigidBody>()->angularVelocity().x, 0.0f);

    // The same hurdle reported again (another box, the same step) adds nothing.
    volume.onTriggerEnter(*frame.getComponentsInChildren<engine::BoxCollider>()[1]);
    EXPECT_EQ(feedback.flashes.size(), 3u);
}

// The hurdle reacts to a ghost as it does to the player, but the ghost must keep its recorded run.
// Its speed is therefore still exactly 10 after the step, and no slowdown routine has started.
TEST_F(HurdleTest, GhostOfThePlayerTopplesTheHurdleButIsNotSlowed) {
    game::PlayerAnimationV2& ghost = racer("Ghost");
    ghost.rb->setVelocity({0.0f, 0.0f, 10.0f});
    volumeOf(ghost).onTriggerEnter(bar);

    EXPECT_TRUE(feedback.flashes.empty());
    EXPECT_TRUE(feedback.sounds.empty());
    EXPECT_FALSE(ghost.isRoutineRunning("ApplyHurdleSlowdown"));
    EXPECT_EQ(particles.plays, 1);
    scene.physics().step(0.01f);
    EXPECT_GT(frame.getComponent<engine::RigidBody>()->angularVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(ghost.rb->velocity().z, 10.0f);
}

// The ghost goes first on purpose. Its pass must leave the clearance zone active, since the player
// could otherwise no longer trigger it. The player's pass switches the zone off, so the same
// hurdle cannot be rewarded twice.
TEST_F(HurdleTest, OnlyThePlayersCleanClearanceFlashesGreenAndCheers) {
    volumeOf(racer("Ghost")).onTriggerEnter(*clear.getComponent<engine::BoxCollider>());
    EXPECT_TRUE(clear.activeSelf());
    EXPECT_TRUE(feedback.flashes.empty());

    volumeOf(racer("Player")).onTriggerEnter(*clear.getComponent<engine::BoxCollider>());
    EXPECT_FALSE(clear.activeSelf());
    ASSERT_EQ(feedback.flashes.size(), 1u);
    EXPECT_EQ(feedback.flashes[0].colour, kGreen);
    EXPECT_FLOAT_EQ(feedback.flashes[0].strength, 0.3f);
    EXPECT_EQ(feedback.sounds, std::vector<int>{game::HurdleFeedback::QUICK_CHEER});
    EXPECT_EQ(particles.plays, 0);
}

// Another lane's hurdle, knocked over into this racer's way, neither slows nor flashes, and
// is not toppled again: a run stays the same whatever the other lanes hold.
TEST_F(HurdleTest, AnotherLanesHurdleIsNoHurdleOfThisRacer) {
    game::PlayerAnimationV2& anim = racer("Player", 5);
    volumeOf(anim).onTriggerEnter(bar);
    volumeOf(anim).onTriggerEnter(*clear.getComponent<engine::BoxCollider>());

    EXPECT_TRUE(feedback.flashes.empty());
    EXPECT_FALSE(anim.isRoutineRunning("ApplyHurdleSlowdown"));
    EXPECT_EQ(particles.plays, 0);
    EXPECT_TRUE(clear.activeSelf());
    scene.physics().step(0.01f);
    EXPECT_FLOAT_EQ(frame.getComponent<engine::RigidBody>()->angularVelocity().x, 0.0f);
}

TEST_F(HurdleTest, UntaggedCollidersAreNoHurdle) {
    // Only the frame loses its tag while lane and colliders stay valid, so the tag alone decides
    // this case.
    frame.tag = "Untagged";
    volumeOf(racer("Player")).onTriggerEnter(bar);
    EXPECT_TRUE(feedback.flashes.empty());
    EXPECT_EQ(particles.plays, 0);
}

TEST_F(HurdleTest, HitStrengthAndSlowdownFollowTheHurdleWeight) {
    struct Case {
        float hurdleWeight;
        float strength;
        float k;
    };
    for (const Case c : {Case{0.0f, 0.5f, 0.125f}, Case{1.0f, 0.25f, 0.05f}}) {
        SCOPED_TRACE(c.hurdleWeight);
        game::PlayerAnimationV2& anim = racer("Player");
        // Only the slowdown acts: the running model's own step stays out.
        anim.attributes = nullptr;
        anim.hurdleWeight = c.hurdleWeight;
        constexpr float speed = 10.0f;
        anim.rb->setVelocity({0.0f, 0.0f, speed});
        feedback.flashes.clear();
        anim.OnHurdleHit(1.0f);
        ASSERT_EQ(feedback.flashes.size(), 1u);
        EXPECT_FLOAT_EQ(feedback.flashes[0].strength, c.strength);
        scene.physics().step(0.01f);
        // Turns the speed lost in one step back into a force, mass * dv / dt. Dividing that by the
        // speed gives the drag coefficient, for example 1.25 / 10 = 0.125 at weight 0.
        const float force = (speed - anim.rb->velocity().z) * anim.rb->mass() / 0.01f;
        EXPECT_NEAR(force / speed, c.k, 1e-4f);
        // The racer is removed and a frame is run, so that the next weight starts with a fresh
        // one.
        scene.destroy(anim.gameObject());
        scene.runFrames(1);
    }
}

TEST_F(HurdleTest, BotsAndGhostsOfBotsNeverTouchAHurdle) {
    struct Case {
        const char* tag;
        bool botGhost;
        bool canTouch;
    };
    for (const Case c : {Case{"Player", false, true}, Case{"Ghost", false, true},
                         Case{"Bot", false, false}, Case{"Ghost", true, false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.botGhost ? " of a bot" : ""));
        game::PlayerAnimationV2& anim = racer(c.tag);
        anim.isBotGhost = c.botGhost;
        // Whether the volume is enabled is settled during init, so isBotGhost has to be set before
        // this call. The tag alone is not enough, because ghosts of players and of bots share it.
        anim.init(RaceVocabulary::RACE_EVENT_110MH);
        EXPECT_EQ(volumeOf(anim).isActiveAndEnabled(), c.canTouch);
    }
}

TEST(HurdleFinderTest, ReadingShowsWholeMetresRedWhenClose) {
    EXPECT_EQ(game::HurdleFinder::ProximityText(27.9f), "13 m");
    EXPECT_EQ(game::HurdleFinder::ProximityText(1.9f), "0 m");
    EXPECT_EQ(game::HurdleFinder::ProximityColour(0.0f), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(game::HurdleFinder::ProximityColour(30.0f), (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(game::HurdleFinder::ProximityColour(15.0f), (engine::Color{0.5f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(HurdleTest, FinderOfThe400mHurdlesProbesThePlayersHurdles) {
    game::PlayerAnimationV2& anim = makeRacer("Player", RaceVocabulary::RACE_EVENT_400MH);
    auto& finder = *anim.gameObject().getComponent<game::HurdleFinder>();
    EXPECT_TRUE(finder.isActive);
    const int layer = engine::Layers::add(game::HurdleFinder::PROBE_LAYER_NAME);
    const auto panelAt = [&](float z) -> engine::GameObject& {
        engine::GameObject& panel =
            scene.createObject("PlayerHurdleObject", &laneHurdle(anim.attributes->lane));
        panel.setLayer(layer);
        panel.addComponent<game::ProbeTarget>().size = {4.0f, 4.0f, 0.02f};
        panel.setLocalPosition({0.0f, 0.0f, z});
        return panel;
    };
    // The panel is 0.02 thick, so its near face lies at 27.91 - 0.01 = 27.90, the distance the
    // finder should report. The second panel at 70 shows that the closer one wins.
    engine::GameObject& near = panelAt(27.91f);
    panelAt(70.0f);
    anim.speedHoriz = 10.0f;
    finder.update();
    EXPECT_NEAR(finder.closestHurdleProximity, 27.9f, 0.02f);
    EXPECT_EQ(finder.proximityText->text, "13 m");
    EXPECT_TRUE(finder.indicator->activeSelf());

    // With the near panel gone the finder falls back to the far one. At 70 the distance is still
    // measured, but the indicator is hidden.
    near.setActive(false);
    finder.update();
    EXPECT_NEAR(finder.closestHurdleProximity, 70.0f, 0.02f);
    EXPECT_FALSE(finder.indicator->activeSelf());
}

// Lane 4 belongs to the player and lane 5 to another racer, and the other six stay empty. A live
// race tints the player's hurdles with the top colour and fades the others to alpha 0.8, while a
// replay shows white at full opacity.
TEST(HurdleManagerTest, LanesShowThePlayersTintOthersSeeThroughLiveAndEmptyLanesNothing) {
    struct Case {
        game::RaceMode mode;
        engine::Color playerTint;
        float otherAlpha;
    };
    const engine::Color top{0.2f, 0.4f, 0.6f, 1.0f};
    for (const Case c : {Case{RaceVocabulary::RACE_MODE_LIVE, top, 0.8f},
                         Case{RaceVocabulary::RACE_MODE_REPLAY, engine::colors::kWhite, 1.0f}}) {
        SCOPED_TRACE(c.mode);
        engine::Scene scene;
        auto& manager = scene.createObject("Hurdles").addComponent<game::HurdleManager>();
        manager.hurdlesSetPrefab_110mH = [](engine::Scene& s) -> engine::GameObject& {
            return game::makeHurdlesSet(s, RaceVocabulary::RACE_EVENT_110MH,
                                        game::stadiumPlacement(RaceVocabulary::RACE_EVENT_110MH));
        };
        std::vector<engine::GameObject*> racers;
        for (int lane : {4, 5}) {
            engine::GameObject& racer = scene.createObject("racer");
            auto& att = racer.addComponent<game::PlayerAttributes>();
            att.lane = lane;
            att.topRGB = {top.r, top.g, top.b};
            racers.push_back(&racer);
        }
        manager.OnRaceInit(RaceVocabulary::RACE_EVENT_110MH, c.mode, racers, racers[0]);

        ASSERT_EQ(manager.GetAllHurdlesForLane(4).size(), 10u);
        for (engine::GameObject* hurdle : manager.GetAllHurdlesForLane(4)) {
            const auto* mesh = hurdle->getComponentInChildren<engine::MeshRenderer>();
            ASSERT_EQ(mesh->materials.size(), 1u);
            EXPECT_EQ(mesh->materials[0].colorTint, c.playerTint);
            // This child is the panel the hurdle finder probes for, so it may be active only in
            // the player's lane. Otherwise the distance reading could pick up another lane's
            // hurdle.
            EXPECT_TRUE(hurdle->findChild("PlayerHurdleObject")->activeSelf());
        }
        for (engine::GameObject* hurdle : manager.GetAllHurdlesForLane(5)) {
            const auto* mesh = hurdle->getComponentInChildren<engine::MeshRenderer>();
            EXPECT_FLOAT_EQ(mesh->materials[0].colorTint.a, c.otherAlpha);
            EXPECT_FALSE(hurdle->findChild("PlayerHurdleObject")->activeSelf());
        }
        for (int lane : {1, 2, 3, 6, 7, 8}) {
            for (engine::GameObject* hurdle : manager.GetAllHurdlesForLane(lane)) {
                EXPECT_FALSE(hurdle->activeSelf());
            }
        }

        // Starting a flat race with the same manager must let go of the previous hurdle set, so
        // none carries over from one event to the next.
        manager.OnRaceInit(RaceVocabulary::RACE_EVENT_100M, c.mode, racers, racers[0]);
        EXPECT_EQ(manager.currentHurdlesSet, nullptr);
    }
}

}  // namespace
