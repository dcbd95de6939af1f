#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

/// A seedable pseudo-random generator whose draws are the same on every machine and build.
///
/// Algorithm: PCG32 (XSH-RR output, 64-bit state, multiplier 6364136223846793005, fixed
/// increment 1442695040888963407). Seeding with s sets the state to 0, steps once, adds s
/// (as an unsigned 32-bit value) and steps again. Reals come from the top 24 bits of one
/// output divided by 2^24 - 1, so both ends of a real range can be drawn; integers in [a, b)
/// use Lemire's multiply-and-reject, so they are unbiased and never b. No standard-library
/// distribution is used: their output differs between implementations.
class Random {
  public:
    explicit Random(std::int32_t seed = 0) { reseed(seed); }

    /// Restarts the sequence; the same seed always gives the same following draws.
    void reseed(std::int32_t seed);
    /// The next raw 32-bit output.
    std::uint32_t nextU32();
    /// A real in [0, 1], both ends included.
    float value();
    /// A real in [a, b], both ends possible; a > b is allowed and gives a value in [b, a].
    float range(float a, float b);
    /// An integer in [a, b): never b; returns a when b <= a.
    std::int32_t range(std::int32_t a, std::int32_t b);
    /// A point inside the unit circle (its length at most 1).
    Vec2 insideUnitCircle();

  private:
    std::uint64_t state_ = 0;
};

/// The one generator the program shares, one per thread, so that races run on different
/// threads never draw from each other's; reseeding it makes the draws after it repeatable.
Random& sharedRandom();

}  // namespace engine
