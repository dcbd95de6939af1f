/*
 * Pins down the text form of numbers in both directions. Writing is compared with fixed examples
 * and with printf's %.7G over many generated floats; reading is checked for exact values and for
 * the texts it must refuse. The random sources have fixed seeds, so a failing value comes up again
 * on the next run.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "game/core/NumberForms.h"

namespace {

using game::formatReal;
using game::parseInteger;
using game::parseReal;

TEST(NumberFormsTest, RealsInTheGeneralFormWithSevenDigits) {
    // Seven significant digits at most, with trailing zeros dropped. Values below 0.0001 or from
    // 1E+07 up take an exponent of at least two digits: 12345678 gives 1.234568E+07, while 9999999
    // is still written out.
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {
             Case{0.75f, "0.75"},
             Case{2.846263179f, "2.846263"},
             Case{0.1f, "0.1"},
             Case{200.0f, "200"},
             Case{-1.0f, "-1"},
             Case{0.0f, "0"},
             Case{-0.0f, "-0"},
             Case{0.00001f, "1E-05"},
             Case{0.00002f, "2E-05"},
             Case{0.0001f, "0.0001"},
             Case{-0.00012345678f, "-0.0001234568"},
             Case{0.1234567f, "0.1234567"},
             Case{1.0f / 3.0f, "0.3333333"},
             Case{123.456789f, "123.4568"},
             Case{0.99999994f, "0.9999999"},
             Case{1234567.0f, "1234567"},
             Case{9999999.0f, "9999999"},
             Case{1e7f, "1E+07"},
             Case{12345678.0f, "1.234568E+07"},
             Case{-16777215.0f, "-1.677722E+07"},
             Case{std::numeric_limits<float>::max(), "3.402823E+38"},
             Case{FLT_MIN, "1.175494E-38"},
             Case{std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
             Case{-3e-40f, "-2.999998E-40"},
         }) {
        EXPECT_EQ(formatReal(c.value), c.text) << c.text;
    }
}

// printf's %.7G in the "C" locale is the same form; it checks the digits on values no table
// would think of (every exponent, denormals, rounding carries).
TEST(NumberFormsTest, RealsAgreeWithPrintfOnRandomBitPatterns) {
    engine::Random random(77);
    int compared = 0;
    while (compared < 20000) {
        // Every 32-bit pattern is some float. Infinities and NaNs are skipped without being
        // counted, so 20000 finite values are really compared.
        const float value = std::bit_cast<float>(random.nextU32());
        if (!std::isfinite(value)) {
            continue;
        }
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.7G", static_cast<double>(value));
        // The bit pattern is printed on failure because it names the float exactly, which seven
        // digits may not.
        ASSERT_EQ(formatReal(value), expected) << std::bit_cast<std::uint32_t>(value);
        ASSERT_LE(formatReal(value).size(), game::kMaxRealFormLength);
        ++compared;
    }
}

// The same on the values races write most: hundredths, and any value from 1E-04 to 1E+06,
// where the shortest digits are used when they are few enough.
TEST(NumberFormsTest, RealsAgreeWithPrintfOnRecordedValues) {
    engine::Random random(78);
    std::vector<float> values;
    // Rounding k * 0.37 to a whole number before dividing by 100 gives hundredths from -740 to
    // 740.
    for (int k = -200000; k <= 200000; ++k) {
        values.push_back(std::nearbyint(static_cast<float>(k) * 0.37f) / 100.0f);
    }
    for (int i = 0; i < 20000; ++i) {
        // Drawing the exponent evenly gives small magnitudes as much weight as large ones, from
        // 10^-4.5 to 10^6.5, a little past both ends of the range.
        const float magnitude = std::pow(10.0f, random.range(-4.5f, 6.5f));
        values.push_back(random.range(0, 2) == 0 ? magnitude : -magnitude);
    }
    // 0.0009840759 has fewer shortest digits than seven-digit ones: its spacing is coarser.
    for (const float edge :
         {1e-4f, std::nextafter(1e-4f, 0.0f), 1e6f, std::bit_cast<float>(981531676u),
          std::nextafter(1e6f, 0.0f), 9.9999999f, 99999.995f, 0.00099999f}) {
        values.push_back(edge);
        values.push_back(-edge);
    }
    for (const float value : values) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.7G", static_cast<double>(value));
        ASSERT_EQ(formatReal(value), expected) << std::bit_cast<std::uint32_t>(value);
    }
}

TEST(NumberFormsTest, NonFiniteRealsAreWrittenButNeverRead) {
    for (const float value :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        // formatReal() does give a text for these values, but parseReal() must refuse that very
        // text.
        EXPECT_FALSE(parseReal(formatReal(value)).has_value()) << formatReal(value);
    }
    EXPECT_EQ(formatReal(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(NumberFormsTest, IntegersListsAndColours) {
    EXPECT_EQ(game::formatInteger(0), "0");
    EXPECT_EQ(game::formatInteger(-1), "-1");
    EXPECT_EQ(game::formatInteger(std::numeric_limits<std::int32_t>::min()), "-2147483648");

    std::string out;
    game::appendRealList(out, std::vector<float>{0.5f, 0.25f, 1.0f});
    // A comma follows each item, the last one included, and an empty list adds nothing at all.
    EXPECT_EQ(out, "0.5,0.25,1,");
    out.clear();
    game::appendRealList(out, std::vector<float>{});
    EXPECT_EQ(out, "");
    // The append functions add to what out already holds, which is why it is cleared between
    // checks; here it is still empty.
    game::appendIntegerList(out, std::vector<std::int32_t>{1, 0, -3});
    EXPECT_EQ(out, "1,0,-3,");
    out.clear();
    game::appendColor(out, game::TintColor{0.8196079f, 0.0f, 1.0f});
    EXPECT_EQ(out, "0.8196079,0,1,");
}

TEST(NumberFormsTest, ReadingTakesOnlyWholeNumbers) {
    struct RealCase {
        const char* text;
        float value;
    };
    for (const RealCase& c : {
             RealCase{"0.75", 0.75f},
             RealCase{"-1", -1.0f},
             RealCase{"-0", -0.0f},
             RealCase{"1E-05", 0.00001f},
             RealCase{"3.402823E+38", 3.402823e38f},
             RealCase{"3.4028235E+38", std::numeric_limits<float>::max()},
             RealCase{"1.401298E-45", std::numeric_limits<float>::denorm_min()},
             RealCase{"2.846263", 2.846263f},
         }) {
        const std::optional<float> read = parseReal(c.text);
        ASSERT_TRUE(read.has_value()) << c.text;
        // Bits are compared because == holds -0 and 0 to be equal and would miss a lost sign. The
        // largest float needs eight digits, 3.4028235E+38; its seven-digit form reads back as a
        // smaller one.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*read), std::bit_cast<std::uint32_t>(c.value))
            << c.text;
    }
    // The whole text must be one number: spaces, a leading plus, a trailing comma, hexadecimal and
    // named values are refused, and so is 1e39, which is beyond the range of float.
    for (const char* text : {"", " 1", "1 ", "1,", "+1", "1e", "1.5.2", "--1", "abc", "0x1p3",
                             "inf", "-inf", "nan", "NaN", "Infinity", "1e39", "-1E+39", "1,5"}) {
        EXPECT_FALSE(parseReal(text).has_value()) << '"' << text << '"';
    }

    // Both ends of the 32-bit range are accepted, and one step past either end is refused below
    // instead of wrapping or being clamped.
    EXPECT_EQ(parseInteger("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(parseInteger("2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(parseInteger("0"), 0);
    for (const char* text :
         {"", "2147483648", "-2147483649", "1.0", "1E2", " 1", "1 ", "+1", "1a", "0x10", "-"}) {
        EXPECT_FALSE(parseInteger(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
