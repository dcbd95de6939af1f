/*
 * Turns the scene's audio sources into 16-bit stereo in two alternating steps. The follow step
 * compares each source with what was remembered of it last time, starts or stops voices in a
 * shared pool and sets the gains they should reach. The render step advances those voices, sums
 * them into a music and an effects buffer and passes both through one limiter. Voices are known by
 * their index in the pool, and a render only hears what the latest follow set up. Both steps
 * change the same voices and nothing here locks, so calls must not overlap.
 */
#include "app/SoundMix.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace app {
namespace {

/// Voices mixed at once at most; a one-shot beyond them is dropped.
constexpr std::size_t kMaxVoices = 96;
/// The limiter lets its gain back up to 1 with this time constant (seconds).
constexpr float kReleaseSeconds = 0.2f;

bool isMusic(const std::string& clip) {
    return clip.rfind("music_", 0) == 0;
}

}  // namespace

// Voices point straight at the clips in this map, which works because a map's elements stay put
// when others are added.
void SoundMix::addClip(const std::string& name, SoundClip clip) {
    clips_[name] = std::move(clip);
}

// Returns the voice's index, or -1 when the clip is unknown or empty or every voice is busy. The
// rate is in clip frames per output frame, so clips are taken to be at kSampleRate already. Gains
// start at zero; the caller must set them.
int SoundMix::startVoice(const std::string& clip, bool loop, double rate) {
    const auto found = clips_.find(clip);
    if (found == clips_.end() || found->second.frames() == 0) {
        return -1;
    }
    // Finished slots are reused and the pool never shrinks, so indices held elsewhere stay in
    // range. References to voices do not last: growing the pool may move them.
    auto slot =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.active; });
    if (slot == voices_.end()) {
        if (voices_.size() >= kMaxVoices) {
            return -1;
        }
        voices_.emplace_back();
        slot = voices_.end() - 1;
    }
    *slot = Voice{&found->second, 0.0, rate, loop, isMusic(clip), true};
    return static_cast<int>(slot - voices_.begin());
}

// Accepts -1, so callers can pass a source's voice without checking that it has one.
void SoundMix::stopVoice(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < voices_.size()) {
        voices_[static_cast<std::size_t>(index)].active = false;
    }
}

void SoundMix::gainsFor(const engine::AudioSource& source, float volume, const Listener& listener,
                        float& left, float& right) const {
    left = right = volume;
    if (!source.spatial) {
        return;
    }
    const glm::vec3 offset = source.gameObject().position() - listener.position;
    const float distance = glm::length(offset);
    // Full level up to 6 units, then 1 / (1 + extra / 14): at 20 units the fade is 1/2, at 34
    // units 1/3.
    const float fade = 1.0f / (1.0f + std::max(0.0f, distance - kNearDistance) / kRolloffDistance);
    // Runs from -1 (fully left) to 1 (fully right). A source at the listener's own position has no
    // direction and counts as centred, which also avoids dividing by zero.
    const float side = distance > 1e-4f
                           ? std::clamp(glm::dot(offset / distance, listener.right), -1.0f, 1.0f)
                           : 0.0f;
    // A balance rather than a constant-power pan: centred sounds keep their level.
    left = volume * fade * std::min(1.0f, 1.0f - side);
    // With side at 0.25 the left gain is scaled by 0.75 and the right stays whole; at 1 the left
    // is silent.
    right = volume * fade * std::min(1.0f, 1.0f + side);
}

void SoundMix::follow(engine::Scene& scene, const Listener& listener) {
    float master = 1.0f;
    paused_ = false;
    for (const engine::AudioListener* l : scene.componentsOfType<engine::AudioListener>()) {
        master = l->masterVolume();
        paused_ = l->paused;
    }
    for (auto& [source, f] : followed_) {
        f.seen = false;
    }
    // A copy: an ended clip's report may add objects, which would renew the scene's list.
    sources_ = scene.componentsOfType<engine::AudioSource>();
    for (engine::AudioSource* s : sources_) {
        const bool active = s->gameObject().activeInHierarchy();
        Followed& f = followed_[s];
        f.seen = true;
        const float volume = s->volume() * master;
        // A negative pitch plays forwards at the same speed: render turns the position into an
        // unsigned index, so it must never run below zero.
        const double rate = std::abs(s->pitch);
        for (const engine::OneShot& shot : s->takeOneShots()) {
            // Shots from an inactive source or during a pause are taken all the same but get no
            // voice, so they are dropped rather than played late.
            const int v = active && !paused_ ? startVoice(shot.clip, false, rate) : -1;
            if (v >= 0) {
                Voice& voice = voices_[static_cast<std::size_t>(v)];
                gainsFor(*s, volume * shot.volumeScale, listener, voice.targetLeft,
                         voice.targetRight);
                // Starts at the target level, so the attack is not softened by a slide up from
                // silence. Later calls leave a one-shot's gains as they are, even if its source
                // moves.
                voice.left = voice.targetLeft;
                voice.right = voice.targetRight;
                oneShots_.push_back(v);
            }
        }
        const bool ended = f.voice >= 0 && !voices_[static_cast<std::size_t>(f.voice)].active;
        if (ended) {
            f.voice = -1;
            // The end is reported only if the source has not been played again since; otherwise
            // the new play is started below. This comes before isPlaying is read again, since the
            // report may change it.
            if (s->isPlaying() && f.playCount == s->playCount()) {
                s->reportEnded();
            }
        }
        const bool wanted = active && s->isPlaying();
        const bool restarted = f.playCount != s->playCount() || !f.playing;
        if (wanted && restarted) {
            stopVoice(f.voice);
            f.voice = startVoice(s->clip, s->loop, rate);
            if (f.voice >= 0) {
                Voice& voice = voices_[static_cast<std::size_t>(f.voice)];
                gainsFor(*s, volume, listener, voice.left, voice.right);
            }
        } else if (!wanted && f.voice >= 0) {
            stopVoice(f.voice);
            f.voice = -1;
        }
        f.playing = s->isPlaying();
        f.playCount = s->playCount();
        if (f.voice >= 0) {
            Voice& voice = voices_[static_cast<std::size_t>(f.voice)];
            voice.loop = s->loop;
            voice.rate = rate;
            // Only the targets change here; render slides towards them.
            gainsFor(*s, volume, listener, voice.targetLeft, voice.targetRight);
            float& loudest = voice.music ? stats_.musicVolume : stats_.effectsVolume;
            loudest = std::max(loudest, volume);
        }
    }
    for (int v : oneShots_) {
        if (voices_[static_cast<std::size_t>(v)].active) {
            stats_.effectsVolume = std::max(stats_.effectsVolume,
                                            std::max(voices_[static_cast<std::size_t>(v)].left,
                                                     voices_[static_cast<std::size_t>(v)].right));
        }
    }
    oneShots_.clear();
    // Sources no longer in the scene lose their voice and their entry. One-shots are not tied to
    // an entry and play out.
    for (auto it = followed_.begin(); it != followed_.end();) {
        if (!it->second.seen) {
            stopVoice(it->second.voice);
            it = followed_.erase(it);
        } else {
            ++it;
        }
    }
}

