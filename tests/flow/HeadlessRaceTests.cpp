/*
 * Runs complete races without a window through runHeadlessRace and checks the result it returns:
 * finish, false starts, frame count and the printed result sheet. Settings go in by value or
 * through an input callback that plays the legs frame by frame. Several tests compare whole
 * results for equality, so they depend on the race being fully determined by its settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/store/PreferenceStore.h"
#include "game/flow/HeadlessRace.h"
#include "game/race/UserRecords.h"

namespace {

using game::HeadlessRaceSettings;
using game::runHeadlessRace;

// The search resumes one character after each hit, so overlapping matches count as well: "aa" is
// found twice in "aaa".
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(HeadlessRaceTest, ARaceStartsAsAPlayedOneAndWritesTheSheet) {
    HeadlessRaceSettings settings;
    settings.playerName = "Ana";
    const auto result = runHeadlessRace(settings);
    ASSERT_TRUE(result.playerFinished);
    EXPECT_EQ(result.falseStarts, 0);
    EXPECT_GT(result.playerTime, 5.0f);
    // The countdown ran first: 5 s of marks and set before the race time began.
    EXPECT_GT(result.frames, 60 * 5 + static_cast<int>(result.playerTime * 60.0f));
    EXPECT_NE(result.sheet.find("<sprite=668> 100m  <sprite=668>"), std::string::npos);
    // No store was given, so there is no earlier best to print.
    EXPECT_NE(result.sheet.find("<u>个人最好</u>\nNone</color>"), std::string::npos);
    EXPECT_EQ(count(result.sheet, "\n<color=blue>"), 1) << "the user's place is blue";
    // One line per finisher in the plain sheet, the winner's place first.
    EXPECT_EQ(count(result.plainSheet, "成绩\n1   "), 1);
    // Four places are listed and no fifth. The line break and the spaces after the digit keep the
    // count to the place column, so digits inside times do not match.
    EXPECT_EQ(count(result.plainSheet, "\n4   "), 1);
    EXPECT_EQ(count(result.plainSheet, "\n5   "), 0);
    EXPECT_NE(result.plainSheet.find("Ana"), std::string::npos);
}

TEST(HeadlessRaceTest, TheSameSettingsGiveTheSameRace) {
    HeadlessRaceSettings settings;
    settings.raceEvent = game::RaceVocabulary::RACE_EVENT_60M;
    settings.bots = 2;
    settings.seed = 77;
    const auto a = runHeadlessRace(settings);
    const auto b = runHeadlessRace(settings);
    EXPECT_EQ(a.sheet, b.sheet);
    // The times are floats compared exactly: a repeat must match to the last bit, not just
    // closely.
    EXPECT_EQ(a.playerTime, b.playerTime);
    EXPECT_EQ(a.frames, b.frames);
}

// However many frames the game ran before a race (menus, earlier races), the race runs the
// same: it starts its own grid of frames and fixed steps at the set.
TEST(HeadlessRaceTest, TheRaceIsTheSameWhateverRanBeforeIt) {
    HeadlessRaceSettings settings;
    settings.bots = 1;
    const auto first = runHeadlessRace(settings);
    ASSERT_TRUE(first.playerFinished);
    for (int before : {1, 2, 97}) {
        settings.framesBefore = before;
        const auto later = runHeadlessRace(settings);
        ASSERT_EQ(later.racers.size(), first.racers.size());
        for (std::size_t i = 0; i < first.racers.size(); ++i) {
            // The ghost text holds the racer's recorded run, so comparing it catches a difference
            // that would leave the finishing time unchanged.
            EXPECT_EQ(later.racers[i].ghostText, first.racers[i].ghostText)
                << before << " frames before, racer " << i;
        }
    }
}

TEST(HeadlessRaceTest, AFalseStartRerunsTheFieldAndABestIsKept) {
    // An in-memory database, so nothing is left on disk. The settings hold just its address, so it
    // has to outlive the race.
    engine::PreferenceStore store(":memory:");
    HeadlessRaceSettings settings;
    settings.bots = 1;
    settings.store = &store;
    bool jumped = false;
    // sinceGun counts frames from the gun and is negative in the set phase. The leg goes down at
    // -1, the last frame before the gun; jumped is then set by the first call from 0 on, which
    // keeps the next set phase still.
    settings.input = [&jumped](int sinceGun) {
        // Jump the gun in the first set phase only, then run.
        if (sinceGun < 0) {
            const bool jump = !jumped && sinceGun == -1;
            return game::ScriptedLegs{jump, false};
        }
        jumped = true;
        if (sinceGun < 10) {
            return game::ScriptedLegs{};
        }
        // The legs swap every six frames: frames 12 to 17 give 2, which is even, so right; 18 to
        // 23 give 3, so left.
        const bool right = sinceGun / 6 % 2 == 0;
        return game::ScriptedLegs{right, !right};
    };
    const auto result = runHeadlessRace(settings);
    EXPECT_EQ(result.falseStarts, 1);
    ASSERT_TRUE(result.playerFinished);
    EXPECT_NE(result.sheet.find(">PB</color>"), std::string::npos);
}

TEST(HeadlessRaceTest, APlayerWhoAlwaysJumpsTheGunNeverRaces) {
    HeadlessRaceSettings settings;
    settings.bots = 1;
    settings.input = [](int) { return game::ScriptedLegs{true, false}; };
    const auto result = runHeadlessRace(settings);
    // The run gives up at the first false start beyond the limit; otherwise this input would
    // restart the race for ever.
    EXPECT_EQ(result.falseStarts, HeadlessRaceSettings::MAX_FALSE_STARTS + 1);
    EXPECT_FALSE(result.playerFinished);
}

}  // namespace
