/*
 * Checks when a racer's sounds are triggered and how loud they are, on a template racer in a bare
 * scene without a race around it. The tests set the foot contacts, mode, energy and wind directly,
 * run frames so that the components notice the changes, and then read the play counts of the audio
 * sources.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/scene/RacerTemplate.h"
#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/RacerAudio.h"
#include "game/sim/RacerFootV2.h"

namespace {

using game::PlayerAnimationV2;

/// A template racer whose feet are set down and lifted by hand, frame by frame.
class RacerSoundCuesTest : public ::testing::Test {
  protected:
    void frame() { scene.runFrame(1.0 / 60.0); }
    /// One strike of the right foot, then one of the left.
    void stride() {
        // Each foot is up for one frame and down for the next, so one stride takes four frames and
        // gives two separate strikes.
        for (game::RacerFootV2* foot : {anim.rightFootScript, anim.leftFootScript}) {
            foot->groundContact = false;
            frame();
            foot->groundContact = true;
            frame();
        }
    }

    // The scene must stay declared first: members are initialised in this order, and the racer and
    // its components are made in it.
    engine::Scene scene;
    engine::GameObject& racer = game::makeRacerFromTemplate(scene, "racer", "Bot");
    PlayerAnimationV2& anim = *racer.getComponent<PlayerAnimationV2>();
    game::RacerAudio& audio = *racer.getComponent<game::RacerAudio>();
};

TEST_F(RacerSoundCuesTest, StrikesWhileRunningSoundAndEverySecondStrideBreathesHarderWhenTired) {
    // Without gravity the body is not pulled down while the feet are moved by hand.
    anim.rb->setUseGravity(false);
    anim.rightFootScript->groundContact = anim.leftFootScript->groundContact = true;
    anim.mode = PlayerAnimationV2::Set;
    stride();
    EXPECT_EQ(audio.as_footfall->playCount(), 0u) << "the blocks are silent";

    anim.mode = PlayerAnimationV2::Run;
    anim.energy = 100.0f;
    stride();
    EXPECT_EQ(audio.as_footfall->playCount(), 2u);
    EXPECT_EQ(audio.as_breathing->playCount(), 0u);
    // Breathing comes with every second stride: four strikes give one breath, and the eight
    // strikes by the end of the test give two.
    stride();
    EXPECT_EQ(audio.as_footfall->playCount(), 4u);
    EXPECT_EQ(audio.as_breathing->playCount(), 1u);
    const float fresh = audio.as_breathing->volume();
    anim.energy = 10.0f;
    stride();
    stride();
    EXPECT_EQ(audio.as_breathing->playCount(), 2u);
    EXPECT_GT(audio.as_breathing->volume(), fresh * 2.0f);
    EXPECT_TRUE(audio.as_footfall->spatial) << "heard from where the racer is";
}

TEST_F(RacerSoundCuesTest, TheWindRushesOnceWhenTheWindComesOn) {
    anim.mode = PlayerAnimationV2::Run;
    // A frame with the wind off comes first, so that switching it on is a change; the second frame
    // with it on must not play the rush again.
    anim.EnableWindParticles(false);
    frame();
    EXPECT_EQ(audio.as_wind->playCount(), 0u);
    anim.EnableWindParticles(true);
    frame();
    frame();
    EXPECT_EQ(audio.as_wind->playCount(), 1u);
}

TEST_F(RacerSoundCuesTest, PlaySoundPlaysItsSourceByNameAtTheEffectsVolume) {
    audio.volume = 0.5f;
    audio.playSound(game::RacerAudio::BLOCK_RATTLE, 0.8f);
    EXPECT_EQ(audio.as_blockRattle->playCount(), 1u);
    // The call's volume is scaled by the component's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(audio.as_blockRattle->volume(), 0.4f);
    // This name belongs to none of the sources listed below, so their counts must stay at zero.
    audio.playSound("Cheering");
    for (const engine::AudioSource* s : {audio.as_startingGun, audio.as_blockExit,
                                         audio.as_footfall, audio.as_wind, audio.as_breathing}) {
        EXPECT_EQ(s->playCount(), 0u);
    }
}

}  // namespace
