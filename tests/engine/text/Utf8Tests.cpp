#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Utf8.h"

namespace {

TEST(Utf8Test, LengthsCountUtf16CodeUnitsAndCodePoints) {
    struct Case {
        std::string text;
        std::size_t utf16;
        std::size_t codePoints;
    };
    const std::vector<Case> cases{
        {"", 0, 0},
        {"Usain Bolt", 10, 10},
        {"成绩", 2, 2},  // 3 bytes each, one unit each
        {"个人最好 9.58", 9, 9},
        {"😀", 2, 1},       // outside the basic plane: a surrogate pair
        {"Ana 🇯🇲", 8, 6},  // a flag is two regional indicators
        {"é", 1, 1},       // 2 bytes
        {"a\xFF"
         "b",
         3, 3},              // a stray byte counts as one replacement character
        {"\xE6\x98", 2, 2},  // a cut sequence: each byte stands alone
        {"\xC0\xAF", 2, 2},  // an overlong form is not a character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::utf16Length(c.text), c.utf16) << c.text;
        EXPECT_EQ(engine::codePointCount(c.text), c.codePoints) << c.text;
    }
}

TEST(Utf8Test, TruncationAndDeletionCutOnlyBetweenCodePoints) {
    struct Case {
        std::string text;
        std::size_t maxUnits;
        std::string truncated;
    };
    for (const Case& c : {Case{"Bolt", 2, "Bo"}, Case{"Bolt", 10, "Bolt"}, Case{"明天", 1, "明"},
                          Case{"a😀", 2, "a"}, Case{"a😀", 3, "a😀"}, Case{"x", 0, ""}}) {
        EXPECT_EQ(engine::truncateToUtf16(c.text, c.maxUnits), c.truncated) << c.text;
    }
    struct Drop {
        std::string text;
        std::string rest;
    };
    for (const Drop& d : {Drop{"", ""}, Drop{"ab", "a"}, Drop{"a明", "a"}, Drop{"a😀", "a"},
                          Drop{"a\xFF", "a"}, Drop{"a\x98\x80", "a\x98"}}) {
        EXPECT_EQ(engine::dropLastCodePoint(d.text), d.rest) << d.text;
    }
}

TEST(Utf8Test, EncodingRoundTripsThroughDecoding) {
    for (const char32_t c : {U'A', U'é', U'明', U'😀', char32_t{0x10FFFF}}) {
        std::string encoded;
        engine::appendUtf8(encoded, c);
        const engine::DecodedCodePoint decoded = engine::decodeUtf8(encoded, 0);
        EXPECT_EQ(decoded.value, c);
        EXPECT_EQ(decoded.length, encoded.size());
    }
    std::string surrogate;
    engine::appendUtf8(surrogate, 0xD800);
    EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
}

}  // namespace
