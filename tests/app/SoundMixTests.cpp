/*
 * Drives the mixer through a real scene and measures the samples it returns. Square-wave clips are
 * registered with the mixer, audio sources on scene objects play them, and each call to frame()
 * first lets the mixer follow the scene and then renders 1/60 s into a shared buffer. A change to
 * a source is therefore heard only from the next frame() on. The tests judge loudness, panning and
 * silence from that buffer and from the mixer's statistics.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/SoundMix.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace {

using app::SoundMix;

/// A full-scale square wave of `seconds`: the loudest a clip can be.
app::SoundClip square(double seconds, int period = 50) {
    app::SoundClip clip;
    const auto frames = static_cast<std::size_t>(seconds * SoundMix::kSampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        // The period counts the frames of one half-wave: with 50, frames 0 to 49 are +1, frames 50
        // to 99 are -1, and a full cycle takes 100.
        const float v = (i / static_cast<std::size_t>(period)) % 2 == 0 ? 1.0f : -1.0f;
        clip.samples.push_back(v);
        clip.samples.push_back(v);
    }
    return clip;
}

// Sums the squares of one channel of interleaved stereo, starting at the channel's index and
// stepping by two: {3, 4, -3, 4} gives 18 for channel 0 and 32 for channel 1.
double energy(const std::vector<std::int16_t>& samples, int channel) {
    double sum = 0.0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < samples.size(); i += 2) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return sum;
}

class SoundMixTest : public ::testing::Test {
  protected:
    SoundMixTest() {
        mix.addClip("loud", square(2.0));
        mix.addClip("music_1", square(2.0));
    }
    engine::AudioSource& source(const char* clip, float volume) {
        auto& s = scene.createObject(clip).addComponent<engine::AudioSource>();
        s.clip = clip;
        s.setVolume(volume);
        return s;
    }
    /// Follows the scene and mixes one frame of 1/60 s.
    const std::vector<std::int16_t>& frame() {
        mix.follow(scene, listener);
        mix.render(SoundMix::kSampleRate / 60, out);
        return out;
    }

    engine::Scene scene;
    SoundMix mix;
    app::Listener listener;
    std::vector<std::int16_t> out;
};

TEST_F(SoundMixTest, ManyFullScaleSoundsAtOnceNeverClip) {
    engine::AudioSource& music = source("music_1", 1.0f);
    music.loop = true;
    music.play();
    engine::AudioSource& shots = source("loud", 1.0f);
    for (int i = 0; i < 24; ++i) {
        shots.playOneShot("loud");
    }
    int loudest = 0;
    // Sixty frames are one second, so the two-second clips do not run out while the peak is
    // searched.
    for (int f = 0; f < 60; ++f) {
        for (std::int16_t s : frame()) {
            loudest = std::max(loudest, std::abs(int{s}));
        }
    }
    EXPECT_GT(mix.stats().overFullScaleBeforeLimiter, 0u);
    EXPECT_EQ(mix.stats().clippedSamples, 0u);
    EXPECT_LE(loudest, static_cast<int>(SoundMix::kCeiling * 32767.0f) + 1);
    EXPECT_LT(mix.stats().minimumLimiterGain, 0.2f);
    // Quiet again, the limiter lets go and the music plays at its level.
    shots.stop();
    for (int f = 0; f < 180; ++f) {
        frame();
    }
    // A square wave's RMS equals its amplitude, so music at volume 1 must read as the headroom
    // factor itself.
    const double rms = std::sqrt(energy(frame(), 0) / (out.size() / 2)) / 32767.0;
    EXPECT_NEAR(rms, SoundMix::kHeadroom, 0.01);
}

TEST_F(SoundMixTest, TheMusicPlaysUnderTheEffectsAtTheirVolumes) {
    engine::AudioSource& music = source("music_1", 0.04f);
    music.loop = true;
    music.play();
    engine::AudioSource& effect = source("loud", 0.2f);
    effect.loop = true;
    effect.play();
    for (int f = 0; f < 30; ++f) {
        frame();
    }
    const app::MixStats& s = mix.stats();
    EXPECT_FLOAT_EQ(s.effectsVolume / s.musicVolume, 5.0f);
    // Energy grows with the square of the volume: 0.2 against 0.04 gives a ratio of 25, whose root
    // is 5.
    EXPECT_NEAR(std::sqrt(s.effectsEnergy / s.musicEnergy), 5.0, 0.05);
    EXPECT_EQ(s.clippedSamples, 0u);
}

TEST_F(SoundMixTest, SpatialSourcesArePannedToTheirSideAndFadeWithDistance) {
    engine::AudioSource& near = source("loud", 0.5f);
    near.spatial = true;
    near.loop = true;
    near.gameObject().setLocalPosition({4.0f, 0.0f, 0.0f});
    near.play();
    frame();
    frame();
    EXPECT_GT(energy(out, 1), 0.0);
    EXPECT_EQ(energy(out, 0), 0.0);
    const double close = energy(out, 1);
    near.gameObject().setLocalPosition({60.0f, 0.0f, 0.0f});
    frame();
    frame();
    // A quarter of the energy means less than half the amplitude.
    EXPECT_LT(energy(out, 1), close / 4.0);
}

TEST_F(SoundMixTest, ASourceFollowsItsPlayStopAndTheEndOfItsClip) {
    mix.addClip("short", square(0.05));
    engine::AudioSource& s = source("short", 1.0f);
    s.play();
    frame();
    EXPECT_GT(energy(out, 0), 0.0);
    // The clip lasts 0.05 s, three frames; these five and the one before make six, well past its
    // end.
    for (int f = 0; f < 5; ++f) {
        frame();
    }
    // The clip ended in the mix: the source hears of it and stops.
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(energy(out, 0), 0.0);
    s.play();
    frame();
    EXPECT_GT(energy(out, 0), 0.0);
    s.gameObject().setActive(false);
    frame();
    frame();
    EXPECT_EQ(energy(out, 0), 0.0);
}

}  // namespace
