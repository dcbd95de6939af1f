/*
 * Hands the game's mix to the sound device. The main thread renders each frame's share as
 * interleaved 16-bit stereo and appends it to a queue, and SDL's audio thread drains that queue
 * through the callback, so a mutex guards it. Loading clips and hooking the callback come first,
 * once the device is open. Without a device the mixing still runs, but nothing is queued. When SDL
 * writes to disk instead of speakers, no share is dropped and the main loop is held back until the
 * queue has drained.
 */
#include "app/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/log/Log.h"

namespace app {
namespace {

/// Frames the device asks for at a time.
constexpr int kDeviceBuffer = 1024;
/// Most sound queued ahead of the device (seconds) when it plays in real time; a frame that
/// would queue more drops its share (the game runs ahead of the speakers).
constexpr double kMaxQueuedSeconds = 0.25;

// Mix_LoadWAV has already converted the clip to the opened device format, so the bytes can be read
// as 16-bit samples. Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
SoundClip toClip(const Mix_Chunk& chunk) {
    SoundClip clip;
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk.abuf);
    const std::size_t count = chunk.alen / sizeof(std::int16_t);
    clip.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        clip.samples[i] = static_cast<float>(samples[i]) / 32768.0f;
    }
    return clip;
}

// Level of the mean energy per sample: a mean of 0.25 gives about -6 dB. Silence or an empty mix
// gives -200, which keeps the logarithm and the division away from zero.
double decibels(double energy, std::uint64_t samples) {
    if (samples == 0 || energy <= 0.0) {
        return -200.0;
    }
    return 10.0 * std::log10(energy / static_cast<double>(samples));
}

}  // namespace

AudioMixer::~AudioMixer() {
    if (!open_) {
        return;
    }
    // The callback holds a pointer to this object, so it is unhooked before the device closes and
    // the queue is destroyed.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::init(const std::string& soundFolder) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log(std::string("WARNING: no sound: ") + SDL_GetError());
        return false;
    }
    // The mix is made here at this format: SDL converts for a device that wants another.
    if (Mix_OpenAudioDevice(SoundMix::kSampleRate, AUDIO_S16SYS, 2, kDeviceBuffer, nullptr, 0) !=
        0) {
        engine::log(std::string("WARNING: no sound: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // SDL's "disk" driver writes the sound to a file; update() and waitForFile() then keep all of
    // it.
    toFile_ = driver != nullptr && std::strcmp(driver, "disk") == 0;
    std::error_code error;
    // On a missing folder the iterator starts at its end, so the loop is skipped and the error is
    // logged below.
    for (const auto& entry : std::filesystem::directory_iterator(soundFolder, error)) {
        if (entry.path().extension() != ".ogg") {
            continue;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(entry.path().string().c_str());
        if (chunk == nullptr) {
            engine::log("WARNING: sound " + entry.path().string() +
                        " unreadable: " + Mix_GetError());
            continue;
        }
        // The clip is named after the file without its extension. toClip copies the samples, so
        // the chunk can be freed straight after.
        mix_.addClip(entry.path().stem().string(), toClip(*chunk));
        Mix_FreeChunk(chunk);
    }
    if (error) {
        engine::log("WARNING: no sounds in " + soundFolder + ": " + error.message());
    }
    // Hooked last: from here on the audio thread may call feed() at any moment.
    Mix_HookMusic(&AudioMixer::feed, this);
    return true;
}

// Runs on SDL's audio thread. A full request of 1024 stereo frames is 4096 bytes, or 2048 samples;
// whatever the queue cannot supply is filled with silence, since the buffer must be written to its
// end.
void AudioMixer::feed(void* self, std::uint8_t* stream, int bytes) {
    auto& mixer = *static_cast<AudioMixer*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const auto wanted = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    std::lock_guard lock(mixer.queueMutex_);
    const std::size_t taken = std::min(wanted, mixer.queue_.size());
    std::copy_n(mixer.queue_.begin(), taken, out);
    mixer.queue_.erase(mixer.queue_.begin(), mixer.queue_.begin() + static_cast<long>(taken));
    std::fill(out + taken, out + wanted, std::int16_t{0});
}

void AudioMixer::update(engine::Scene& scene, const Listener& listener, double seconds) {
    mix_.follow(scene, listener);
    // Whole sample frames are rendered and the fraction is carried over: with 800.5 owed, 800 are
    // rendered and 0.5 waits for the next call, so rounding does not build up into drift.
    owedFrames_ += seconds * SoundMix::kSampleRate;
    const auto frames = static_cast<std::size_t>(owedFrames_);
    owedFrames_ -= static_cast<double>(frames);
    mix_.render(frames, frame_);
    if (!open_) {
        return;
    }
    // Times two for the two channels. A share that would pass the limit is dropped whole, not cut.
    const auto limit = static_cast<std::size_t>(kMaxQueuedSeconds * SoundMix::kSampleRate * 2);
    std::lock_guard lock(queueMutex_);
    if (toFile_ || queue_.size() + frame_.size() <= limit) {
        queue_.insert(queue_.end(), frame_.begin(), frame_.end());
    }
}

void AudioMixer::waitForFile() {
    if (!open_ || !toFile_) {
        return;
    }
    for (;;) {
        {
            std::lock_guard lock(queueMutex_);
            // Returns once fewer than 4096 samples are left, which is two device buffers of
            // stereo. The inner scope releases the lock before the sleep, so feed() can drain the
            // queue meanwhile.
            if (queue_.size() < 2 * kDeviceBuffer * 2) {
                return;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string AudioMixer::report() const {
    const MixStats& s = mix_.stats();
    // The energies are averaged over both channels, hence two samples per frame.
    const std::uint64_t samples = s.frames * 2;
    char line[320];
    std::snprintf(line, sizeof line,
                  "sound: %.1f s mixed, %llu clipped samples (%llu over full scale before the "
                  "limiter, lowest limiter gain %.2f, peak %.3f); music volume %.3f at %.1f "
                  "dBFS, effects volume %.3f at %.1f dBFS",
                  static_cast<double>(s.frames) / SoundMix::kSampleRate,
                  static_cast<unsigned long long>(s.clippedSamples),
                  static_cast<unsigned long long>(s.overFullScaleBeforeLimiter),
                  static_cast<double>(s.minimumLimiterGain), static_cast<double>(s.peak),
                  static_cast<double>(s.musicVolume), decibels(s.musicEnergy, samples),
                  static_cast<double>(s.effectsVolume), decibels(s.effectsEnergy, samples));
    return line;
}

}  // namespace app
