/*
 * Pins how the user's bests are written to and read from the preference store. A race best is one
 * text of time, colon and date under a key for its event, while the daily best is a plain number.
 * The cases cover the exact text, what is returned for missing or malformed entries, and a locale
 * that would change the decimal point.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <string>

#include "engine/store/PreferenceStore.h"
#include "game/race/UserRecords.h"

namespace {

using game::UserRecords;

class UserRecordsTest : public ::testing::Test {
  protected:
    engine::PreferenceStore store{":memory:"};
    UserRecords records{store};
};

TEST_F(UserRecordsTest, RecordTextIsTimeColonDate) {
    ASSERT_TRUE(records.setUserRecord(1, 10.52f, "3/14/2023"));
    EXPECT_EQ(store.getString("wr_local_100m"), "10.52:3/14/2023");
    // The time is written without trailing zeros: 13.1 and not 13.10, and the default as a bare
    // 99999.
    ASSERT_TRUE(records.setUserRecord(4, 13.1f, "1/5/2024"));
    EXPECT_EQ(store.getString("wr_local_110mH"), "13.1:1/5/2024");
    EXPECT_FLOAT_EQ(records.getUserRecordTime(4), 13.1f);
    EXPECT_EQ(records.getUserRecordDate(4), "1/5/2024");
    ASSERT_TRUE(records.setUserRecord(5, UserRecords::DEFAULT_RECORD_TIME, "1/5/2024"));
    EXPECT_EQ(store.getString("wr_local_400mH"), "99999:1/5/2024");
}

TEST_F(UserRecordsTest, MissingUnreadableAndForeignRecords) {
    EXPECT_EQ(records.getUserRecordTime(0), UserRecords::DEFAULT_RECORD_TIME);
    EXPECT_EQ(records.getUserRecordDate(0), "");
    // A time that cannot be read counts as no record, the same as a missing key.
    ASSERT_TRUE(store.setString("wr_local_60m", "fast:1/1/2024"));
    EXPECT_EQ(records.getUserRecordTime(0), UserRecords::DEFAULT_RECORD_TIME);
    // Without a colon the time is still read and the date is empty.
    ASSERT_TRUE(store.setString("wr_local_60m", "6.61"));
    EXPECT_FLOAT_EQ(records.getUserRecordTime(0), 6.61f);
    EXPECT_EQ(records.getUserRecordDate(0), "");
    // The date ends at the second colon, and what follows is ignored.
    ASSERT_TRUE(store.setString("wr_local_60m", "6.61:2/3/2024:extra"));
    EXPECT_EQ(records.getUserRecordDate(0), "2/3/2024");

    // Events outside 0 to 5 are refused on writing and read as 0, not as the default time. A
    // caller that compares times has to tell that 0 from a real best.
    for (int e : {-1, 6, 100}) {
        EXPECT_FALSE(records.setUserRecord(e, 10.0f, "1/1/2024"));
        EXPECT_EQ(records.getUserRecordTime(e), 0.0f);
        EXPECT_EQ(records.getUserRecordDate(e), "");
    }
}

TEST_F(UserRecordsTest, DailyBestDefaultsToTheLargestFloat) {
    // Unlike the 99999 of the race bests, this default is the largest float, so a first daily time
    // is always smaller.
    EXPECT_EQ(records.getUserDailyRecord(), 3.4028235e38f);
    ASSERT_TRUE(records.setUserDailyRecord(11.25f));
    EXPECT_EQ(records.getUserDailyRecord(), 11.25f);
    EXPECT_EQ(store.kindOf("wr_local_daily"), engine::PreferenceStore::Kind::Real);
}

/// A C++ locale that writes a decimal comma.
struct CommaPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(UserRecordsTest, TheRecordKeepsItsPointUnderADecimalCommaLocale) {
    // The new locale takes ownership of the facet, so it is not deleted here.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaPunctuation));
    // The C library's own locale too, where the machine has one that writes a comma.
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            break;
        }
    }
    // A new stream takes the global locale, so the probe shows that the comma is really in use.
    std::ostringstream probe;
    probe << 1.5;
    EXPECT_EQ(probe.str(), "1,5") << "the test locale is in force";

    // Results are only collected here. A fatal assertion would leave the test before the locales
    // are restored and affect the tests that follow.
    const bool written = records.setUserRecord(1, 9.87f, "1/5/2024");
    const std::string text = store.getString("wr_local_100m");
    const float readBack = records.getUserRecordTime(1);

    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(text, "9.87:1/5/2024");
    EXPECT_EQ(readBack, 9.87f);
}

}  // namespace
