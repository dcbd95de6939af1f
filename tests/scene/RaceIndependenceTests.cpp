#include <gtest/gtest.h>

#include <string>

#include "FieldRaces.h"

namespace {

using game::RaceVocabulary;
using scene_test::FieldRace;

class RaceIndependenceTest : public testing::TestWithParam<game::RaceEvent> {};

// A racer's run is a function of its own inputs: the same racer with the same inputs crosses
// on the same tick with the same recorded motion alone and in a full field, where seven
// more racers run and every lane has its blocks and, in the hurdle events, its hurdles.
TEST_P(RaceIndependenceTest, ARunIsTheSameAloneAndInAFullField) {
    const game::RaceEvent event = GetParam();

    const game::HeadlessRacerResult inField = FieldRace(event).withPlayer(7).inLane5();
    const game::HeadlessRacerResult alone = FieldRace(event).withPlayer(0).inLane5();
    ASSERT_GT(inField.crossingTime, 0.0f);
    EXPECT_EQ(alone.crossingTime, inField.crossingTime) << "the player";
    EXPECT_EQ(alone.ghostText, inField.ghostText) << "the player's recorded run";

    const game::HeadlessRacerResult botInField = FieldRace(event).botsOnly(8).inLane5();
    const game::HeadlessRacerResult botAlone = FieldRace(event).botsOnly(1).inLane5();
    ASSERT_EQ(botInField.kind, "Bot");
    ASSERT_GT(botInField.crossingTime, 0.0f);
    EXPECT_EQ(botAlone.crossingTime, botInField.crossingTime) << "the bot";
    EXPECT_EQ(botAlone.ghostText, botInField.ghostText) << "the bot's recorded run";
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, RaceIndependenceTest,
                         testing::ValuesIn(RaceVocabulary::GetAllRaceEventsArray()),
                         [](const testing::TestParamInfo<game::RaceEvent>& info) {
                             return "Event" + RaceVocabulary::RaceEventToString(info.param);
                         });

}  // namespace
