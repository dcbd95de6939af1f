#pragma once

#include <map>
#include <string>
#include <vector>

#include <SDL_mixer.h>

namespace engine {
class Scene;
}

namespace app {

/// Plays the scene's audio sources through SDL2_mixer: each source's looping clip on a
/// channel of its own, restarted when its play count changes, and its queued one-shots on
/// free channels. Without an audio device the queues are still taken, so nothing piles up.
class AudioMixer {
  public:
    /// Channels for one-shots and source clips together.
    static constexpr int kChannels = 32;

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    /// Opens the device and makes the clips; false (logged) when there is no sound.
    bool init();
    /// Takes this frame's one-shots and follows each source's state.
    void update(engine::Scene& scene);

  private:
    struct Playing {
        int channel = -1;
        unsigned long long playCount = 0;
        bool playing = false;
    };

    std::map<std::string, std::vector<std::int16_t>> samples_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<const void*, Playing> sources_;
    bool open_ = false;
};

}  // namespace app
