#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "FieldRaces.h"

namespace {

using game::RaceVocabulary;

// FNV-1a, 64 bits.
class Hash {
  public:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            addByte(static_cast<unsigned char>(c));
        }
    }
    void add(std::uint32_t word) {
        for (int i = 0; i < 4; ++i) {
            addByte((word >> (8 * i)) & 0xffu);
        }
    }
    void add(float value) { add(std::bit_cast<std::uint32_t>(value)); }
    std::uint64_t value() const { return value_; }

  private:
    void addByte(std::uint32_t byte) { value_ = (value_ ^ byte) * 0x100000001b3ULL; }

    std::uint64_t value_ = 0xcbf29ce484222325ULL;
};

// Every racer's lane, kind, time, crossing, energy left (all to the bit) and recorded run.
std::uint64_t resultHash(const game::HeadlessRaceResult& result) {
    Hash hash;
    for (const game::HeadlessRacerResult& racer : result.racers) {
        hash.add(static_cast<std::uint32_t>(racer.lane));
        hash.add(racer.kind);
        hash.add(racer.time);
        hash.add(racer.crossingTime);
        hash.add(racer.energy);
        hash.add(racer.ghostText);
    }
    return hash.value();
}

struct Pinned {
    game::RaceEvent event;
    std::uint64_t hash;
};

void PrintTo(const Pinned& p, std::ostream* out) {
    *out << RaceVocabulary::RaceEventToString(p.event);
}

class PinnedResultsTest : public testing::TestWithParam<Pinned> {};

// One seeded race per event (a scripted player and seven bots) gives exactly the pinned
// result: any drift of the simulation fails here loudly. A deliberate change of results
// re-pins them: the failures print each event's new hash, e.g. from the release build
//   build/release/tests/scene_tests --gtest_filter='EveryEvent/PinnedResultsTest.*'
TEST_P(PinnedResultsTest, ASeededRaceGivesThePinnedResult) {
    const game::HeadlessRaceResult result =
        scene_test::FieldRace(GetParam().event).withPlayer(7).run();
    ASSERT_EQ(result.racers.size(), 8u);
    const std::uint64_t hash = resultHash(result);
    EXPECT_EQ(hash, GetParam().hash) << "new hash: 0x" << std::hex << hash << "ULL";
}

// The app draws its racers and a headless race does not; the results are the same: nothing
// the simulation reads comes from what only shows.
TEST_P(PinnedResultsTest, ADrawnRaceGivesTheSameResult) {
    const game::HeadlessRaceResult result =
        scene_test::FieldRace(GetParam().event).withPlayer(7).shown().run();
    ASSERT_EQ(result.racers.size(), 8u);
    EXPECT_EQ(resultHash(result), GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEvent, PinnedResultsTest,
    testing::Values(Pinned{RaceVocabulary::RACE_EVENT_60M, 0x2115e81ffc664b20ULL},
                    Pinned{RaceVocabulary::RACE_EVENT_100M, 0xe9da0af2d026af0bULL},
                    Pinned{RaceVocabulary::RACE_EVENT_200M, 0x9db3881647ae3605ULL},
                    Pinned{RaceVocabulary::RACE_EVENT_400M, 0x680036a483e4f9ecULL},
                    Pinned{RaceVocabulary::RACE_EVENT_110MH, 0x1b83bcd58df28397ULL},
                    Pinned{RaceVocabulary::RACE_EVENT_400MH, 0x1653b1f8004d8c5dULL}),
    [](const testing::TestParamInfo<Pinned>& info) {
        return "Event" + RaceVocabulary::RaceEventToString(info.param.event);
    });

}  // namespace
