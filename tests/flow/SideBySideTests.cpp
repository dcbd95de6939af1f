/*
 * Checks that two headless races advanced in turn within one process give exactly the results each
 * gives when run alone. The settings of each race carry their own leg script, and the reference
 * runs come first. State shared between races, such as common input or random numbers, would show
 * up as a difference.
 */
#include <gtest/gtest.h>

#include <utility>

#include "game/flow/HeadlessRace.h"

namespace {

using game::RaceVocabulary;

game::HeadlessRaceSettings settings(game::RaceEvent event, std::int32_t seed,
                                    game::LegScript legs) {
    game::HeadlessRaceSettings s;
    s.raceEvent = event;
    s.bots = 5;
    s.seed = seed;
    s.input = std::move(legs);
    return s;
}

/// Everything a finished race shows of each racer, its whole recording included.
void expectSameRace(const game::HeadlessRaceResult& alone,
                    const game::HeadlessRaceResult& sideBySide) {
    // The loop below indexes both lists by the first one's size, so unequal sizes must stop here.
    ASSERT_EQ(alone.racers.size(), sideBySide.racers.size());
    EXPECT_EQ(alone.sheet, sideBySide.sheet);
    for (std::size_t i = 0; i < alone.racers.size(); ++i) {
        const auto& a = alone.racers[i];
        const auto& b = sideBySide.racers[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.lane, b.lane);
        // Times and energies are compared exactly, without tolerance, since the same inputs and
        // seed should repeat a race to the last digit.
        EXPECT_EQ(a.time, b.time) << a.name;
        EXPECT_EQ(a.energy, b.energy) << a.name;
        EXPECT_EQ(a.ghostText, b.ghostText) << a.name << ": the recordings differ";
    }
}

// Each race reads its own player's legs: two players pressing differently in one process,
// a frame of each in turn, run exactly as each runs alone.
TEST(SideBySideTest, TwoRacesInOneProcessRunAsEachAlone) {
    const game::HeadlessRaceSettings steady =
        settings(RaceVocabulary::RACE_EVENT_100M, 3, [](int frame) -> game::ScriptedLegs {
            // Legs alternate every seven frames from frame 10: 10 to 16 right, 17 to 23 left, 24
            // right again. The frame >= 10 test is needed because at frame 5 the integer division
            // gives 0, which would count as right.
            const bool right = frame >= 10 && (frame - 10) / 7 % 2 == 0;
            return {right, frame >= 10 && !right};
        });
    const game::HeadlessRaceSettings frantic =
        settings(RaceVocabulary::RACE_EVENT_60M, 4, [](int frame) -> game::ScriptedLegs {
            const bool right = frame >= 12 && (frame - 12) / 4 % 2 == 0;
            return {right, frame >= 12 && !right};
        });
    const game::HeadlessRaceResult steadyAlone = game::runHeadlessRace(steady);
    const game::HeadlessRaceResult franticAlone = game::runHeadlessRace(frantic);
    ASSERT_TRUE(steadyAlone.playerFinished);
    ASSERT_TRUE(franticAlone.playerFinished);
    // If both races ended alike, mixed-up inputs could go unnoticed.
    ASSERT_NE(steadyAlone.playerTime, franticAlone.playerTime);

    game::HeadlessRace first(steady);
    game::HeadlessRace second(frantic);
    for (bool running = true; running;) {
        // Both steps are taken before the results are combined; calling them inside the || would
        // leave the second race standing while the first still runs.
        const bool a = first.step();
        const bool b = second.step();
        running = a || b;
    }
    expectSameRace(steadyAlone, first.result());
    expectSameRace(franticAlone, second.result());
}

}  // namespace
