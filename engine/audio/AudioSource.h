#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

/// A sound fired once over whatever the source is playing.
struct OneShot {
    std::string clip;
    /// Multiplies the source's volume (and the listener's master volume) when mixed.
    float volumeScale = 1.0f;
};

/// A sound source as plain state: the game sets it, the app's mixer plays it.
///
/// The mixer reads the clip, volume, pitch, loop and playing flag every frame, restarts the
/// clip whenever `playCount` changes, and takes the queued one-shots. When `clipLength` is
/// known the source keeps its own playback clock (unscaled frame time × pitch), so a clip
/// that does not loop stops by itself in headless runs too; with it unknown (0) the clip plays
/// until stopped or until the mixer calls `reportEnded`.
class AudioSource : public Component {
  public:
    /// One-shots queued beyond this before the mixer takes them are dropped (and logged).
    static constexpr std::size_t kMaxQueuedOneShots = 32;

    /// Name of the clip in the app's sound catalogue.
    std::string clip;
    /// Playback speed and pitch factor; 1 is as recorded.
    float pitch = 1.0f;
    bool loop = false;
    /// The clip's length in seconds when known, else 0.
    float clipLength = 0.0f;
    /// Heard from where its object stands: the mixer pans it by its side of the listener and
    /// makes it quieter with distance. Otherwise it plays centred at its volume.
    bool spatial = false;

    float volume() const { return volume_; }
    /// Sets the volume, clamped to [0, 1].
    void setVolume(float volume);

    /// Plays `clip` from its start, also when it is already playing.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    /// Seconds into the clip on the source's own clock.
    float time() const { return time_; }
    /// How many times play() was called: the mixer restarts the clip when this changes.
    std::uint64_t playCount() const { return playCount_; }

    /// Queues `oneShotClip` to be mixed once at `volumeScale` × this source's volume.
    void playOneShot(std::string oneShotClip, float volumeScale = 1.0f);
    /// The queued one-shots, oldest first; the queue is empty afterwards. For the mixer.
    [[nodiscard]] std::vector<OneShot> takeOneShots();

    /// The mixer reached the end of a clip that does not loop.
    void reportEnded();

    void update() override;

  private:
    std::vector<OneShot> oneShots_;
    float volume_ = 1.0f;
    float time_ = 0.0f;
    std::uint64_t playCount_ = 0;
    bool playing_ = false;
};

}  // namespace engine
