// The small rules of the online texts: board times, score packages, versions, display names,
// the service's dates.
#include <gtest/gtest.h>

#include "game/online/ScoreEncoding.h"
#include "game/online/ServiceDate.h"
#include "game/online/TallyhubManager.h"
#include "game/online/VersionCompare.h"

namespace {

using game::ScoreEncoding;
using game::ScorePackage;

TEST(ScoreEncoding, TimesAreNegativeTenThousandthsTruncatedTowardZero) {
    struct Case {
        float seconds;
        std::int32_t value;
    };
    // 45.123456 s gives 451234.56 ten-thousandths and is cut to -451234, not rounded to -451235.
    // 1e30 does not fit, so it stops at -2147483647, one above the smallest 32-bit value.
    for (const Case& c : {Case{10.5f, -105000}, Case{9.8765f, -98765}, Case{45.123456f, -451234},
                          Case{0.00001f, 0}, Case{1e30f, -2147483647}}) {
        EXPECT_EQ(ScoreEncoding::encodeTime(c.seconds), c.value) << c.seconds;
    }
    EXPECT_FLOAT_EQ(ScoreEncoding::decodeTime(-98765), 9.8765f);
    EXPECT_FLOAT_EQ(ScoreEncoding::decodeTime(-105000), 10.5f);
}

TEST(ScorePackage, ReadsItsFieldsByPositionAndRefusesAShortOrTimelessOne) {
    const auto full = ScorePackage::parse("1#10.5#Ada#12#data&paths#1206");
    ASSERT_TRUE(full.has_value());
    EXPECT_FLOAT_EQ(full->time, 10.5f);
    EXPECT_EQ(full->racerName, "Ada");
    EXPECT_EQ(full->flagNumber, "12");
    EXPECT_EQ(full->ghostText, "data&paths");
    EXPECT_EQ(full->totalScore, 1206);
    EXPECT_EQ(ScorePackage::parse("1#10.5#Ada#12#g#-1")->totalScore, -1);
    // A total that is no number falls back to -1, the same as a package that says -1, while an
    // unreadable time below refuses the whole package.
    EXPECT_EQ(ScorePackage::parse("1#10.5#Ada#12#g#lots")->totalScore, -1);
    for (const char* bad : {"", "1#10.5#Ada#12#g", "1#fast#Ada#12#g#-1", "1##Ada#12#g#-1"}) {
        EXPECT_FALSE(ScorePackage::parse(bad).has_value()) << bad;
    }
}

TEST(VersionCompare, DottedVersionsComparePartByPart) {
    struct Case {
        const char* a;
        const char* b;
        std::optional<int> order;
    };
    // Missing parts count as zero, so 2.12 equals 2.12.0 but is below 2.12.1. An empty or
    // non-numeric part gives nullopt instead of an order, and a caller has to handle that
    // separately.
    for (const Case& c :
         {Case{"2.12", "2.9", 1}, Case{"2.12", "2.13", -1}, Case{"2.12", "2.1", 1},
          Case{"2.12", "2.12", 0}, Case{"2.12", "2.12.0", 0}, Case{"2.12", "2.12.1", -1},
          Case{"2.12", "3", -1}, Case{"10", "9.99", 1}, Case{"2.12", "2.x", std::nullopt},
          Case{"2.12", "", std::nullopt}, Case{"2..1", "2.1", std::nullopt}}) {
        EXPECT_EQ(game::compareVersions(c.a, c.b), c.order) << c.a << " against " << c.b;
    }
}

TEST(DisplayNames, TheConfirmedNameIsPaddedToThreeAndCutToTwentyFive) {
    struct Case {
        std::string sent;
        std::string confirmed;
    };
    // Spaces are added on the right, so an empty name becomes three of them. Exactly 25 characters
    // pass unchanged, and 30 are cut to 25.
    for (const Case& c : {Case{"Al", "Al "}, Case{"A", "A  "}, Case{"", "   "}, Case{"Ada", "Ada"},
                          Case{std::string(25, 'x'), std::string(25, 'x')},
                          Case{std::string(30, 'y'), std::string(25, 'y')}}) {
        EXPECT_EQ(game::TallyhubManager::confirmedDisplayName(c.sent), c.confirmed) << c.sent;
    }
}

TEST(ServiceDate, TheServicesTimeReadsAsSecondsFromYearOneAndShowsAsMonthDayYear) {
    const auto march7 = game::ServiceDate::secondsFromYear1("2024-03-07T23:59:59Z");
    ASSERT_TRUE(march7.has_value());
    EXPECT_EQ(game::ServiceDate::monthDayYear(*march7), "3/7/2024");
    // One second after 23:59:59 is midnight, so the date moves on to March 8.
    EXPECT_EQ(game::ServiceDate::monthDayYear(*march7 + 1.0), "3/8/2024");
    EXPECT_EQ(game::ServiceDate::monthDayYear(0.0), "1/1/1");
    EXPECT_DOUBLE_EQ(*game::ServiceDate::secondsFromYear1("0001-01-02T00:00:00Z"), 86400.0);
    EXPECT_EQ(game::ServiceDate::monthDayYear(
                  *game::ServiceDate::secondsFromYear1("2024-02-29T12:00:00Z")),
              "2/29/2024");
    // The refusals cover a date without a time, a day that February lacks, hour 24, a space in
    // place of the T, a sign within the year and fields without their leading zeros.
    for (const char* bad :
         {"", "2024-03-07", "2024-02-30T00:00:00Z", "2024-03-07T24:00:00Z", "2024-03-07 12:00:00Z",
          "+024-03-07T12:00:00Z", "2024-3-7T12:00:00ZZ"}) {
        EXPECT_FALSE(game::ServiceDate::secondsFromYear1(bad).has_value()) << bad;
    }
}

}  // namespace
