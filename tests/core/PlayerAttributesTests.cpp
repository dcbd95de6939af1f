/*
 * Puts racer records into an engine scene as components, runs their setup and copy methods and
 * compares the resulting fields with worked or pinned numbers. A setting argument chooses between
 * default values, random draws and what the record already holds, and the seed argument beside it
 * counts in some of these cases and is ignored in others. Tests of random results give a private
 * engine::Random the same seed and replay the draws, so they also fix the order of drawing. The
 * copy tests take a group name and show which fields belong to it and which data two records then
 * share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <regex>
#include <string>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RacerIdentitySources.h"

namespace {

using game::PlayerAttributes;

// Owns the scene, so the racers a test creates go away with the fixture and no objects carry over
// to the next test.
class PlayerAttributesTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The name sources are static and outlive the fixture. Without this reset, a lambda
        // installed by one test would still answer in the tests that run after it.
        game::RacerIdentitySources::randomBotName = nullptr;
        game::RacerIdentitySources::signedInDisplayName = nullptr;
    }

    // Tests hold several of these references at once, so they depend on the scene leaving existing
    // components where they are when more objects are created.
    PlayerAttributes& racer(const std::string& tag) {
        engine::GameObject& object = scene.createObject("racer");
        object.tag = tag;
        return object.addComponent<PlayerAttributes>();
    }

    engine::Scene scene;
};

// The back-end form of a tag gives the same colour as the plain kind. A tag that is not recognised
// leaves resultColor as it was, while resultTag is emptied in either case.
TEST_F(PlayerAttributesTest, StartPicksTheResultColourFromTheTag) {
    struct Case {
        const char* tag;
        const char* color;
    };
    for (const Case& c :
         {Case{"Player", "blue"}, Case{"Player (Back End)", "blue"}, Case{"Ghost", "#5962ff"},
          Case{"Bot (Back End)", "#323232"}, Case{"Untagged", "unchanged"}}) {
        PlayerAttributes& r = racer(c.tag);
        r.resultColor = "unchanged";
        r.resultTag = "<color=#007bff>PB</color>";
        // The colour is picked when the scene runs, not when the component is added, so both
        // fields can be preset to show which of them start-up overwrites.
        scene.runFrames(1);
        EXPECT_EQ(r.resultColor, c.color) << c.tag;
        EXPECT_EQ(r.resultTag, "") << c.tag;
    }
}

TEST_F(PlayerAttributesTest, DefaultStatsFromTheDefaultBody) {
    PlayerAttributes& r = racer("Player");
    // Stats are computed from the body proportions in the record, so these numbers hold for the
    // proportions a new record starts with.
    r.setStats(PlayerAttributes::DEFAULT, -1);
    EXPECT_NEAR(r.POWER, 2.846263f, 1e-6f);
    EXPECT_EQ(r.TRANSITION_PIVOT_SPEED, 200.0f);
    EXPECT_FLOAT_EQ(r.QUICKNESS, 0.95f);
    EXPECT_EQ(r.KNEE_DOMINANCE, 1.0f);
    EXPECT_EQ(r.TURNOVER, 1.0f);
    EXPECT_FLOAT_EQ(r.FITNESS, 1.0f);
    EXPECT_FLOAT_EQ(r.LAUNCH_POWER, 1.0f);
    EXPECT_EQ(r.CURVE_POWER, 1.0f);
    EXPECT_EQ(r.CRUISE, 0.75f);

    r.legX = 1.3f;
    // FROM_THIS leaves the stats alone: POWER stays at 2.846263 although legX has just changed,
    // and the seed 5 has no effect.
    r.setStats(PlayerAttributes::FROM_THIS, 5);
    EXPECT_NEAR(r.POWER, 2.846263f, 1e-6f);

    // DEFAULT recomputes from the present body. Legs at 1.3 raise POWER and FITNESS and lower
    // QUICKNESS, TURNOVER and LAUNCH_POWER, so a body has to be set before its stats.
    r.setStats(PlayerAttributes::DEFAULT, -1);
    EXPECT_GT(r.POWER, 2.846263f);
    EXPECT_GT(r.FITNESS, 1.0f);
    EXPECT_LT(r.QUICKNESS, 0.95f);
    EXPECT_LT(r.TURNOVER, 1.0f);
    EXPECT_LT(r.LAUNCH_POWER, 1.0f);
}

TEST_F(PlayerAttributesTest, RandomStatsAreRepeatableForASeed) {
    PlayerAttributes& a = racer("Bot");
    PlayerAttributes& b = racer("Bot");
    a.setStats(PlayerAttributes::RANDOM, 1234);
    b.setStats(PlayerAttributes::RANDOM, 1234);
    EXPECT_EQ(a.CRUISE, b.CRUISE);
    EXPECT_EQ(a.POWER, b.POWER);
    EXPECT_GE(a.CRUISE, 0.5f);
    EXPECT_LE(a.CRUISE, 1.0f);
    // With -1 the generator goes on where it stands.
    engine::sharedRandom().reseed(99);
    a.setStats(PlayerAttributes::RANDOM, -1);
    engine::Random reference(99);
    // CRUISE has to be the first value drawn after the reseed. An extra draw placed before it in
    // setStats would shift the sequence and fail here.
    EXPECT_EQ(a.CRUISE, reference.range(0.5f, 1.0f));
}

TEST_F(PlayerAttributesTest, BotArmsMirrorTheLeftSide) {
    for (int setting : {PlayerAttributes::DEFAULT, PlayerAttributes::RANDOM}) {
        PlayerAttributes& bot = racer("Bot (Back End)");
        // The setting value merely serves as a fixed seed, so the random case gives the same
        // numbers in each run.
        engine::sharedRandom().reseed(setting);
        bot.setAnimations(setting, -1);
        EXPECT_EQ(bot.armSpeedFlexR, bot.armSpeedFlexL);
        EXPECT_EQ(bot.armSpeedExtendR, bot.armSpeedExtendL);
        // Flex and extend speeds are complements around 1, so a flex speed of 0.9 goes with an
        // extend speed of 1.1.
        EXPECT_FLOAT_EQ(bot.armSpeedFlexL + bot.armSpeedExtendL, 2.0f);
        EXPECT_GE(bot.armSpeedFlexL, 0.9f);
        EXPECT_LE(bot.armSpeedFlexL, 1.1f);
    }
}

TEST_F(PlayerAttributesTest, RandomAnimationsDrawInOrderAndInstallTheFirstController) {
    PlayerAttributes& player = racer("Player");
    auto& animator = player.gameObject().addComponent<engine::Animator>();
    auto first = std::make_shared<engine::AnimatorController>();
    first->parameters = {{"right", engine::Animator::ParameterKind::Bool}};
    player.animator = &animator;
    player.animatorControllers = {first, std::make_shared<engine::AnimatorController>()};
    player.animatorNum = 1;

    engine::sharedRandom().reseed(4);
    // The seed 12345 has no effect on these draws: the results below match a generator seeded with
    // 4, which is where the shared one stood before the call.
    player.setAnimations(PlayerAttributes::RANDOM, 12345);
    engine::Random reference(4);
    // One integer draw, 0 or 1, comes before the two flex speeds. The extend speed is computed
    // from the flex speed, so it takes no draw of its own.
    EXPECT_EQ(player.leadLeg, reference.range(0, 2));
    EXPECT_EQ(player.armSpeedFlexL, reference.range(0.9f, 1.1f));
    EXPECT_EQ(player.armSpeedFlexR, reference.range(0.9f, 1.1f));
    EXPECT_EQ(player.armSpeedExtendR, 2.0f - player.armSpeedFlexR);
    // The random setting does not keep the controller chosen before: animatorNum goes from 1 back
    // to 0, and the entry at index 0 is installed in the animator.
    EXPECT_EQ(player.animatorNum, 0);
    EXPECT_EQ(animator.controller(), first);
    EXPECT_TRUE(animator.hasParameter("right"));
}

TEST_F(PlayerAttributesTest, GeneratedIdsAndFlagNumbers) {
    // An ID joins the two names and nine digits with underscores. Blanks inside a name are kept,
    // as in "Ana 7".
    const std::string id = PlayerAttributes::generateID("Mia", "Ana 7", 9);
    EXPECT_TRUE(std::regex_match(id, std::regex("Mia_Ana 7_[0-9]{9}"))) << id;
    // If the draws are even, 5000 of them reach each of the 239 numbers about 21 times, so a bound
    // that is off by one would very probably show.
    for (int i = 0; i < 5000; ++i) {
        const int flag = PlayerAttributes::GetRandomFlagNumber();
        ASSERT_GE(flag, 0);
        ASSERT_LT(flag, 239);
    }
}

TEST_F(PlayerAttributesTest, SetInfoDrawsANameAndFlagOnlyForRandom) {
    game::RacerIdentitySources::randomBotName = [] { return std::string("Zoe"); };
    game::RacerIdentitySources::signedInDisplayName = [] { return std::string("Me"); };
    PlayerAttributes& r = racer("Bot");
    // The name comes from randomBotName and goes into the ID together with the signed-in display
    // name, so it must be set before the ID is built.
    r.setInfo(PlayerAttributes::RANDOM);
    EXPECT_EQ(r.racerName, "Zoe");
    EXPECT_GE(r.flagNumber, 0);
    EXPECT_TRUE(std::regex_match(r.id, std::regex("Zoe_Me_[0-9]{9}"))) << r.id;

    PlayerAttributes& custom = racer("Player");
    custom.racerName = "Kim";
    custom.flagNumber = 73;
    // With DEFAULT the name and flag stay as the caller set them, but a new ID is still built from
    // that name.
    custom.setInfo(PlayerAttributes::DEFAULT);
    EXPECT_EQ(custom.racerName, "Kim");
    EXPECT_EQ(custom.flagNumber, 73);
    EXPECT_TRUE(custom.id.starts_with("Kim_Me_"));
}

TEST_F(PlayerAttributesTest, SetPathsReplacesTheArraysAndKeepsTheLength) {
    PlayerAttributes& r = racer("Player");
    r.setPaths(3);
    (*r.velMagPath)[0] = 5.0f;
    // This second owner keeps the previous array alive after setPaths swaps in new ones, so the
    // test can show that the old recording was not cleared in place.
    const auto old = r.velMagPath;
    r.pathLength = 2;
    r.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    // setPaths gives the arrays room without saying how much is recorded: pathLength stays at 2
    // while the arrays grow to 9000 entries.
    EXPECT_EQ(r.pathLength, 2);
    EXPECT_NE(r.velMagPath, old);
    EXPECT_EQ(r.velMagPath->size(), 9000U);
    EXPECT_EQ(r.hurdleInputPath->size(), 9000U);
    EXPECT_EQ((*r.velMagPath)[0], 0.0f);
    EXPECT_EQ((*old)[0], 5.0f);
}

TEST_F(PlayerAttributesTest, PersonalBestsArePaddedToSixEvents) {
    // Lists shorter than six are filled up with -1, so four times gain two entries. Lists of six
    // or more come back unchanged, and the seventh entry is not cut off.
    EXPECT_EQ(PlayerAttributes::CopyPersonalBestsFromOther({10.0f, 11.0f, 22.0f, 48.0f}),
              (std::vector<float>{10.0f, 11.0f, 22.0f, 48.0f, -1.0f, -1.0f}));
    const std::vector<float> six{6.5f, 9.9f, 20.0f, 45.0f, 13.0f, 50.0f};
    EXPECT_EQ(PlayerAttributes::CopyPersonalBestsFromOther(six), six);
    const std::vector<float> seven{1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(PlayerAttributes::CopyPersonalBestsFromOther(seven), seven);
}

// Prepares a filled source and an untouched target, so a field that was copied can be told from
// one still at its starting value.
class CopyGroupTest : public PlayerAttributesTest {
  protected:
    void SetUp() override {
        PlayerAttributes& s = source;
        s.id = "Src_Me_123456789";
        s.racerName = "Src";
        s.flagNumber = 12;
        s.personalBests = {10.0f, 11.0f, 22.0f, 48.0f};
        s.totalScore = 4321;
        s.resultString = "1st";
        s.POWER = 3.0f;
        s.CRUISE = 0.6f;
        s.pathLength = 2;
        s.leanLockTick = 500;
        // The arrays have four entries but pathLength says two, so copying the length cannot be
        // confused with taking the size of an array.
        s.setPaths(4);
        s.dummyMeshNumber = 4;
        s.dummyMaterialNumber = 5;
        s.topMeshNumber = 1;
        s.leggingsMaterialNumber = 3;
        s.dummyRGB = {0.1f, 0.2f, 0.3f};
        s.leggingsRGB = {0.4f, 0.5f, 0.6f};
        s.legX = 1.05f;
        s.height = 72.0f;
        s.leadLeg = 1;
        s.armSpeedFlexR = 1.05f;
    }
    // These initialisers call racer(), which needs the scene. That works because the base fixture,
    // scene included, is constructed before the members of this class.
    PlayerAttributes& source = racer("Bot");
    PlayerAttributes& target = racer("Bot");
};

TEST_F(CopyGroupTest, ClothingKeepsTheBodysOwnMeshAndMaterialButCopiesEveryTint) {
    target.copyAttributesFromOther(source.gameObject(), "clothing");
    // The body's own mesh and material stay at 0 although the source has 4 and 5. Its tint does
    // travel, which the dummyRGB check below covers.
    EXPECT_EQ(target.dummyMeshNumber, 0);
    EXPECT_EQ(target.dummyMaterialNumber, 0);
    EXPECT_EQ(target.topMeshNumber, 1);
    EXPECT_EQ(target.leggingsMaterialNumber, 3);
    EXPECT_EQ(target.dummyRGB, source.dummyRGB);
    EXPECT_EQ(target.leggingsRGB, source.leggingsRGB);
    // Tints are copied by value, so a later change in the source must not reach the target.
    source.dummyRGB[0] = 0.9f;
    EXPECT_EQ(target.dummyRGB[0], 0.1f);
    EXPECT_EQ(target.racerName, "");
}

TEST_F(CopyGroupTest, GhostDataSharesTheRecording) {
    target.copyAttributesFromOther(source.gameObject(), "ghost data");
    EXPECT_EQ(target.pathLength, 2);
    EXPECT_EQ(target.leanLockTick, 500);
    (*source.velMagPath)[1] = 7.5f;
    // Both records point to the same array, so a write through the source shows up in the target.
    // Code that records over a shared path would change both; setPaths gives a record arrays of
    // its own.
    EXPECT_EQ((*target.velMagPath)[1], 7.5f);
    EXPECT_EQ(target.POWER, 0.0f);
}

TEST_F(CopyGroupTest, AllCopiesIdentityAndEveryGroup) {
    target.copyAttributesFromOther(source.gameObject(), "all");
    EXPECT_EQ(target.id, source.id);
    EXPECT_EQ(target.flagNumber, 12);
    // The source lists four times and the target ends up with six, so the copy pads the list on
    // the way.
    EXPECT_EQ(target.personalBests.size(), 6U);
    EXPECT_EQ(target.personalBests[3], 48.0f);
    EXPECT_EQ(target.totalScore, 4321);
    EXPECT_EQ(target.resultString, "1st");
    EXPECT_EQ(target.POWER, 3.0f);
    // Comparing the pointers rather than the contents shows that "all" shares the recording just
    // as "ghost data" does.
    EXPECT_EQ(target.velMagPath, source.velMagPath);
    EXPECT_EQ(target.topMeshNumber, 1);
    EXPECT_EQ(target.dummyMeshNumber, 0);
    EXPECT_EQ(target.legX, 1.05f);
    EXPECT_EQ(target.height, 72.0f);
    EXPECT_EQ(target.leadLeg, 1);
    EXPECT_EQ(target.armSpeedFlexR, 1.05f);
}

TEST_F(CopyGroupTest, InfoAndUnknownGroupsAndAMissingRecord) {
    target.copyAttributesFromOther(source.gameObject(), "info");
    EXPECT_EQ(target.racerName, "Src");
    EXPECT_EQ(target.totalScore, 4321);
    // "info" brings the name and the score but leaves the ID empty and the flag at -1; those two
    // arrive with "all".
    EXPECT_EQ(target.id, "");
    EXPECT_EQ(target.flagNumber, -1);

    // A name that matches no group leaves the stats untouched, so a misspelt group shows up as
    // missing data.
    target.copyAttributesFromOther(source.gameObject(), "Stats");
    EXPECT_EQ(target.POWER, 0.0f);

    engine::GameObject& bare = scene.createObject("bare");
    engine::Log::setEcho(false);
    engine::Log::clear();
    // An object without a PlayerAttributes component gives one log entry and leaves the target as
    // it was.
    target.copyAttributesFromOther(bare, "all");
    engine::Log::setEcho(true);
    EXPECT_EQ(engine::Log::count("has no racer record"), 1);
    EXPECT_EQ(target.id, "");
}

TEST_F(PlayerAttributesTest, BodyProportionsScaleTheBonesAndUpdateTheFigures) {
    PlayerAttributes& r = racer("Bot");
    engine::GameObject& thigh = scene.createObject("thighRight", &r.gameObject());
    engine::GameObject& shin = scene.createObject("shinRight", &r.gameObject());
    engine::GameObject& foot = scene.createObject("footRight", &r.gameObject());
    r.thighRight = &thigh;
    r.shinRight = &shin;
    r.footRight = &foot;

    r.setBodyProportions(PlayerAttributes::DEFAULT, -1);
    EXPECT_EQ(r.height, 70.0f);
    EXPECT_EQ(r.weight, 70.0f);

    r.setBodyProportions(PlayerAttributes::RANDOM, 2024);
    EXPECT_EQ(r.feetX, 1.0f);  // the thigh was at scale 1 before the call
    EXPECT_EQ(r.feetZ, 1.0f);
    EXPECT_EQ(r.legY, 1.0f);
    // The neck undoes the torso's stretch along Y and the head then takes the torso's factor, so
    // the product of the three along that axis is torsoY again.
    EXPECT_FLOAT_EQ(r.neckY * r.torsoY, 1.0f);
    EXPECT_FLOAT_EQ(r.headY, r.torsoY);
    EXPECT_EQ(thigh.localScale().x, r.legX);
    // The shin takes the reciprocal of the leg scale. With legX at 1.05 that is 1 / 1.05 =
    // 0.952381, as checked further down.
    EXPECT_FLOAT_EQ(shin.localScale().y, 1.0f / r.legX);

    r.legX = 1.05f;
    r.setBodyProportions(PlayerAttributes::FROM_THIS, -1);
    EXPECT_NEAR(shin.localScale().y, 0.952381f, 1e-6f);
    const float once = r.height;
    r.setBodyProportions(PlayerAttributes::FROM_THIS, -1);
    // FROM_THIS computes the new height from the present one, so a repeated call scales it again.
    // Callers must not treat it as a harmless refresh.
    EXPECT_NE(r.height, once);

    // The next random body reads the thigh's current scale for the feet.
    r.setBodyProportions(PlayerAttributes::RANDOM, 7);
    // The preceding FROM_THIS calls left the thigh at 1.05, so the feet get 2 - 1.05 = 0.95.
    EXPECT_FLOAT_EQ(r.feetX, 2.0f - 1.05f);
}

TEST_F(PlayerAttributesTest, HeightAndWeightFollowTheProportionsOnEveryCall) {
    // From height 70 and weight 70: height x neckX^0.05 x sqrt(torsoX) x sqrt(legX), then
    // weight x (height / 70)^2.48 x (torsoY x torsoZ)^0.8 with the new height.
    struct Case {
        float torsoX, torsoY, torsoZ, neckX, legX;
        int calls;
        float height, weight;
    };
    // For torsoX 1.21 one call gives 70 x sqrt(1.21) = 77, then 70 x 1.1^2.48 = 88.66. A second
    // call gives 84.7 and multiplies 88.66 by 1.21^2.48, which is 142.25: the height is compared
    // with 70 again, not with the 77 before it.
    for (const Case& c : {
             Case{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1, 70.0f, 70.0f},
             Case{1.21f, 1.0f, 1.0f, 1.0f, 1.0f, 1, 77.0f, 88.66493f},
             Case{1.0f, 1.0f, 1.0f, 1.0f, 1.05f, 1, 71.72866f, 74.36572f},
             Case{1.0f, 1.2f, 0.8f, 1.5f, 1.0f, 1, 71.43361f, 71.24434f},
             Case{1.21f, 1.0f, 1.0f, 1.0f, 1.0f, 2, 84.7f, 142.2524f},
         }) {
        PlayerAttributes& r = racer("Bot");
        r.height = r.weight = 70.0f;
        r.torsoX = c.torsoX;
        r.torsoY = c.torsoY;
        r.torsoZ = c.torsoZ;
        r.neckX = c.neckX;
        r.legX = c.legX;
        for (int i = 0; i < c.calls; ++i) {
            r.setBodyProportions(PlayerAttributes::FROM_THIS, -1);
        }
        EXPECT_NEAR(r.height, c.height, c.height * 1e-6f) << c.torsoX << " " << c.calls;
        EXPECT_NEAR(r.weight, c.weight, c.weight * 1e-6f) << c.torsoX << " " << c.calls;
    }
}

TEST_F(PlayerAttributesTest, ARandomBodyDrawsItsFactorsInTheFixedOrder) {
    // Pinned for seed 2024: torsoX, torsoY, torsoZ, neckX, leg scale, in that order.
    PlayerAttributes& r = racer("Bot");
    r.setBodyProportions(PlayerAttributes::RANDOM, 2024);
    struct Case {
        const char* name;
        float got, want;
    };
    // The arms offset the torso's bulk: an average of about 1.01263 leaves 0.98737 for armY and
    // armZ, and armX multiplies that by the leg scale.
    const float torsoAverage = (1.030786f + 0.9945785f + 1.012527f) / 3.0f;
    // The derived rows are written as formulas over the five pinned draws. Along X the head is 1 /
    // (neckX x torsoX), about 0.7248, so torso, neck and head multiply to 1.
    for (const Case& c : {
             Case{"torsoX", r.torsoX, 1.030786f},
             Case{"torsoY", r.torsoY, 0.9945785f},
             Case{"torsoZ", r.torsoZ, 1.012527f},
             Case{"neckX", r.neckX, 1.338489f},
             Case{"neckY", r.neckY, 1.0f / 0.9945785f},
             Case{"neckZ", r.neckZ, 2.0f - 1.012527f},
             Case{"headX", r.headX, 1.0f / (1.338489f * 1.030786f)},
             Case{"headY", r.headY, 0.9945785f},
             Case{"headZ", r.headZ, 1.0f / (2.0f - 1.012527f)},
             Case{"armX", r.armX, 1.020793f * (2.0f - torsoAverage)},
             Case{"armY", r.armY, 2.0f - torsoAverage},
             Case{"armZ", r.armZ, 2.0f - torsoAverage},
             Case{"legX", r.legX, 1.020793f},
             Case{"legY", r.legY, 1.0f},
             Case{"legZ", r.legZ, 1.0f},
             Case{"feetX", r.feetX, 1.0f},
             Case{"feetY", r.feetY, 1.0f},
             Case{"feetZ", r.feetZ, 1.0f},
             Case{"height", r.height, 72.85879f},
             Case{"weight", r.weight, 77.74034f},
         }) {
        // The tolerance is relative, so factors near 1 and a height near 73 are held to the same
        // precision.
        EXPECT_NEAR(c.got, c.want, std::abs(c.want) * 2e-6f) << c.name;
    }
}

TEST_F(PlayerAttributesTest, DefaultClothingNumbers) {
    PlayerAttributes& r = racer("Player");
    auto& body = scene.createObject("body", &r.gameObject()).addComponent<engine::MeshRenderer>();
    // The tint is written into the renderer's first material, so that entry has to exist before
    // setClothing runs.
    body.materials.resize(1);
    r.smr_dummy = &body;
    r.topMeshNumber = 3;
    r.flagNumber = 73;
    r.setClothing(PlayerAttributes::DEFAULT, -1);
    EXPECT_EQ(r.topMeshNumber, 0);
    EXPECT_EQ(r.sleeveMeshNumber, 2);
    EXPECT_EQ(r.leggingsMaterialNumber, 0);
    EXPECT_EQ(r.dummyRGB, (game::TintColor{0.8196079f, 0.7019608f, 0.4823529f}));
    EXPECT_EQ(body.materials[0].colorTint.g, 0.7019608f);

    r.topMeshNumber = 3;
    // FROM_THIS keeps the numbers in the record, where DEFAULT had put the top back to 0.
    r.setClothing(PlayerAttributes::FROM_THIS, -1);
    EXPECT_EQ(r.topMeshNumber, 3);
}

}  // namespace
