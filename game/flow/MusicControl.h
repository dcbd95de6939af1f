#pragma once

namespace game {

/// The music and the one volume setting as the main controller and the settings window use
/// them (the music manager implements it).
class MusicControl {
  public:
    /// The volume a mute is undone to, whatever the slider shows.
    static constexpr float UNMUTED_VOLUME = 0.04f;

    virtual ~MusicControl() = default;
    /// Once at start-up: `vol` is the stored "Audio Volume"; `intro` says this is the first
    /// start, whose playlist begins with the first track.
    virtual void init(float vol, bool intro) = 0;
    /// The one volume: the music at `v`, the effects at five times `v` (at most 1).
    virtual void setVolume(float v) = 0;
    /// The volume the settings window's slider shows.
    virtual void setVolumeFromSlider() = 0;
    /// Mutes when the sound is on, unmutes when it is off.
    virtual void toggleMusic() = 0;
    /// Silences music and effects alike.
    virtual void mute() = 0;
    /// Sound on again at UNMUTED_VOLUME.
    virtual void unmute() = 0;
    virtual float currentVolume() const = 0;
    virtual bool isSoundOn() const = 0;
};

}  // namespace game
