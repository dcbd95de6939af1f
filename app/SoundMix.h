#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class AudioSource;
class Scene;
}  // namespace engine

namespace app {

/// A decoded clip: interleaved stereo frames, −1 to 1.
struct SoundClip {
    std::vector<float> samples;
    std::size_t frames() const { return samples.size() / 2; }
};

/// Where the game is heard from: the camera's eye and its right-hand direction.
struct Listener {
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
};

/// What the mix has done since it was made, for the closing line of a fixed run.
struct MixStats {
    std::uint64_t frames = 0;
    /// Output samples at full scale (the limiter keeps this 0).
    std::uint64_t clippedSamples = 0;
    /// Bus samples that would have passed full scale without the limiter.
    std::uint64_t overFullScaleBeforeLimiter = 0;
    float peak = 0.0f;
    float minimumLimiterGain = 1.0f;
    /// Sums of squares of the music's and the effects' share of the mix, for their levels.
    double musicEnergy = 0.0;
    double effectsEnergy = 0.0;
    /// The loudest music and effects source volumes mixed (volume × master).
    float musicVolume = 0.0f;
    float effectsVolume = 0.0f;
};

/// The game's mix, in software: every playing audio source of the scene (its clip, looping or
/// not, restarted when played again) and its one-shots, each at its volume × the listener's
/// master volume, spatial sources panned and faded by where they stand from the listener.
/// The sum goes through a fixed headroom and a peak limiter (instant attack, smooth release),
/// so the output never reaches full scale however many sounds meet. Music sources are those
/// whose clip name starts with "music_".
class SoundMix {
  public:
    static constexpr int kSampleRate = 44100;
    /// The loudest output sample, just under full scale.
    static constexpr float kCeiling = 0.94f;
    /// Gain of the bus before the limiter: room for a few sounds at full volume at once.
    static constexpr float kHeadroom = 0.7f;
    /// Distance (world units) within which a spatial source is heard at its full volume, and
    /// the further distance over which it falls to half.
    static constexpr float kNearDistance = 6.0f;
    static constexpr float kRolloffDistance = 14.0f;

    void addClip(const std::string& name, SoundClip clip);
    bool hasClip(const std::string& name) const { return clips_.count(name) > 0; }

    /// Follows the scene's sources: starts, restarts and stops their voices, takes their
    /// one-shots, reports the clips that ended and sets every voice's gains from `listener`.
    void follow(engine::Scene& scene, const Listener& listener);
    /// Mixes the next `frames` stereo frames into `out` (resized), 16-bit.
    void render(std::size_t frames, std::vector<std::int16_t>& out);

    const MixStats& stats() const { return stats_; }

  private:
    struct Voice {
        const SoundClip* clip = nullptr;
        double position = 0.0;
        double rate = 1.0;
        bool loop = false;
        bool music = false;
        bool active = false;
        float left = 0.0f, right = 0.0f;
        float targetLeft = 0.0f, targetRight = 0.0f;
    };
    struct Followed {
        int voice = -1;
        std::uint64_t playCount = 0;
        bool playing = false;
        bool seen = false;
    };

    int startVoice(const std::string& clip, bool loop, double rate);
    void stopVoice(int index);
    void gainsFor(const engine::AudioSource& source, float volume, const Listener& listener,
                  float& left, float& right) const;

    std::map<std::string, SoundClip> clips_;
    std::vector<Voice> voices_;
    std::vector<int> oneShots_;
    std::map<const engine::AudioSource*, Followed> followed_;
    std::vector<engine::AudioSource*> sources_;
    std::vector<float> bus_;
    float limiterGain_ = 1.0f;
    bool paused_ = false;
    MixStats stats_;
};

}  // namespace app
