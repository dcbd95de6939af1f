/*
 * Pins how ClothingManager turns seeds and flag numbers into mesh numbers, material numbers and
 * colours, then checks what setClothing leaves on a racer. The tests on the catalogue itself
 * compare with fixed tables or replayed draws, so the order and number of random draws count as
 * behaviour. Colour kits involve the one shared generator, so those tests reseed it before a call
 * instead of relying on what an earlier test left there. The last tests build racers in a scene
 * and read back their numbers, colours and renderers.
 */
#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "game/core/PlayerAttributes.h"
#include "game/creator/ClothingManager.h"
#include "game/creator/TextReader.h"
#include "game/scene/RacerTemplate.h"

namespace {

using game::ClothingManager;
using game::PlayerAttributes;

const ClothingManager& catalogue() {
    return ClothingManager::instance();
}

TEST(ClothingManagerTest, UseableMeshCountStopsAtTheFirstEmptyEntry) {
    struct Case {
        ClothingManager::MeshList list;
        int expected;
    };
    // In the first row "d" sits behind the gap and is not counted, so the result is 2 and not 3;
    // an empty list and a list that opens with a gap both give 0.
    for (const Case& c : {Case{{"a", "b", "", "d"}, 2}, Case{{"a", "b", "c", "d", "e"}, 5},
                          Case{{}, 0}, Case{{""}, 0}}) {
        EXPECT_EQ(ClothingManager::GetUseableMeshCount(c.list), c.expected);
    }
    EXPECT_EQ(ClothingManager::GetUseableMeshCount(catalogue().sleeveMeshes), 2);
}

TEST(ClothingManagerTest, RandomMeshNumbersFollowTheTableForAFixedSeed) {
    // Pinned: any change to the draw order shows here.
    struct Case {
        int seed;
        game::ArticleNumbers expected;
    };
    for (const Case& c :
         {Case{1, {0, 1, 1, 0, 0, 1, 2, 0, 0, 1}}, Case{42, {0, 3, 1, 0, 1, 0, 1, 1, 0, 2}},
          Case{-7, {0, 0, 0, 0, 2, 2, 0, 2, 0, 0}}}) {
        const game::ArticleNumbers got = catalogue().getRandomMeshNumbers(c.seed);
        EXPECT_EQ(got, c.expected) << "seed " << c.seed;
        EXPECT_EQ(got[0], 0);
        EXPECT_EQ(got[3], 0);
        if (got[1] == 1) {
            EXPECT_EQ(got[6], 2) << "a t-shirt takes the empty sleeve";
        }
    }
}

TEST(ClothingManagerTest, AT_ShirtSpendsNoDrawOnTheSleeve) {
    // Find a seed whose top is the t-shirt, then check the draws after it come one earlier
    // than for the same stream with a sleeve drawn.
    for (int seed = 0; seed < 200; ++seed) {
        const game::ArticleNumbers n = catalogue().getRandomMeshNumbers(seed);
        if (n[1] != 1) {
            continue;
        }
        // The replay needs the same seed and the same bounds in the same order. The four results
        // are thrown away because they only move the generator on, so the fifth draw is the one
        // compared with the wristband.
        engine::Random replay(seed);
        static_cast<void>(replay.range(0, 4));  // top
        static_cast<void>(replay.range(0, 4));  // bottoms
        static_cast<void>(replay.range(0, 3));  // socks
        static_cast<void>(replay.range(0, 3));  // headband
        EXPECT_EQ(n[7], replay.range(0, 3)) << "the wristband takes the sleeve's draw";
        return;
    }
    FAIL() << "no seed below 200 draws the t-shirt";
}

TEST(ClothingManagerTest, AFlagKitIsTheSameEveryTimeAndBuiltFromTheFlagsColours) {
    for (int flag : {0, 73, 238}) {
        // The two calls start from different generator states, so a kit colour that depended on a
        // shared draw would show up as a difference between them.
        engine::sharedRandom().reseed(5);
        const game::ArticleColors first = catalogue().getRandomColors(flag);
        engine::sharedRandom().reseed(99);
        const game::ArticleColors again = catalogue().getRandomColors(flag);
        EXPECT_EQ(first, again) << "flag " << flag;
        for (int index : {1, 2}) {
            const engine::Color c = game::TextReader::GetFlagNumberColor(flag, index);
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(first[static_cast<std::size_t>(index)][static_cast<std::size_t>(i)],
                            c[i], 1e-5f)
                    << "flag " << flag << " colour " << index;
            }
        }
    }
}

// With two materials the factor is 1, so a drawn value above 0.5 gives number 1 and one of exactly
// 0.5 gives 0. With a single skin the factor is 0, which keeps the first number at 0 whatever is
// drawn.
TEST(ClothingManagerTest, RandomMaterialNumbersFollowTheTableForAFixedSeed) {
    // Pinned: two materials per fabric list, one skin: value x (count - 1), halves to even.
    EXPECT_EQ(catalogue().getRandomMaterialNumbers(1),
              (game::ArticleNumbers{0, 0, 0, 0, 0, 1, 0, 0, 0, 1}));
}

// Compares channel by channel with a small tolerance, since the expected kits are written as
// rounded decimals.
void expectKit(const game::ArticleColors& got, const game::ArticleColors& want,
               const std::string& what) {
    for (std::size_t i = 0; i < want.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_NEAR(got[i][c], want[i][c], 2e-6f) << what << ": colour " << i;
        }
    }
}

