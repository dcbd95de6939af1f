#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/scene/HeadlessRace.h"

namespace {

struct BotTimes {
    double mean = 0.0;
    float fastest = 1e9f;
    float slowest = 0.0f;
    int unfinished = 0;
};

BotTimes botTimes(game::RaceEvent event, float difficulty, std::vector<int> seeds) {
    BotTimes times;
    int finished = 0;
    for (int seed : seeds) {
        game::HeadlessRaceSettings settings;
        settings.raceEvent = event;
        settings.bots = 7;
        settings.withPlayer = false;
        settings.botDifficulty = difficulty;
        settings.seed = seed;
        for (const auto& racer : game::runHeadlessRace(settings).racers) {
            if (racer.time < 0.0f) {
                ++times.unfinished;
                continue;
            }
            times.mean += racer.time;
            ++finished;
            times.fastest = std::min(times.fastest, racer.time);
            times.slowest = std::max(times.slowest, racer.time);
        }
    }
    times.mean /= std::max(finished, 1);
    return times;
}

// Guards the calibration of the racer template: difficulty-1 bots run the reference time of
// the bots' difficulty formula (9.55 s), and the difficulty floor is clearly slower.
TEST(CalibrationTest, HundredMetreBotsRunTheReferenceTime) {
    const BotTimes top = botTimes(game::RaceVocabulary::RACE_EVENT_100M, 1.0f, {2, 11});
    EXPECT_EQ(top.unfinished, 0);
    EXPECT_NEAR(top.mean, 9.55, 9.55 * 0.03);
    EXPECT_LT(top.slowest - top.fastest, 1.0f);

    const BotTimes floor = botTimes(game::RaceVocabulary::RACE_EVENT_100M, 0.65f, {2, 11});
    EXPECT_EQ(floor.unfinished, 0);
    EXPECT_GT(floor.mean, 10.5);
    EXPECT_LT(floor.mean, 13.5);
}

}  // namespace
