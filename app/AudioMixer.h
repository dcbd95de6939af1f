#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "app/SoundMix.h"

namespace engine {
class Scene;
}

namespace app {

/// Plays the game's mix (SoundMix) through SDL2_mixer: the clips of assets/sounds decoded
/// from Ogg Vorbis at start-up, each frame's share of the mix handed to the device through
/// a queue that the device's callback drains. The mix is made on the main thread from the
/// frame's state, so it follows game time exactly; the device only takes what is queued.
/// Without an audio device the mix still runs, so the sources behave the same.
class AudioMixer {
  public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    /// Opens the device and decodes the clips of `soundFolder`; false (logged) when there is
    /// no sound.
    bool init(const std::string& soundFolder);
    /// Follows the scene's sources and queues `seconds` of the mix heard from `listener`.
    void update(engine::Scene& scene, const Listener& listener, double seconds);
    /// When the sound goes to a file: waits until the device has taken what is queued, so
    /// that the file holds every frame's sound however fast the frames run.
    void waitForFile();
    /// The closing line of a fixed run: what was mixed, clipped, and the music's and the
    /// effects' volumes and levels.
    std::string report() const;

  private:
    static void feed(void* self, std::uint8_t* stream, int bytes);

    SoundMix mix_;
    std::vector<std::int16_t> frame_;
    std::deque<std::int16_t> queue_;
    std::mutex queueMutex_;
    double owedFrames_ = 0.0;
    bool open_ = false;
    bool toFile_ = false;
};

}  // namespace app