void SoundMix::render(std::size_t frames, std::vector<std::int16_t>& out) {
    out.assign(frames * 2, 0);
    bus_.assign(frames * 2, 0.0f);
    std::vector<float> music(frames * 2, 0.0f);
    if (!paused_) {
        for (Voice& v : voices_) {
            if (!v.active) {
                continue;
            }
            const std::vector<float>& s = v.clip->samples;
            const auto length = static_cast<double>(v.clip->frames());
            std::vector<float>& into = v.music ? music : bus_;
            for (std::size_t i = 0; i < frames; ++i) {
                // Gains slide to their targets over the buffer, so volume changes never click.
                const float t = static_cast<float>(i + 1) / static_cast<float>(frames);
                const float gl = v.left + (v.targetLeft - v.left) * t;
                const float gr = v.right + (v.targetRight - v.right) * t;
                const auto at = static_cast<std::size_t>(v.position);
                const float frac = static_cast<float>(v.position - static_cast<double>(at));
                // The last frame blends into the first when looping, and with itself otherwise, so
                // the read stays inside the clip.
                const std::size_t next = at + 1 < v.clip->frames() ? at + 1 : (v.loop ? 0 : at);
                into[2 * i] += gl * (s[2 * at] + (s[2 * next] - s[2 * at]) * frac);
                into[2 * i + 1] += gr * (s[2 * at + 1] + (s[2 * next + 1] - s[2 * at + 1]) * frac);
                v.position += v.rate;
                if (v.position >= length) {
                    if (!v.loop) {
                        v.active = false;
                        break;
                    }
                    // Keeps the overshoot so the loop stays in time: in a clip of 100 frames,
                    // 100.75 becomes 0.75.
                    v.position = std::fmod(v.position, length);
                }
            }
            v.left = v.targetLeft;
            v.right = v.targetRight;
        }
    }
    const float release = 1.0f - std::exp(-1.0f / (kReleaseSeconds * kSampleRate));
    for (std::size_t i = 0; i < frames; ++i) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < 2; ++c) {
            const float m = music[2 * i + c];
            const float e = bus_[2 * i + c];
            stats_.musicEnergy += static_cast<double>(m) * m;
            stats_.effectsEnergy += static_cast<double>(e) * e;
            const float sum = m + e;
            // Counted before the headroom: two samples of 0.6 sum to 1.2 and count, yet leave the
            // bus at 0.84, under the ceiling.
            stats_.overFullScaleBeforeLimiter += std::abs(sum) >= 1.0f ? 1 : 0;
            bus_[2 * i + c] = sum * kHeadroom;
            peak = std::max(peak, std::abs(bus_[2 * i + c]));
        }
        limiterGain_ += (1.0f - limiterGain_) * release;
        // Checked after the recovery, so the gain applied already fits this frame: a peak of 1.4
        // brings it down to about 0.67. Both channels share it, which keeps the stereo balance.
        if (peak * limiterGain_ > kCeiling) {
            limiterGain_ = kCeiling / peak;
        }
        stats_.minimumLimiterGain = std::min(stats_.minimumLimiterGain, limiterGain_);
        for (std::size_t c = 0; c < 2; ++c) {
            const float y = std::clamp(bus_[2 * i + c] * limiterGain_, -1.0f, 1.0f);
            stats_.peak = std::max(stats_.peak, std::abs(y));
            const auto q = static_cast<std::int16_t>(std::lround(y * 32767.0f));
            stats_.clippedSamples += q >= 32767 || q <= -32767 ? 1 : 0;
            out[2 * i + c] = q;
        }
    }
    stats_.frames += frames;
}

}  // namespace app
