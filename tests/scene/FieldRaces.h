#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/random/Random.h"
#include "engine/store/PreferenceStore.h"
#include "game/flow/HeadlessRace.h"

namespace scene_test {

/// One seeded race of an event at bot difficulty 1, its field chosen by the test: a
/// scripted player (clearing the hurdles in the hurdle events) and bots, or bots only. The
/// lanes are drawn as after a user's first race, at a clock second that draws the first
/// racer of the list (the player, or the first bot) into lane 5 whatever the field's size,
/// so that one racer's runs in fields of different sizes can be compared.
class FieldRace {
  public:
    static constexpr int kSeed = 3;
    static constexpr int kFirstLane = 5;

    explicit FieldRace(game::RaceEvent event) {
        settings_.raceEvent = event;
        settings_.seed = kSeed;
        settings_.botDifficulty = 1.0f;
        settings_.hurdleInput = game::hurdleScript(event, 1.6f, 0.4f);
        settings_.clockSecond = secondDrawingTheFirstLane();
    }

    FieldRace& withPlayer(int bots) {
        settings_.withPlayer = true;
        settings_.bots = bots;
        return *this;
    }
    FieldRace& botsOnly(int bots) {
        settings_.withPlayer = false;
        settings_.bots = bots;
        return *this;
    }
    /// Draws the racers as the app does (a headless race does not).
    FieldRace& shown() {
        settings_.shown = true;
        return *this;
    }

    game::HeadlessRaceResult run() const {
        // Lanes are drawn only once a first race has been finished (and the hurdle tips seen).
        engine::PreferenceStore store(":memory:");
        EXPECT_TRUE(store.setInt("finishedFirstRace", 1));
        EXPECT_TRUE(store.setInt("hasFirstRace_hurdles", 1));
        game::HeadlessRaceSettings settings = settings_;
        settings.store = &store;
        return game::runHeadlessRace(settings);
    }

    /// The racer in lane 5 (the first of the field) of the race run.
    game::HeadlessRacerResult inLane5() const {
        const game::HeadlessRaceResult result = run();
        const auto found =
            std::find_if(result.racers.begin(), result.racers.end(),
                         [](const game::HeadlessRacerResult& r) { return r.lane == kFirstLane; });
        EXPECT_NE(found, result.racers.end());
        return found != result.racers.end() ? *found : game::HeadlessRacerResult{};
    }

  private:
    // A lane draw reseeds the shared generator with the clock second and picks an index
    // among the lanes left (5, 4, 6, ... in a full field): index 0 is lane 5.
    static int secondDrawingTheFirstLane() {
        for (int second = 0; second < 60; ++second) {
            engine::Random draw(second);
            if (draw.range(0, 8) == 0) {
                return second;
            }
        }
        ADD_FAILURE() << "no clock second draws the first lane";
        return 0;
    }

    game::HeadlessRaceSettings settings_;
};

}  // namespace scene_test
