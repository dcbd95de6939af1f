/*
 * Checks what the viewer sees and hears of a racer: animation layer weights, pose corrections,
 * name tag, position marker, particles and block sounds. Most tests write the running model's
 * fields by hand, call one presentation step and compare the result with a formula or a short
 * table. Effects that take time are run at 60 frames per second, because the name tag's easing and
 * the routines' waits depend on the frame length. The shared fake race supplies the race mode, the
 * name censor and the first-person view, and collects the sounds played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RacerFixture.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/text/ProfanityCensor.h"
#include "game/core/SoundIds.h"
#include "game/sim/EnergyMeterController.h"
#include "game/sim/RacerFootV2.h"

namespace {

using game::PlayerAnimationV2;
using game::RaceVocabulary;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

/// The running model's state at one moment of a race, as the layers see it.
struct Moment {
    const char* name;
    int mode;
    float speedHoriz;
    float torsoAngle;
    // These are written straight into the racer, so a row need not be a state that a simulated
    // race would reach.
    float setPositionWeight, runWeight, leanWeight, cruiseWeight;
    float hurdleWeight, hurdleWeightTorso, hurdleWeightArms;
};

class RacerPresentationTest : public sim_test::RacerFixture {
  protected:
    /// Runs `seconds` of frames at 60 per second.
    void run(double seconds) {
        // Rounding instead of truncating keeps a product that lands just below a whole number from
        // losing a frame; 0.45 seconds is 27 frames.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0)); ++i) {
            scene.runFrame(1.0 / 60.0);
        }
    }
};

TEST_F(RacerPresentationTest, LayerWeightsFollowTheRunningModelAtEachMomentOfARace) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    const float pivot = anim.attributes->TRANSITION_PIVOT_SPEED;
    const Moment moments[] = {
        {"blocks", PlayerAnimationV2::Set, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 0, 0, 0},
        {"drive", PlayerAnimationV2::Run, 6.0f, 338.0f, 0.4f, 0.6f, 0.9f, 0.0f, 0, 0, 0},
        {"top speed", PlayerAnimationV2::Run, 24.0f, 322.0f, 0.0f, 1.0f, 0.6f, 0.7f, 0, 0, 0},
        {"tired", PlayerAnimationV2::Run, 16.0f, 305.0f, 0.0f, 1.0f, 0.2f, 0.4f, 0, 0, 0},
        {"hurdle", PlayerAnimationV2::Run, 19.0f, 318.0f, 0.0f, 1.0f, 0.5f, 0.3f, 1.0f, 0.9f, 0.8f},
        {"finished", PlayerAnimationV2::Run, 14.0f, 291.0f, 0.0f, 1.0f, 0.0f, 0.2f, 0, 0, 0},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        anim.mode = m.mode;
        // Both speeds get the same value, so the result does not depend on which of them the
        // update reads.
        anim.speedHoriz = anim.speedHoriz_lastFrame = m.speedHoriz;
        anim.torsoAngle = m.torsoAngle;
        anim.setPositionWeight = m.setPositionWeight;
        anim.runWeight = m.runWeight;
        anim.leanWeight = m.leanWeight;
        anim.cruiseWeight = m.cruiseWeight;
        anim.hurdleWeight = m.hurdleWeight;
        anim.hurdleWeightTorso = m.hurdleWeightTorso;
        anim.hurdleWeightArms = m.hurdleWeightArms;
        anim.updateLayerWeights();

        // The drive share shrinks as speed rises and is capped at 0.8. It has no lower limit here:
        // above pivot × 0.1425 it turns negative, and `1 - drive` then exceeds 1, which is why the
        // layer comparison below clamps its expected values.
        const float drive =
            std::min(m.leanWeight * (1.0f - m.speedHoriz / (pivot * 0.1425f)), 0.8f);
        EXPECT_FLOAT_EQ(anim.driveWeight, drive);
        const float run = m.runWeight;
        // Read back from the racer after the update, not from the row, so the first layer is
        // compared with the value the update left behind.
        const float cruise = anim.cruiseWeight;
        // Entry 0 belongs to layer 1, and the list has 17 entries; it must grow with the racer's
        // layer count, or the loop reads past its end. In the hurdle row the torso layer gets 0.9
        // × 0.48 = 0.432, and the arms' 0.8 × 1.5 = 1.2 is cut to 1.
        const float expected[] = {run * std::min(cruise, 0.5f),
                                  m.setPositionWeight,
                                  run * (1 - m.leanWeight),
                                  run * m.leanWeight,
                                  m.hurdleWeightTorso * 0.48f,
                                  run * (1 - drive),
                                  run * (1 - drive),
                                  run * drive,
                                  run * drive,
                                  m.hurdleWeight,
                                  m.hurdleWeight,
                                  run * (1 - drive),
                                  run * (1 - drive),
                                  run * drive,
                                  run * drive,
                                  std::min(m.hurdleWeightArms * 1.5f, 1.0f),
                                  std::min(m.hurdleWeightArms * 1.5f, 1.0f)};
        // Counting starts at 1; the base layer 0 is not compared.
        for (int layer = 1; layer <= PlayerAnimationV2::RACER_LAYER_COUNT; ++layer) {
            EXPECT_NEAR(anim.animator->getLayerWeight(layer),
                        std::clamp(expected[layer - 1], 0.0f, 1.0f), 1e-6f)
                << "layer " << layer;
        }
        EXPECT_FLOAT_EQ(anim.animator->getFloat("horizSpeed"), m.speedHoriz / 28.0f);
        const bool running = m.mode == PlayerAnimationV2::Run;
        // The hunch fades in as the torso angle drops from 320 to 300: the hurdle row's 318 gives
        // 0.1.
        EXPECT_FLOAT_EQ(anim.hunchWeight,
                        running ? 1.0f - clamp01((m.torsoAngle - 300.0f) / 20.0f) : 0.0f);
        // Leaning back starts later, from 303 down to 290, so the finished row's 291 gives 1 -
        // 1/13, about 0.92.
        EXPECT_FLOAT_EQ(anim.leanbackWeight,
                        running ? 1.0f - clamp01((m.torsoAngle - 290.0f) / 13.0f) : 0.0f);
    }
}

TEST_F(RacerPresentationTest, HunchAndLeanBackWeightsFollowTheTorsoAngleOnlyWhileRunning) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    struct Case {
        int mode;
        float torso, hunch, leanback;
    };
    // At 296.5 the hunch is already full, while the lean back is halfway: 6.5 of its 13 degrees.
    // The last row repeats the angle 290 in the blocks, where both must stay 0.
    for (const Case& c : {Case{PlayerAnimationV2::Run, 320.0f, 0.0f, 0.0f},
                          Case{PlayerAnimationV2::Run, 296.5f, 1.0f, 0.5f},
                          Case{PlayerAnimationV2::Run, 290.0f, 1.0f, 1.0f},
                          Case{PlayerAnimationV2::Run, 310.0f, 0.5f, 0.0f},
                          Case{PlayerAnimationV2::Set, 290.0f, 0.0f, 0.0f}}) {
        anim.mode = c.mode;
        anim.torsoAngle = c.torso;
        anim.updateLayerWeights();
        EXPECT_NEAR(anim.hunchWeight, c.hunch, 1e-6f) << c.torso;
        EXPECT_NEAR(anim.leanbackWeight, c.leanback, 1e-6f) << c.torso;
    }
}

TEST_F(RacerPresentationTest, TopSpeedBendsTheUpperLegsBackOnlyFastLeaningAndOffTheHurdles) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    anim.mode = PlayerAnimationV2::Run;
    struct Case {
        float speed, torso, hurdle, bend;
    };
    // With the torso at 320 and no hurdle, the bend goes from 0 at speed 20 to 6.5 at 22 and 13 at
    // 24. The last two rows keep the full speed and lose the bend to a lower torso angle or to a
    // hurdle weight of 0.3.
    for (const Case& c : {Case{24.0f, 320.0f, 0.0f, 13.0f}, Case{22.0f, 320.0f, 0.0f, 6.5f},
                          Case{20.0f, 320.0f, 0.0f, 0.0f}, Case{24.0f, 315.0f, 0.0f, 0.0f},
                          Case{24.0f, 320.0f, 0.3f, 0.0f}}) {
        anim.speedHoriz = c.speed;
        anim.torsoAngle = c.torso;
        anim.hurdleWeight = c.hurdle;
        // The lean-back pose is cleared as well, so that the bend is the correction being
        // measured.
        anim.leanbackWeight = anim.leanbackJointChangeMagnitude = 0.0f;
        // One thigh hangs straight down (yaw 90: the full bend), the other is swung forward
        // by 45 degrees (yaw 135: half of it).
        anim.rightUpperLeg->setLocalRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
        anim.leftUpperLeg->setLocalRotation(engine::angleAxis(-45.0f, engine::kRight));
        anim.correctPose(1.0f / 60.0f);
        // Angle of the bone's downward direction in the forward plane: 0 when it hangs straight
        // down, positive when it swings towards positive z.
        const auto swing = [](const engine::GameObject& bone) {
            const engine::Vec3 down = bone.localRotation() * -engine::kUp;
            return glm::degrees(std::atan2(down.z, -down.y));
        };
        EXPECT_NEAR(swing(*anim.rightUpperLeg), -c.bend, 1e-3f) << c.speed << " " << c.torso;
        // The forward leg takes half the bend: at speed 24 it ends at 45 - 6.5 = 38.5 degrees,
        // while the hanging leg ends at -13.
        EXPECT_NEAR(swing(*anim.leftUpperLeg), 45.0f - c.bend / 2.0f, 1e-3f);
    }
}

TEST_F(RacerPresentationTest, TheLeanBackPoseGrowsWithFrameTimeAndStraightensTheUpperBody) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    anim.mode = PlayerAnimationV2::Run;
    anim.leanbackWeight = 1.0f;
    // Kept from before the correction, because `correctPose` turns the bones in place.
    const engine::Quat hipsBefore = anim.hips->rotation();
    anim.correctPose(0.25f);
    // The magnitude grows by the frame time, so a quarter of a second from zero gives 0.25 and a
    // hip turn of 0.25 × 45 × 0.7 = 7.875 degrees.
    EXPECT_FLOAT_EQ(anim.leanbackJointChangeMagnitude, 0.25f);
    EXPECT_FLOAT_EQ(anim.inputMagnitude, 1.0f);
    // The hips turn forward about the heading's right axis by m × 45 × 0.7 degrees.
    const engine::Vec3 upBefore = hipsBefore * engine::kUp;
    const engine::Vec3 upAfter = anim.hips->rotation() * engine::kUp;
    // Rounding can push the dot product slightly beyond 1, where acos returns NaN; the clamp
    // prevents that.
    const float turned =
        glm::degrees(std::acos(std::clamp(glm::dot(upBefore, upAfter), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 0.25f * 45.0f * 0.7f, 1e-2f);
    // The angle above carries no sign, so this comparison is what shows that the turn was forward.
    EXPECT_GT(upAfter.z, upBefore.z);
    // The foot colliders keep the feet as animated: the pose does not reach them.
    EXPECT_EQ(anim.rightFootScript->bc->gameObject().position(), anim.rightFootBone->position());
}

TEST_F(RacerPresentationTest, HipsLeanIntoTheBendsInReplaysOnly) {
    for (const auto mode : {RaceVocabulary::RACE_MODE_LIVE, RaceVocabulary::RACE_MODE_REPLAY}) {
        race.mode = mode;
        PlayerAnimationV2& anim = makeRacer("Ghost");
        anim.mode = PlayerAnimationV2::Run;
        anim.onCurve = true;
        anim.speedHoriz = 30.0f;
        // The lean closes in on its target frame by frame, so it takes many calls to come near it.
        for (int frame = 0; frame < 300; ++frame) {
            anim.correctPose(1.0f / 60.0f);
        }
        if (mode == RaceVocabulary::RACE_MODE_LIVE) {
            EXPECT_EQ(anim.sideLeanDegrees, 0.0f);
        } else {
            // Each call covers 1.5 percent of the distance left to 14 degrees, so after 300 calls
            // the lean is about 13.85 and still short of the target.
            EXPECT_NEAR(anim.sideLeanDegrees, 14.0f * (1.0f - std::pow(0.985f, 300.0f)), 1e-2f);
            EXPECT_LT(anim.sideLeanDegrees, 14.0f);
        }
    }
}

TEST_F(RacerPresentationTest, NameTagsShowTheFlagAndTheCensoredNameOnAFittedBackground) {
    const engine::ProfanityCensor censor("shit*\n");
    race.censor = &censor;
    struct Case {
        const char* name;
        const char* shown;
        float widthLetters;
    };
    // The background is as wide as the name has letters, 9 and 13 here, but the three letters of
    // "Bob" count as 6.5. Masking keeps the length: six stars replace six letters, whatever their
    // case.
    for (const Case& c : {Case{"Bob", "Bob", 6.5f}, Case{"Ana Sofia", "Ana Sofia", 9.0f},
                          Case{"Shitty Runner", "****** Runner", 13.0f}}) {
        PlayerAnimationV2& anim = makeRacer("Bot");
        anim.attributes->racerName = c.name;
        anim.attributes->flagNumber = 42;
        // `makeRacer` has already run `init` with the racer's earlier name, so it is run again to
        // rebuild the tag from the new name and flag.
        anim.init(RaceVocabulary::RACE_EVENT_100M);
        EXPECT_EQ(anim.nametagText->text, std::string("<sprite=42> ") + c.shown);
        EXPECT_FLOAT_EQ(anim.nametagBg->localScale().x, c.widthLetters * 0.3328343f / 15.0f);
    }
}

TEST_F(RacerPresentationTest, TheNameTagDropsIntoPlaceAndStandsHighInAFirstPersonReplay) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    const engine::Vec3 place = anim.nametagTargetPosition->position();
    // The tag starts 300 above its place and drops from there.
    EXPECT_NEAR(anim.nametag->position().y, place.y + 300.0f, 1e-3f);
    run(1.0 / 60.0);
    // Each frame it covers clamp01(20 × frame time) of the way: a third at 60 frames/s.
    EXPECT_NEAR(anim.nametag->position().y, place.y + 300.0f * (2.0f / 3.0f), 1e-2f);
    // 60 more frames, each leaving two thirds of the distance, bring the remainder far below the
    // tolerance.
    run(1.0);
    EXPECT_NEAR(glm::distance(anim.nametag->position(), place), 0.0f, 1e-3f);

    race.firstPersonOf = &anim.gameObject();
    run(1.0 / 60.0);
    // The full 5 is reached in a single frame, so this move is not eased; a third of the way would
    // be about 1.67.
    EXPECT_NEAR(anim.nametag->position().y, place.y + 5.0f, 1e-3f);
}

TEST_F(RacerPresentationTest, ThePositionIndicatorMarksThePlayerApart) {
    PlayerAnimationV2& player = makeRacer("Player");
    PlayerAnimationV2& bot = makeRacer("Bot");
    // Stops the test before the index below could read from an empty list.
    ASSERT_EQ(player.hudIndicatorRenderer->materials.size(), 1u);
    EXPECT_EQ(player.hudIndicatorRenderer->materials[0].name, "hudIndicatorMat_player");
    EXPECT_EQ(bot.hudIndicatorRenderer->materials[0].name, "hudIndicatorMat_nonPlayer");
}

TEST_F(RacerPresentationTest, SweatStartsBelowFortyAndGrowsAsTheEnergyFalls) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    game::EnergyMeterController& meter = *anim.emc;
    meter.init();
    meter.adjustForEnergyLevel(41.0f);
    EXPECT_FALSE(meter.sweatFlag);
    EXPECT_FALSE(anim.sweatParticles->isPlaying());
    meter.adjustForEnergyLevel(39.0f);
    EXPECT_TRUE(meter.sweatFlag);
    EXPECT_TRUE(anim.sweatParticles->isPlaying());
    // The call that starts the sweat leaves the size at 1, not at the 0.61 that energy 39 would
    // give; the size follows 1 - energy / 100 in the calls after it.
    EXPECT_EQ(anim.sweatParticles->gameObject().localScale(), engine::Vec3(1.0f));
    meter.adjustForEnergyLevel(20.0f);
    EXPECT_FLOAT_EQ(anim.sweatParticles->gameObject().localScale().x, 0.8f);
    // The running model's strikes reach the meter.
    anim.energy = 10.5f;
    // This step costs 0.1, taking 10.5 to 10.4, and the racer passes the new value on to its
    // meter, which resizes the sweat to 0.896.
    anim.updateEnergy(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(meter.energy, 10.4f);
    EXPECT_FLOAT_EQ(anim.sweatParticles->gameObject().localScale().y, 1.0f - 0.104f);
}

TEST_F(RacerPresentationTest, DustFollowsTheSpeedAndWindComesOnAfterTheLaunch) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    // Switched off first, so that wind seen later must come from the launch.
    anim.EnableWindParticles(false);
    anim.mode = PlayerAnimationV2::Run;
    anim.rb->setVelocity({0.0f, 0.0f, 6.0f});
    // The dust is decided anew in each physics step from the body's speed: 6 starts it and 4 stops
    // it.
    anim.HandlePhysics();
    EXPECT_TRUE(anim.showDust);
    EXPECT_TRUE(anim.dustParticles->isPlaying());
    anim.rb->setVelocity({0.0f, 0.0f, 4.0f});
    anim.HandlePhysics();
    EXPECT_FALSE(anim.dustParticles->isPlaying());

    EXPECT_FALSE(anim.windParticlesActive());
    anim.startRoutine("launch", anim.launch(true));
    // Six frames are fewer than the launch's 25 waits, so the wind must still be off; the 27
    // frames further down take the total to 33.
    run(0.1);
    EXPECT_FALSE(anim.windParticlesActive());
    // Fifteen pulses and ten settling waits of 1/90 s, one a frame at 60 frames/s.
    run(0.45);
    EXPECT_TRUE(anim.windParticlesActive());
}

TEST_F(RacerPresentationTest, ALeavingRacerVanishesInAPuffAndItsParticlesGo) {
    PlayerAnimationV2& anim = makeRacer("Bot");
    engine::MeshRenderer& body = anim.gameObject().addComponent<engine::MeshRenderer>();
    // The routine hides the body through this pointer, so a renderer the test can inspect is put
    // there.
    anim.attributes->smr_dummy = &body;
    anim.startRoutine("pop", anim.pop(0.5f));
    // 24 frames, 0.4 s, end before the 0.5 s delay does, so nothing may have changed yet; the next
    // 12 go past it.
    run(0.4);
    EXPECT_FALSE(anim.popParticles->isPlaying());
    EXPECT_TRUE(body.enabled());
    run(0.2);
    EXPECT_TRUE(anim.popParticles->isPlaying());
    EXPECT_FALSE(anim.dustParticles->gameObject().activeSelf());
    EXPECT_FALSE(anim.sweatParticles->gameObject().activeSelf());
    // The body's renderer component is disabled, whereas the particles and the name text have
    // their whole objects switched off.
    EXPECT_FALSE(body.enabled());
    EXPECT_FALSE(anim.nametagText->gameObject().activeSelf());
}

TEST_F(RacerPresentationTest, TheBlockSoundsAreThePlayersAndTheExitOnlyInALiveRace) {
    struct Case {
        const char* tag;
        game::RaceMode mode;
        std::vector<int> sounds;
    };
    // The rattle belongs to rising into the set position and the exit to the launch. A replay
    // keeps the first and drops the second; bots and ghosts make neither sound.
    const Case cases[] = {
        {"Player",
         RaceVocabulary::RACE_MODE_LIVE,
         {game::SoundIds::BLOCK_RATTLE, game::SoundIds::BLOCK_EXIT}},
        {"Player", RaceVocabulary::RACE_MODE_REPLAY, {game::SoundIds::BLOCK_RATTLE}},
        {"Bot", RaceVocabulary::RACE_MODE_LIVE, {}},
        {"Ghost", RaceVocabulary::RACE_MODE_LIVE, {}},
    };
    for (const Case& c : cases) {
        race.mode = c.mode;
        // The fake race is shared by the rows, so sounds from the row before have to be dropped.
        race.sounds.clear();
        PlayerAnimationV2& anim = makeRacer(c.tag);
        anim.GetInSetPosition();
        // The set delay is left as the racer has it, so enough frames are run for the rise to
        // happen before the launch starts.
        run(0.4);
        EXPECT_TRUE(anim.upInSet);
        anim.startRoutine("launch", anim.launch(true));
        run(0.1);
        // Comparing whole lists checks the order and the number of sounds as well: the rattle
        // once, then the exit once.
        EXPECT_EQ(race.sounds, c.sounds) << c.tag << " " << c.mode;
    }
}

}  // namespace
