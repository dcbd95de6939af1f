/*
 * Pins the points given for race times, singly, summed over a list, and summed over the bests kept
 * in a store.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/store/PreferenceStore.h"
#include "game/race/ScoreCalculator.h"
#include "game/race/UserRecords.h"

namespace {

using game::ScoreCalculator;

// The event is used as an index without a check, so it must be from 0 to 5. The other five entries
// count as not run, which leaves the score to one event.
std::vector<float> onlyEvent(int event, float time) {
    std::vector<float> times(6, ScoreCalculator::NO_TIME);
    times[static_cast<std::size_t>(event)] = time;
    return times;
}

TEST(ScoreCalculatorTest, PointsOfSingleTimes) {
    struct Case {
        int event;
        float time;
        int points;
    };
    // Times of zero and below score alike, as -3 shows, and times that are too slow give 0 rather
    // than negative points.
    for (const Case c : {Case{1, 10.0f, 1206}, Case{0, 6.5f, 1210}, Case{3, 45.0f, 1180},
                         Case{1, 12.0f, 615}, Case{0, 0.0f, 7854}, Case{0, -3.0f, 7854},
                         Case{1, 17.0f, 0}, Case{1, 99999.0f, 0}, Case{5, 95.5f, 0}}) {
        EXPECT_EQ(ScoreCalculator::calculateScore(onlyEvent(c.event, c.time)), c.points)
            << "event " << c.event << " time " << c.time;
    }
}

TEST(ScoreCalculatorTest, SumsEventsAndSkipsMissingTimes) {
    EXPECT_EQ(ScoreCalculator::calculateScore({}), 0);
    // An entry of -1 means no time and adds nothing, whereas the -3 above was scored as a time.
    EXPECT_EQ(ScoreCalculator::calculateScore(std::vector<float>(6, -1.0f)), 0);
    // A list shorter than six scores the events it has.
    EXPECT_EQ(ScoreCalculator::calculateScore(std::vector<float>{6.5f, 10.0f}), 1210 + 1206);
}

TEST(ScoreCalculatorTest, UserTotalFromTheStoredBests) {
    engine::PreferenceStore store(":memory:");
    game::UserRecords records(store);
    EXPECT_EQ(ScoreCalculator::calculateScore_user(records), 0) << "no records at all";
    // Every event first gets the default time, which is worth no points. The later writes replace
    // three of them, and only events 1 and 3 score, 1206 + 1180 = 2386.
    for (int e = 0; e < 6; ++e) {
        ASSERT_TRUE(records.setUserRecord(e, game::UserRecords::DEFAULT_RECORD_TIME, "1/1/2024"));
    }
    ASSERT_TRUE(records.setUserRecord(1, 10.0f, "3/14/2023"));
    ASSERT_TRUE(records.setUserRecord(3, 45.0f, "3/14/2023"));
    // A best read from the older short form holds the largest float: no time.
    ASSERT_TRUE(records.setUserRecord(0, 3.4028235e38f, "3/14/2023"));
    EXPECT_EQ(ScoreCalculator::calculateScore_user(records), 1206 + 1180);
}

}  // namespace
