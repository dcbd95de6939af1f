#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "game/flow/HeadlessRace.h"

namespace {

using game::RaceVocabulary;

struct BotTimes {
    double mean = 0.0;
    int unfinished = 0;
    /// The largest gap between the fastest and the slowest bot of one race.
    float widestRace = 0.0f;
};

BotTimes botTimes(game::RaceEvent event, float difficulty, const std::vector<int>& seeds) {
    BotTimes times;
    int finished = 0;
    for (int seed : seeds) {
        game::HeadlessRaceSettings settings;
        settings.raceEvent = event;
        settings.bots = 7;
        settings.withPlayer = false;
        settings.botDifficulty = difficulty;
        settings.seed = seed;
        float fastest = 1e9f;
        float slowest = 0.0f;
        for (const auto& racer : game::runHeadlessRace(settings).racers) {
            if (racer.time < 0.0f) {
                ++times.unfinished;
                continue;
            }
            times.mean += racer.time;
            ++finished;
            fastest = std::min(fastest, racer.time);
            slowest = std::max(slowest, racer.time);
        }
        times.widestRace = std::max(times.widestRace, slowest - fastest);
    }
    times.mean /= std::max(finished, 1);
    return times;
}

// Six fields (42 bots): two fields' mean strays by more than a percent from the mean over
// many seeds, as much as the band leaves between the 100 m and the 200 m.
const std::vector<int> kSeeds{1, 2, 3, 4, 5, 6};

struct Reference {
    game::RaceEvent event;
    double seconds;
};

void PrintTo(const Reference& r, std::ostream* out) {
    *out << RaceVocabulary::RaceEventToString(r.event) << " in " << r.seconds << " s";
}

class CalibrationTest : public testing::TestWithParam<Reference> {};

// Guards the calibration of the racer template and the hurdle sets: difficulty-1 bots run
// each event's reference time of the bots' difficulty formula, within 3 %.
TEST_P(CalibrationTest, DifficultyOneBotsRunTheReferenceTime) {
    const Reference& r = GetParam();
    const BotTimes times = botTimes(r.event, 1.0f, kSeeds);
    EXPECT_EQ(times.unfinished, 0);
    EXPECT_NEAR(times.mean, r.seconds, r.seconds * 0.03);
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, CalibrationTest,
                         testing::Values(Reference{RaceVocabulary::RACE_EVENT_60M, 6.35},
                                         Reference{RaceVocabulary::RACE_EVENT_100M, 9.55},
                                         Reference{RaceVocabulary::RACE_EVENT_200M, 19.0},
                                         Reference{RaceVocabulary::RACE_EVENT_400M, 42.0},
                                         Reference{RaceVocabulary::RACE_EVENT_110MH, 12.75},
                                         Reference{RaceVocabulary::RACE_EVENT_400MH, 44.25}),
                         [](const testing::TestParamInfo<Reference>& info) {
                             return "Event" + RaceVocabulary::RaceEventToString(info.param.event);
                         });

// The field of a short sprint stays close, and the bots at the difficulty floor run about
// the reference time over their difficulty, as the difficulty formula intends (within 3 %).
TEST(CalibrationFloorTest, HundredMetreFieldIsCloseAndTheFloorRunsTheReferenceOverIt) {
    const BotTimes top = botTimes(RaceVocabulary::RACE_EVENT_100M, 1.0f, kSeeds);
    EXPECT_LT(top.widestRace, 1.0f);

    constexpr float kFloor = 0.65f;
    const BotTimes floor = botTimes(RaceVocabulary::RACE_EVENT_100M, kFloor, kSeeds);
    EXPECT_EQ(floor.unfinished, 0);
    const double aimed = 9.55 / kFloor;
    EXPECT_NEAR(floor.mean, aimed, aimed * 0.03);
}

}  // namespace
