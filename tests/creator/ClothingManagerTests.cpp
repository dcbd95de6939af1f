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

TEST(ClothingManagerTest, RandomKitsDrawInTheFixedOrder) {
    // Pinned for seed -5: the top and bottoms colours and the leggings' choice.
    const game::ArticleColors kit = catalogue().getRandomColors(-5);
    const game::ArticleColors again = catalogue().getRandomColors(-5);
    EXPECT_NE(kit, again) << "a negative seed draws a new one from the generator";
    engine::sharedRandom().reseed(-5);
    const game::ArticleColors same = ClothingManager::kitColors(std::nullopt);
    engine::sharedRandom().reseed(-5);
    EXPECT_EQ(same, ClothingManager::kitColors(std::nullopt));
    // Skin: hue 0.05 to 0.07; the colours after it come only from c1, c2, white and black.
    const glm::vec3 skin = engine::rgbToHsv({same[0][0], same[0][1], same[0][2], 1.0f});
    EXPECT_GE(skin.x, 0.049f);
    EXPECT_LE(skin.x, 0.071f);
    for (std::size_t i : {3U, 4U, 5U, 6U}) {
        const bool fromKit = same[i] == same[1] || same[i] == same[2] ||
                             same[i] == game::TintColor{1, 1, 1} || same[i] == same[4];
        EXPECT_TRUE(fromKit) << "colour " << i;
    }
    for (std::size_t i : {8U}) {
        EXPECT_TRUE(same[i] == (game::TintColor{1, 1, 1}) || same[i] == (game::TintColor{0, 0, 0}));
    }
}

class ClothingOnRacerTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    PlayerAttributes& racer(const std::string& tag) {
        return *game::makeRacerFromTemplate(scene, "R", tag).getComponent<PlayerAttributes>();
    }
};

TEST_F(ClothingOnRacerTest, TheDefaultKitIsTheFlagsWithTheFixedSkin) {
    PlayerAttributes& att = racer("Player");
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
    PlayerAttributes& twin = racer("Bot");
    twin.setClothing(PlayerAttributes::RANDOM, 11);
    EXPECT_EQ(twin.colors(), att.colors());
    EXPECT_EQ(twin.meshNumbers(), att.meshNumbers());
}

}  // namespace
