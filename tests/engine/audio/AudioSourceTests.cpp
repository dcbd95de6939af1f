/*
 * Checks the playback state an audio source keeps by itself; the tests play the mixer's part by
 * calling reportEnded and takeOneShots. A clip of known length runs out on the source's own clock
 * as frames pass, while one of length 0 goes on. One-shots wait in a bounded queue until they are
 * taken.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace {

TEST(AudioSourceTest, AClipWithAKnownLengthEndsOnItsOwnClockInRealTime) {
    struct Case {
        const char* what;
        float clipLength;
        float pitch;
        bool loop;
        int frames;  // of 1/60 s
        bool playing;
    };
    // Half a second is 30 frames, and the first two cases stay one frame off that edge so rounding
    // cannot decide them: 29 frames reach 0.483 s, 31 reach 0.517 s. At double pitch 16 frames
    // cover 0.533 s of the clip.
    const std::vector<Case> cases{
        {"before its end", 0.5f, 1.0f, false, 29, true},
        {"past its end", 0.5f, 1.0f, false, 31, false},
        {"double pitch ends twice as soon", 0.5f, 2.0f, false, 16, false},
        {"looping goes on", 0.5f, 1.0f, true, 100, true},
        {"unknown length plays until stopped", 0.0f, 1.0f, false, 600, true},
    };
    for (const Case& c : cases) {
        engine::Scene scene;
        scene.time().setTimeScale(0.25f);  // slow motion does not slow the sound
        auto& source = scene.createObject("Music").addComponent<engine::AudioSource>();
        source.clip = "track";
        source.clipLength = c.clipLength;
        source.pitch = c.pitch;
        source.loop = c.loop;
        source.play();
        scene.runFrames(c.frames);
        EXPECT_EQ(source.isPlaying(), c.playing) << c.what;
        // A length of 0 gives no bound to compare with. In the looping case 100 frames are 1.67 s,
        // so the time must have wrapped to stay below 0.5.
        if (c.clipLength > 0.0f) {
            EXPECT_LT(source.time(), c.clipLength) << c.what;
        }
    }
}

TEST(AudioSourceTest, PlayRestartsAndTheMixerCanEndAClip) {
    engine::Scene scene;
    auto& source = scene.createObject("Gun").addComponent<engine::AudioSource>();
    source.clip = "gunshot";
    source.play();
    scene.runFrames(3);
    source.play();  // again while playing: from the start, and the mixer sees a new count
    EXPECT_EQ(source.playCount(), 2u);
    EXPECT_EQ(source.time(), 0.0f);

    source.loop = true;
    source.reportEnded();  // a looping clip goes on
    EXPECT_TRUE(source.isPlaying());
    source.loop = false;
    source.reportEnded();
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourceTest, OneShotsWaitForTheMixerAndTheQueueIsBounded) {
    engine::Scene scene;
    auto& source = scene.createObject("Crowd").addComponent<engine::AudioSource>();
    source.playOneShot("cheer", 0.5f);
    source.playOneShot("quick_cheer");
    // Taking hands over the queue in the order of the calls and leaves it empty.
    const std::vector<engine::OneShot> taken = source.takeOneShots();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].clip, "cheer");
    EXPECT_EQ(taken[0].volumeScale, 0.5f);
    EXPECT_EQ(taken[1].clip, "quick_cheer");
    EXPECT_TRUE(source.takeOneShots().empty());

    engine::Log::setEcho(false);
    engine::Log::clear();
    // One call more than the queue holds: the extra one is dropped and logged, and the queue stays
    // full.
    for (std::size_t i = 0; i <= engine::AudioSource::kMaxQueuedOneShots; ++i) {
        source.playOneShot("cheer");
    }
    engine::Log::setEcho(true);
    EXPECT_EQ(source.takeOneShots().size(), engine::AudioSource::kMaxQueuedOneShots);
    EXPECT_EQ(engine::Log::count("one-shot \"cheer\" dropped"), 1);
}

TEST(AudioSourceTest, VolumesAreClampedToTheUnitRange) {
    engine::Scene scene;
    auto& object = scene.createObject("Camera");
    auto& source = object.addComponent<engine::AudioSource>();
    auto& listener = object.addComponent<engine::AudioListener>();
    struct Case {
        float set;
        float kept;
    };
    // NaN compares false with both bounds, so a range check alone could let it through; it has to
    // end up as 0.
    for (const Case c : {Case{0.2f, 0.2f}, Case{2.5f, 1.0f}, Case{-0.5f, 0.0f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        source.setVolume(c.set);
        listener.setMasterVolume(c.set);
        EXPECT_EQ(source.volume(), c.kept) << c.set;
        EXPECT_EQ(listener.masterVolume(), c.kept) << c.set;
    }
}

}  // namespace
