/*
 * Checks the seeded generator: exact raw output, repeatable sequences, and the bounds of integer,
 * real and circle draws. Seeds are fixed throughout, so the checks that depend on many draws give
 * the same result on every run.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "engine/random/Random.h"

namespace {

// The generator's output is part of the game's data (daily challenge, seeded bots): a
// change of algorithm must show here.
TEST(RandomTest, FirstDrawsForFixedSeedsArePinned) {
    struct Case {
        std::int32_t seed;
        std::array<std::uint32_t, 4> raw;
    };
    for (const Case& c : {Case{0, {3894649422U, 2055130073U, 2315086854U, 2925816488U}},
                          Case{20260314, {2512598229U, 3355807641U, 319284754U, 1720197208U}}}) {
        engine::Random random(c.seed);
        std::array<std::uint32_t, 4> raw{};
        for (auto& r : raw) {
            r = random.nextU32();
        }
        EXPECT_EQ(raw, c.raw) << "seed " << c.seed;
    }
}

TEST(RandomTest, SameSeedSameSequenceAndReseedRestarts) {
    engine::Random a(7);
    engine::Random b(7);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        const float x = a.range(-3.0f, 5.0f);
        EXPECT_EQ(x, b.range(-3.0f, 5.0f));
        first.push_back(x);
    }
    // Reseeding must drop all progress: after 100 draws the sequence starts again from its first
    // value.
    a.reseed(7);
    for (float x : first) {
        EXPECT_EQ(a.range(-3.0f, 5.0f), x);
    }
    engine::Random c(8);
    EXPECT_NE(c.range(-3.0f, 5.0f), first[0]);
}

TEST(RandomTest, IntegerRangeExcludesItsUpperEndAndCoversTheRest) {
    engine::Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int x = random.range(-2, 5);
        ASSERT_GE(x, -2);
        ASSERT_LT(x, 5);
        seen.insert(x);
    }
    // From -2 up to but not including 5 there are seven integers, -2 to 4, and 5000 draws should
    // meet each.
    EXPECT_EQ(seen.size(), 7U);
    // An empty or reversed range returns its first argument instead of failing.
    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_EQ(random.range(5, 1), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 4294967295, too large for an int, so computing it in signed
        // arithmetic would overflow.
        const int x = random.range(-2147483647 - 1, 2147483647);
        ASSERT_LT(x, 2147483647);
    }
}

TEST(RandomTest, RealsStayInTheClosedRange) {
    engine::Random random(3);
    // Both start outside 0 to 1, on the far side, so the first draw replaces them.
    float low = 2.0f;
    float high = -1.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = random.range(0.9f, 1.1f);
        ASSERT_GE(r, 0.9f);
        ASSERT_LE(r, 1.1f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // Draws must also come close to both ends, which a generator stuck in the middle of the range
    // would fail.
    EXPECT_LT(low, 0.001f);
    EXPECT_GT(high, 0.999f);
}

TEST(RandomTest, PointsInsideTheUnitCircle) {
    engine::Random random(5);
    for (int i = 0; i < 2000; ++i) {
        const engine::Vec2 p = random.insideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
}

}  // namespace
