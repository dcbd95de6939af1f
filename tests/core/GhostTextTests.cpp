/*
 * Checks that a ghost text is cut at its first '&' and refused without one, or when too long even
 * with one.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/GhostText.h"

namespace {

TEST(GhostTextTest, SplitsAtTheFirstAmpersandOnly) {
    const auto parts = game::splitGhostText("a:b&1:0&x");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->racerData, "a:b");
    EXPECT_EQ(parts->pathData, "1:0&x");
    EXPECT_FALSE(game::splitGhostText("a:b:1:0"));
    EXPECT_FALSE(game::splitGhostText(std::string(game::kMaxGhostTextLength + 1, '&')));
}

}  // namespace
