/*
 * Pins the fixed vocabulary of races: the event names, the event lists, the status questions and
 * the kind of racer read from a tag. Most of it is checked as static functions of RaceManager
 * against small tables. Two parts touch state outside the call: unknown events write to the log,
 * and choosing an event from a seed restarts the shared random generator.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "game/race/RaceManager.h"

namespace {

using game::RaceManager;

TEST(RaceVocabularyTest, NamesOfEveryEventAndTheTotalScore) {
    struct Case {
        game::RaceEvent event;
        const char* shortName;
        const char* displayName;
    };
    engine::Log::clear();
    for (const Case& c :
         {Case{0, "60m", "60m dash"}, Case{1, "100m", "100m "}, Case{2, "200m", "200m dash"},
          Case{3, "400m", "400m run"}, Case{4, "110mH", "110m "}, Case{5, "400mH", "400m hurdles"},
          Case{100, "Total Score", "Combined total"}}) {
        EXPECT_EQ(RaceManager::RaceEventToString(c.event), c.shortName);
        EXPECT_EQ(RaceManager::RaceEventToStringFancy(c.event), c.displayName);
    }
    // The log was emptied before the loop, so this shows that looking up valid names, the total
    // score included, reports nothing.
    EXPECT_TRUE(engine::Log::recent().empty());
}

TEST(RaceVocabularyTest, OtherValuesLogOneErrorEachAndGiveEmpty) {
    engine::Log::setEcho(false);
    engine::Log::clear();
    EXPECT_EQ(RaceManager::RaceEventToString(6), "");
    EXPECT_EQ(RaceManager::RaceEventToString(-1), "");
    // The display-name lookup reports a bad value with the same text as the short-name lookup,
    // which is why the third log line must equal the first.
    EXPECT_EQ(RaceManager::RaceEventToStringFancy(6), "");
    engine::Log::setEcho(true);
    const auto lines = engine::Log::recent();
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "ERROR: RaceEventToString() -> 6 is not a race event");
    EXPECT_EQ(lines[1], "ERROR: RaceEventToString() -> -1 is not a race event");
    EXPECT_EQ(lines[2], lines[0]);
}

TEST(RaceVocabularyTest, EventArrays) {
    EXPECT_EQ(RaceManager::GetAllRaceEventsArray(),
              (std::vector<game::RaceEvent>{0, 1, 2, 3, 4, 5}));
    const auto vanilla = RaceManager::GetVanillaRaceEventsArray();
    EXPECT_EQ(vanilla, (std::vector<game::RaceEvent>{0, 1, 2, 3}));
    // The vanilla list is the full list without the hurdle events, so 4 and 5 are left out.
    for (game::RaceEvent e : vanilla) {
        EXPECT_FALSE(RaceManager::IsHurdleEvent(e));
    }
}

TEST(RaceVocabularyTest, EventFromSeedIsRepeatableAndReseedsTheSharedGenerator) {
    std::set<game::RaceEvent> seen;
    for (int seed = 0; seed < 200; ++seed) {
        const game::RaceEvent e = RaceManager::GetRaceEventFromRandomSeed(seed);
        ASSERT_TRUE(RaceManager::IsRaceEvent(e));
        EXPECT_EQ(RaceManager::GetRaceEventFromRandomSeed(seed), e);
        seen.insert(e);
    }
    // The 200 seeds have to reach all six events, which would fail if the draw left out either end
    // of the range.
    EXPECT_EQ(seen.size(), 6U);

    // The call seeds the shared generator with 77 and takes one draw. Whoever uses that generator
    // next continues from the second value of seed 77, whatever sequence was running before.
    RaceManager::GetRaceEventFromRandomSeed(77);
    const float after = engine::sharedRandom().value();
    engine::Random reference(77);
    // Takes the draw that picked the event, so that both generators stand at the same place.
    reference.range(0, 6);
    EXPECT_EQ(after, reference.value());
}

TEST(RaceVocabularyTest, AtLeastGoMeansGoOrFinished) {
    struct Case {
        game::RaceStatus status;
        bool atLeastGo;
        bool raceExists;
    };
    // A finished race still counts as at least go and still exists. An inactive one is neither, so
    // the two questions differ just for marks and set.
    for (const Case& c :
         {Case{RaceManager::STATUS_MARKS, false, true}, Case{RaceManager::STATUS_SET, false, true},
          Case{RaceManager::STATUS_GO, true, true}, Case{RaceManager::STATUS_FINISHED, true, true},
          Case{RaceManager::STATUS_INACTIVE, false, false}}) {
        EXPECT_EQ(RaceManager::IsAtLeastGo(c.status), c.atLeastGo) << c.status;
        EXPECT_EQ(RaceManager::RaceExists(c.status), c.raceExists) << c.status;
    }
}

TEST(RaceVocabularyTest, RacerKindIsTheTagUpToTheFirstBlank) {
    EXPECT_EQ(RaceManager::RacerKindOfTag("Ghost (Back End)"), "Ghost");
    EXPECT_EQ(RaceManager::RacerKindOfTag("Player"), "Player");
    RaceManager::SetDailyChallengeStatus(true);
    EXPECT_TRUE(RaceManager::DAILY_CHALLENGE);
    // The flag is static, so it is switched off again for the tests that follow.
    RaceManager::SetDailyChallengeStatus(false);
    EXPECT_FALSE(RaceManager::DAILY_CHALLENGE);
}

}  // namespace
