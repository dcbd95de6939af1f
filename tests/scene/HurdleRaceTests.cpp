/*
 * Runs the seeded 110 m hurdles race twice through the headless runner, once with scripted drags
 * and once without, and compares the player's hurdle counts and times.
 */
#include <gtest/gtest.h>

#include "game/flow/HeadlessRace.h"
#include "game/scene/HurdleSets.h"

namespace {

using game::RaceVocabulary;

// Both runs start from these settings, so the drag script is the only input that differs between
// them.
game::HeadlessRaceSettings hurdleRace() {
    game::HeadlessRaceSettings settings;
    settings.raceEvent = RaceVocabulary::RACE_EVENT_110MH;
    settings.bots = 1;
    settings.botDifficulty = 1.0f;
    settings.seed = 3;
    return settings;
}

TEST(HurdleRaceTest, TimedDragsClearEveryHurdleAndNoDragsHitThemAndLoseTime) {
    const int hurdles = game::hurdle_measures::k110mHurdles.count;
    game::HeadlessRaceSettings clearing = hurdleRace();
    clearing.hurdleInput = game::hurdleScript(RaceVocabulary::RACE_EVENT_110MH, 1.6f, 0.4f);
    const game::HeadlessRaceResult cleared = game::runHeadlessRace(clearing);

    const game::HeadlessRaceResult hitting = game::runHeadlessRace(hurdleRace());

    ASSERT_TRUE(cleared.playerFinished);
    ASSERT_TRUE(hitting.playerFinished);
    EXPECT_EQ(cleared.hurdlesCleared, hurdles);
    EXPECT_EQ(cleared.hurdleHits, 0);
    EXPECT_EQ(hitting.hurdlesCleared, 0);
    // Every touched hurdle counts once per box collider.
    EXPECT_EQ(hitting.hurdleHits, 3 * hurdles);
    // The half second of margin keeps a merely marginal slowdown from passing as lost time.
    EXPECT_GT(hitting.playerTime, cleared.playerTime + 0.5f);
}

}  // namespace
