/*
 * Builds each clip by handing render() a function of time, which it samples at the shared rate and
 * turns into 16-bit values. Calls are voiced from summed harmonics and depend on time alone; the
 * other clips shape raw or low-passed noise with decays. Noise generators advance on every call,
 * so they rely on render() asking once per sample, in order. Each starts from one fixed seed, so a
 * clip repeats exactly between runs.
 */
#include "app/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/present/RaceSounds.h"

namespace app {
namespace {

constexpr float kTwoPi = 6.28318530718f;

/// A small generator of its own: sound must not draw from the race's shared one.
class Noise {
  public:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the weak low bits and maps the remaining 24, 0 to 16777215, onto -1 up to just
        // under 1.
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

  private:
    std::uint32_t state_ = 2024u;
};

std::vector<std::int16_t> render(float seconds, const std::function<float(float)>& sample) {
    const auto count = static_cast<std::size_t>(seconds * kSampleRate);
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Clamping first keeps the cast within 16 bits: loud mixes flatten at 30000 instead of
        // wrapping.
        out[i] = static_cast<std::int16_t>(std::clamp(sample(t), -1.0f, 1.0f) * 30000.0f);
    }
    return out;
}

/// Low-passed noise: a one-pole filter with `smoothing` in (0, 1), larger is darker.
struct Rumble {
    Noise noise;
    float state = 0.0f;
    float smoothing;
    explicit Rumble(float s) : smoothing(s) {}
    float next() {
        // The weights sum to 1, so output never exceeds the noise's range, but it gets quieter as
        // smoothing grows: 0.96 leaves about a seventh of the typical level, hence callers' gains
        // such as 3.0.
        state = smoothing * state + (1.0f - smoothing) * noise.next();
        return state;
    }
};

/// A spoken call as a vowel: a voiced buzz through two formants, with a pitch glide.
float voice(float t, float length, float pitch, float f1, float f2) {
    if (t > length) {
        return 0.0f;
    }
    const float envelope = std::min(1.0f, t * 30.0f) * std::min(1.0f, (length - t) * 12.0f);
    // Multiplying by t again in the sine doubles the glide: a pitch of 140 Hz is heard falling to
    // 98 Hz, not 119.
    const float f0 = pitch * (1.0f - 0.15f * t / length);
    float s = 0.0f;
    for (int h = 1; h <= 24; ++h) {
        const float f = f0 * static_cast<float>(h);
        // Harmonics near a formant dominate: with f1 at 600 Hz, the fourth harmonic of 140 Hz, 560
        // Hz, weighs about 0.94.
        const float weight = std::exp(-std::pow((f - f1) / 160.0f, 2.0f)) +
                             0.6f * std::exp(-std::pow((f - f2) / 260.0f, 2.0f));
        s += weight * std::sin(kTwoPi * f * t) / static_cast<float>(h);
    }
    return 0.5f * envelope * s;
}

}  // namespace

std::map<std::string, std::vector<std::int16_t>> synthesiseClips() {
    namespace c = game::clips;
    std::map<std::string, std::vector<std::int16_t>> clips;
    {
        Noise n;
        Rumble boom(0.96f);
        clips[c::GUN] = render(0.9f, [&](float t) {
            return std::exp(-t * 30.0f) * n.next() * 0.9f +
                   std::exp(-t * 5.0f) * boom.next() * 3.0f;
        });
    }
    clips[c::VOICE_MARKS] = render(1.1f, [](float t) {
        return t < 0.35f ? voice(t, 0.35f, 130.0f, 700.0f, 1200.0f)
                         : voice(t - 0.4f, 0.6f, 125.0f, 500.0f, 900.0f);
    });
    clips[c::VOICE_SET] =
        render(0.5f, [](float t) { return voice(t, 0.45f, 140.0f, 600.0f, 1800.0f); });
    {
        Noise n;
        clips[c::BLOCK_RATTLE] = render(0.35f, [&](float t) {
            // A 4 ms burst every 45 ms, so eight clicks fit in 0.35 s.
            const float clicks = std::fmod(t, 0.045f) < 0.004f ? 1.0f : 0.0f;
            return clicks * n.next() * std::exp(-t * 6.0f);
        });
    }
    {
        Noise n;
        Rumble thud(0.9f);
        clips[c::BLOCK_EXIT] = render(0.3f, [&](float t) {
            return std::exp(-t * 25.0f) * (0.6f * n.next() + 2.5f * thud.next());
        });
    }
    {
        Rumble thud(0.93f);
        Noise n;
        clips[c::FOOTFALL] = render(0.09f, [&](float t) {
            return std::exp(-t * 60.0f) * (3.0f * thud.next() + 0.25f * n.next());
        });
    }
    const auto crowdSound = [](float seconds, float swell) {
        Rumble low(0.985f);
        Rumble mid(0.8f);
        // Capturing by value gives the closure its own filters, and mutable lets them advance.
        return render(seconds, [=](float t) mutable {
            const float rise =
                swell > 0.0f ? std::min(1.0f, t / 0.25f) * std::exp(-t / swell) : 1.0f;
            const float wobble = 0.8f + 0.2f * std::sin(kTwoPi * 0.7f * t);
            return rise * wobble * (4.0f * low.next() + 0.9f * mid.next());
        });
    };
    clips[c::CHEERING] = crowdSound(3.5f, 1.6f);
    clips[c::QUICK_CHEER] = crowdSound(1.4f, 0.5f);
    {
        // The murmur loops: fade its ends into each other so the seam does not click.
        std::vector<std::int16_t> murmur = crowdSound(4.0f, 0.0f);
        const std::size_t fade = kSampleRate / 10;
        for (std::size_t i = 0; i < fade; ++i) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            // The first sample becomes the one that followed the new last sample (index 171990 of
            // 176400), so the wrap is continuous. The tail must be blended before it is cut off.
            const std::size_t end = murmur.size() - fade + i;
            murmur[i] = static_cast<std::int16_t>(murmur[i] * w + murmur[end] * (1.0f - w));
        }
        murmur.resize(murmur.size() - fade);
        for (auto& s : murmur) {
            s = static_cast<std::int16_t>(s / 2);
        }
        clips[c::CROWD] = std::move(murmur);
    }
    return clips;
}

}  // namespace app
