/*
 * Starts the whole game with its sound installed and follows one volume setting to the music, the
 * effect sources, the crowd and the racers. The music manager holds the setting, the effects take
 * five times its value, and the store carries it to the next start once saved. Sound is installed
 * before the session starts, and delayed sounds and track changes come about as frames are run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "flow/FlowFixture.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/screens/Widgets.h"
#include "game/present/AudioController.h"
#include "game/present/MusicManager.h"
#include "game/present/SessionAudio.h"
#include "game/race/RaceManager.h"
#include "game/sim/RacerAudio.h"

namespace {

using game::AudioController;
using game::MusicManager;

/// A game start with its sound installed, as the app has it.
class SoundTest : public flow_test::FlowFixture {
  protected:
    /// Starts the game over the store: a first start on a new store, a later one after it.
    void startGame() {
        install();
        session->startGame();
    }
    // The struct returned is a local, but its members are references, so the pointers taken here
    // stay good after the call. Each start sets them anew.
    void install() {
        const game::SessionAudio audio = game::installAudio(*session);
        effects = &audio.effects;
        music = &audio.music;
    }
    // Reopening the store makes the new start read what the earlier one left; the tests then fetch
    // windows and sources afresh.
    void restart() {
        openStore();
        startGame();
    }
    void runSeconds(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so 0.4 s is 24 frames even if the product falls
        // just short.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            session->runFrame(1.0 / 60.0);
        }
    }
    std::vector<float> effectVolumes() const {
        std::vector<float> volumes;
        for (const engine::AudioSource* s : effects->audioSources) {
            volumes.push_back(s->volume());
        }
        return volumes;
    }

    AudioController* effects = nullptr;
    MusicManager* music = nullptr;
};

// Only the sources are limited: at 0.6 soundVolume reads 3.0 while each source stays at 1.0, and
// the crowd's level is taken from that limited value.
TEST_F(SoundTest, OneVolumeGivesTheEffectsFiveTimesTheMusicUpToFull) {
    startGame();
    struct Case {
        float volume, effects;
    };
    for (const Case& c : {Case{0.04f, 0.2f}, Case{0.1f, 0.5f}, Case{0.2f, 1.0f}, Case{0.6f, 1.0f},
                          Case{0.0f, 0.0f}}) {
        music->setVolume(c.volume);
        EXPECT_FLOAT_EQ(music->audio->volume(), c.volume);
        EXPECT_FLOAT_EQ(effects->soundVolume, c.volume * 5.0f);
        for (float v : effectVolumes()) {
            EXPECT_FLOAT_EQ(v, c.effects) << c.volume;
        }
        EXPECT_FLOAT_EQ(effects->crowdSource->volume(), c.effects * AudioController::CROWD_LEVEL);
    }
}

TEST_F(SoundTest, TheFirstStartPlaysTheFirstTrackAtTheFirstStartsVolume) {
    startGame();
    ASSERT_TRUE(gc->firstStart);
    ASSERT_EQ(music->playlist.size(), 4u);
    EXPECT_EQ(music->playlist.front(), "music_1");
    EXPECT_TRUE(music->tracks.empty());
    EXPECT_EQ(music->audio->clip, "music_1");
    EXPECT_TRUE(music->audio->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.04f);
    EXPECT_FLOAT_EQ(effects->audioSources[0]->volume(), 0.2f);
}

TEST_F(SoundTest, LaterStartsShuffleEveryTrackIntoThePlaylist) {
    startGame();
    std::set<std::string> firsts;
    // An even shuffle would put the same track first six times with a chance of about 1 in 1000,
    // so two different openers can be expected. Sorting a copy shows no track lost or doubled.
    for (int start = 0; start < 6; ++start) {
        restart();
        ASSERT_TRUE(gc->hasInitialSetup);
        std::vector<std::string> sorted = music->playlist;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"music_1", "music_2", "music_3", "music_4"}));
        firsts.insert(music->playlist.front());
    }
    EXPECT_GT(firsts.size(), 1u);
}

TEST_F(SoundTest, AfterTheLastTrackTheFirstPlaysAgainWithinASecond) {
    startGame();
    // The fourth pass expects playlist[4 % 4], the first track again.
    for (std::size_t track = 1; track <= 4; ++track) {
        // The mixer reaches the end of the clip.
        music->audio->reportEnded();
        // The routine looks once a second (one frame's rounding aside).
        runSeconds(1.0 + 1.0 / 60.0);
        EXPECT_EQ(music->audio->clip, music->playlist[track % 4]) << track;
        EXPECT_TRUE(music->audio->isPlaying());
    }
    EXPECT_EQ(music->trackIndex, 0);
}

TEST_F(SoundTest, TheSettingsWindowsSliderAndMuteButtonDriveTheVolume) {
    startGame();
    const game::SettingsWindowWidgets& window = session->screens().settingsWindow;
    // The manager must hold this very slider, or moving it below would prove nothing.
    ASSERT_EQ(music->audioSlider, window.volume.slider);
    EXPECT_FLOAT_EQ(window.volume.slider->value(), 0.04f) << "the slider shows the stored volume";
    window.volume.slider->setValue(0.6f);
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
    EXPECT_FLOAT_EQ(music->audio->volume(), 0.6f);
    EXPECT_EQ(window.volume.value->text, "60%");

    // A reference, so the check after the click reads the new caption and not an old copy.
    const engine::Text& caption = game::widgets::captionOf(*window.mute);
    EXPECT_EQ(caption.text, MusicManager::SOUND_ON_CAPTION);
    window.mute->onClick.invoke();
    EXPECT_FALSE(music->soundOn);
    EXPECT_STREQ(music->audioButtonSprite, MusicManager::audio_off);
    EXPECT_EQ(caption.text, MusicManager::SOUND_OFF_CAPTION);
    EXPECT_FLOAT_EQ(music->audio->volume(), 0.0f);
    EXPECT_EQ(effectVolumes(), std::vector<float>(effectVolumes().size(), 0.0f));
    EXPECT_FLOAT_EQ(effects->crowdSource->volume(), 0.0f);

    // Unmuting restores 0.04 whatever the slider shows.
    window.mute->onClick.invoke();
    EXPECT_TRUE(music->soundOn);
    EXPECT_STREQ(music->audioButtonSprite, MusicManager::audio_on);
    EXPECT_FLOAT_EQ(music->audio->volume(), 0.04f);
    EXPECT_FLOAT_EQ(effects->audioSources[game::SoundIds::GUNSHOT]->volume(), 0.2f);
    EXPECT_FLOAT_EQ(window.volume.slider->value(), 0.6f);
}

// The unsaved 0.5 follows a saved 0.3, so the last start shows that closing goes back to the saved
// value and not to the first start's 0.04.
TEST_F(SoundTest, ASavedVolumeIsTheNextStartsAndAnUnsavedOneIsNot) {
    startGame();
    const auto& settings = session->screens().settingsWindow;
    settings.volume.slider->setValue(0.3f);
    settings.save->onClick.invoke();
    restart();
    EXPECT_FLOAT_EQ(readKey(*store, game::keys::audioVolume), 0.3f);
    EXPECT_FLOAT_EQ(music->audio->volume(), 0.3f);
    EXPECT_FLOAT_EQ(session->screens().settingsWindow.volume.slider->value(), 0.3f);

    session->screens().settingsWindow.volume.slider->setValue(0.5f);
    session->screens().settingsWindow.close->onClick.invoke();
    restart();
    EXPECT_FLOAT_EQ(music->audio->volume(), 0.3f);
}

TEST_F(SoundTest, TheTablePlaysBySoundIdAfterItsDelayAndEasesOneSource) {
    startGame();
    music->setVolume(0.1f);
    engine::AudioSource& gun = *effects->audioSources[game::SoundIds::GUNSHOT];
    const auto before = gun.playCount();
    // The delay of 0.5 s is bracketed: after 24 frames (0.4 s) the shot has not played, after 36
    // (0.6 s) it has, once.
    effects->playSound(game::SoundIds::GUNSHOT, 0.5f);
    runSeconds(0.4);
    EXPECT_EQ(gun.playCount(), before);
    runSeconds(0.2);
    EXPECT_EQ(gun.playCount(), before + 1);
    effects->PlaySound(99);

    engine::AudioSource& cheer = *effects->audioSources[game::SoundIds::CHEERING];
    effects->easeSoundVolume(game::SoundIds::CHEERING, 0.0f);
    // Below 0.5 before any frame has run: the first step of the fade is taken in the call itself.
    // The gunshot's unchanged 0.5 then shows that the fade leaves it alone.
    EXPECT_LT(cheer.volume(), 0.5f);
    runSeconds(0.1);
    EXPECT_FLOAT_EQ(cheer.volume(), 0.0f);
    EXPECT_FLOAT_EQ(gun.volume(), 0.5f);
}

TEST_F(SoundTest, ARacesSoundsPlayThroughTheTableAndItsRacersTakeTheEffectsVolume) {
    startGame();
    music->setVolume(0.1f);
    auto& rm = session->raceManager();
    rm.playSound(game::SoundIds::VOICE_SET);
    EXPECT_EQ(effects->audioSources[game::SoundIds::VOICE_SET]->playCount(), 1u);
    engine::GameObject& racer = game::makeRacerFromTemplate(*scene, "r", "Bot");
    // The racer is listed by hand, with no race started. The list is emptied at the end so that
    // the manager keeps no pointer to it.
    rm.racers.push_back(&racer);
    runSeconds(1.0 / 60.0);
    EXPECT_FLOAT_EQ(racer.getComponent<game::RacerAudio>()->volume, 0.5f);
    rm.racers.clear();
}

}  // namespace
