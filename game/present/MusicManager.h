#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/MusicControl.h"

namespace game {

class AudioController;

/// The music: a shuffled playlist of the tracks played in a loop on one source, and the one
/// volume setting that drives it and the effects, with its mute toggle.
class MusicManager : public engine::Component, public MusicControl {
  public:
    /// The mute button's two sprites.
    static constexpr const char* audio_on = "audio_on";
    static constexpr const char* audio_off = "audio_off";
    /// The mute button's captions for the two.
    static constexpr const char* SOUND_ON_CAPTION = "Mute";
    static constexpr const char* SOUND_OFF_CAPTION = "Sound on";

    /// The music clips (scene configuration); emptied into the playlist by init.
    std::vector<std::string> tracks;
    std::vector<std::string> playlist;
    int trackIndex = -1;
    bool soundOn = true;
    float volume = 0.0f;
    /// The music source.
    engine::AudioSource* audio = nullptr;
    /// The settings window's mute button (its caption shows the sound on or off) and volume
    /// slider; either may be null.
    engine::Text* audioButton = nullptr;
    engine::Slider* audioSlider = nullptr;
    /// The slider's read-out of the volume, in percent; may be null.
    engine::Text* audioSliderValue = nullptr;
    /// The state the mute button shows: audio_on or audio_off.
    const char* audioButtonSprite = audio_on;
    /// The effects, which the volume drives too.
    AudioController* audioController = nullptr;

    /// Shuffles the tracks into the playlist with the shared generator (on a first start,
    /// `intro`, the first track stays first), sets the volume and starts playing.
    void init(float vol, bool intro) override;
    /// Starts the music routine: once a second, the next track when the source is silent.
    void play();
    /// The next playlist entry from its start, wrapping after the last.
    void nextTrack();
    void toggleMusic() override;
    void mute() override;
    void unmute() override;
    /// The music at `v`, the effects at five times `v`.
    void setVolume(float v) override;
    void setVolumeFromSlider() override;
    float currentVolume() const override { return volume; }
    bool isSoundOn() const override { return soundOn; }

  private:
    engine::Routine musicRoutine();
    void showButton(const char* sprite);
};

}  // namespace game
