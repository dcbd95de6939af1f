/*
 * Turns one 64-bit state into raw integers, reals, bounded integers and points. Each draw comes
 * from nextU32, which advances that state, so an added or dropped call shifts the later results of
 * the same generator. The integer range and the circle redraw rejected values, so the outputs they
 * use up vary.
 */
#include "engine/random/Random.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
constexpr float kTop24Max = 16777215.0f;

}  // namespace

void Random::reseed(std::int32_t seed) {
    state_ = 0;
    nextU32();
    state_ += static_cast<std::uint32_t>(seed);
    nextU32();
}

std::uint32_t Random::nextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    // Rotates right; when rotation is 0 the mask turns a left shift by 32, which is undefined,
    // into one by 0.
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

float Random::value() {
    return static_cast<float>(nextU32() >> 8U) / kTop24Max;
}

float Random::range(float a, float b) {
    const float u = value();
    const float result = a + (b - a) * u;
    // Rounding in a + (b - a) * 1 can overshoot b by an ulp; keep the promise of [a, b].
    return std::clamp(result, std::min(a, b), std::max(a, b));
}

std::int32_t Random::range(std::int32_t a, std::int32_t b) {
    if (b <= a) {
        return a;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    std::uint64_t product = static_cast<std::uint64_t>(nextU32()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // This is 2^32 mod span: for 10, 4294967286 % 10 = 6, so low halves below 6 are redrawn to
        // remove bias.
        const std::uint32_t threshold = (0U - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(nextU32()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a) + (product >> 32U));
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        // Braces guarantee that x is drawn before y, which keeps the sequence repeatable.
        const Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) {
            return p;
        }
    }
}

Random& sharedRandom() {
    thread_local Random shared;
    return shared;
}

}  // namespace engine
