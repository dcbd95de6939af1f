/*
 * Encodes leaderboard replies, decodes them again and compares each field, and also checks the
 * encoded text itself against nlohmann::json's own output.
 */
#include "backend/protocol/Json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace backend {
namespace {

TEST(JsonTests, BoardRepliesReadBackAsWrittenWhateverTheNames) {
    // Covers a position beyond 32 bits, both ends of the 32-bit value range, an empty name, and
    // characters that need escaping or take two bytes in UTF-8.
    const LeaderboardReply reply{{
        {"0123456789ABCDEF", "Ann Lee 7", 0, -105000},
        {"FEDCBA9876543210", "", 41, 2147483647},
        {"1111111111111111", "quote\" back\\ tab\t \xc3\x9c", 1234567890123, -2147483647 - 1},
    }};
    for (const LeaderboardReply& r :
         {reply, LeaderboardReply{}, LeaderboardReply{{reply.entries[0]}}}) {
        const std::string text = encode(r);
        const nlohmann::json parsed = nlohmann::json::parse(text);
        // dump() without an indent writes no spaces, and nlohmann::json sorts object keys by
        // default, so encode must do both.
        EXPECT_EQ(text, parsed.dump()) << "compact, keys in order";
        const auto back = decode<LeaderboardReply>(text);
        ASSERT_TRUE(back.ok()) << text;
        ASSERT_EQ(back.value().entries.size(), r.entries.size());
        for (std::size_t i = 0; i < r.entries.size(); ++i) {
            EXPECT_EQ(back.value().entries[i].accountId, r.entries[i].accountId);
            EXPECT_EQ(back.value().entries[i].displayName, r.entries[i].displayName);
            EXPECT_EQ(back.value().entries[i].position, r.entries[i].position);
            EXPECT_EQ(back.value().entries[i].value, r.entries[i].value);
        }
    }
}

}  // namespace
}  // namespace backend