TEST(ClothingManagerTest, KitsDrawTheirColoursInTheFixedOrder) {
    // Pinned: any change to the order of the draws shows here. A random kit is one hue at
    // full value with white and black; a flag kit is the flag's two colours, whatever the
    // generator held.
    constexpr game::TintColor W{1, 1, 1};
    constexpr game::TintColor K{0, 0, 0};
    struct Case {
        // Holds two kinds of number: a negative one seeds the shared generator for a random kit,
        // while zero or more is a flag number passed to getRandomColors. The loop below branches
        // on the sign.
        int seed;
        game::ArticleColors kit;
    };
    const game::TintColor hue77{0.4527327f, 0.891346f, 1.0f};
    const game::TintColor hue1000{0.5336168f, 0.3850154f, 1.0f};
    const game::TintColor white73{0.9945f, 0.9945f, 0.9945f};
    const game::TintColor red73{0.8549f, 0.222f, 0.222f};
    for (const Case& c : {
             Case{-77,
                  {{{0.2003589f, 0.07803977f, 7.191666e-05f},
                    hue77,
                    hue77,
                    W,
                    W,
                    W,
                    hue77,
                    hue77,
                    K,
                    hue77}}},
             Case{-1000,
                  {{{0.838551f, 0.6503946f, 0.5354576f},
                    hue1000,
                    hue1000,
                    hue1000,
                    W,
                    hue1000,
                    hue1000,
                    K,
                    W,
                    W}}},
             Case{73,
                  {{{0.6672743f, 0.4337035f, 0.3118001f},
                    white73,
                    red73,
                    W,
                    W,
                    white73,
                    W,
                    K,
                    W,
                    K}}},
         }) {
        if (c.seed < 0) {
            // A negative seed draws a new one; the kit is what the seed itself draws.
            engine::sharedRandom().reseed(c.seed);
            expectKit(ClothingManager::kitColors(std::nullopt), c.kit, std::to_string(c.seed));
        } else {
            engine::sharedRandom().reseed(3);
            expectKit(catalogue().getRandomColors(c.seed), c.kit, std::to_string(c.seed));
        }
    }
    engine::sharedRandom().reseed(8);
    const game::ArticleColors drawn = catalogue().getRandomColors(-77);
    // The first call may have moved the shared generator on, so it goes back to the same state;
    // only then does an equal kit show that -77 and -5 are treated alike.
    engine::sharedRandom().reseed(8);
    EXPECT_EQ(catalogue().getRandomColors(-5), drawn) << "any negative seed draws the same way";
}

class ClothingOnRacerTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    // The racer is built in the fixture's scene, and gtest makes a new fixture for each test, so a
    // returned reference must not be kept beyond the test. The tag decides which materials the
    // renderers get.
    PlayerAttributes& racer(const std::string& tag) {
        return *game::makeRacerFromTemplate(scene, "R", tag).getComponent<PlayerAttributes>();
    }
};

TEST_F(ClothingOnRacerTest, TheDefaultKitIsTheFlagsWithTheFixedSkin) {
    PlayerAttributes& att = racer("Player");
    // Set before setClothing, because the default kit takes its colours from this flag; the top is
    // compared with the flag's first colour below.
    att.flagNumber = 73;
    att.setClothing(PlayerAttributes::DEFAULT, -1);
    EXPECT_EQ(att.meshNumbers(), (game::ArticleNumbers{0, 0, 0, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(att.materialNumbers(), game::ArticleNumbers{});
    EXPECT_EQ(att.dummyRGB, (game::TintColor{0.8196079f, 0.7019608f, 0.4823529f}));
    EXPECT_EQ(att.smr_top->mesh, "Top_Singlet");
    EXPECT_EQ(att.smr_sleeve->mesh, "");
    const engine::Color first = game::TextReader::GetFlagNumberColor(73, 1);
    EXPECT_NEAR(att.topRGB[0], first.r, 1e-5f);
    // The player's renderers carry the outline and the two x-ray materials, one step later.
    ASSERT_EQ(att.smr_top->materials.size(), 4U);
    // The size is asserted first so that a shorter list ends the test instead of being indexed
    // past its end. The bot's first material below stays at 2000.
    EXPECT_EQ(att.smr_top->materials[0].renderQueue, 2001);
    EXPECT_EQ(att.smr_top->materials[2].name, "Xray");
}

TEST_F(ClothingOnRacerTest, ABotWearsItsKitWithAnOutlineAndNoXray) {
    PlayerAttributes& att = racer("Bot");
    att.setClothing(PlayerAttributes::RANDOM, 11);
    ASSERT_EQ(att.smr_top->materials.size(), 2U);
    EXPECT_EQ(att.smr_top->materials[0].renderQueue, 2000);
    EXPECT_GT(att.smr_top->materials[1].outlineThickness, 0.0f);
    EXPECT_EQ(att.smr_top->materials[0].colorTint.r, att.topRGB[0]);
    // A second racer with the same seed must match the first even though it is dressed later, so
    // the outfit depends on the seed and not on earlier draws.
    PlayerAttributes& twin = racer("Bot");
    twin.setClothing(PlayerAttributes::RANDOM, 11);
    EXPECT_EQ(twin.colors(), att.colors());
    EXPECT_EQ(twin.meshNumbers(), att.meshNumbers());
}

}  // namespace
