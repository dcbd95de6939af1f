#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RacerDataFormat.h"
#include "game/core/RacerFields.h"
#include "game/core/RacerLimits.h"

namespace {

using game::PlayerAttributes;
using game::RacerFields;

class RacerLimitsTest : public ::testing::Test {
  protected:
    /// A racer as its racer data string carries it, made by the record's own setters.
    RacerFields made(int setting, int seed, const char* tag = "Player") {
        engine::GameObject& object = scene.createObject("racer");
        object.tag = tag;
        auto& att = object.addComponent<PlayerAttributes>();
        att.setBodyProportions(setting, seed);
        att.setStats(setting, seed);
        att.setAnimations(setting, seed);
        const game::Decoded<RacerFields> fields =
            game::decodeRacerFields(game::encodeRacerData(att));
        EXPECT_TRUE(fields.ok()) << fields.reason();
        return fields.ok() ? *fields : RacerFields{};
    }

    engine::Scene scene;
};

// Every racer the setters make passes once it has been through its text: the default one and
// random ones (bots' and daily-challenge racers' bodies and stats), whatever the draws.
TEST_F(RacerLimitsTest, EveryRacerTheGameMakesPasses) {
    const game::DecodeStatus ok = game::checkRacerCanBeMade(made(PlayerAttributes::DEFAULT, -1));
    EXPECT_TRUE(ok.ok()) << ok.reason();
    for (int seed = 0; seed < 200; ++seed) {
        const game::DecodeStatus random =
            game::checkRacerCanBeMade(made(PlayerAttributes::RANDOM, seed));
        EXPECT_TRUE(random.ok()) << "seed " << seed << ": " << random.reason();
    }
}

// A racer with any value the game cannot give is refused, and the refusal names the value:
// an inflated stat, a stat that does not follow the body, a free value out of its range
// (with everything derived from it consistent), a derived body figure off its formula.
TEST_F(RacerLimitsTest, AnyValueTheGameCannotGiveIsRefusedByName) {
    struct Case {
        const char* field;
        std::function<void(RacerFields&)> forge;
    };
    const auto restat = [](RacerFields& r) {
        const game::RacerStats s = PlayerAttributes::StatsFor(r.legX, r.CRUISE);
        r.POWER = s.POWER;
        r.QUICKNESS = s.QUICKNESS;
        r.KNEE_DOMINANCE = s.KNEE_DOMINANCE;
        r.TURNOVER = s.TURNOVER;
        r.FITNESS = s.FITNESS;
        r.LAUNCH_POWER = s.LAUNCH_POWER;
    };
    const std::vector<Case> cases{
        {"POWER", [](RacerFields& r) { r.POWER *= 1.1f; }},
        {"FITNESS", [](RacerFields& r) { r.FITNESS += 0.05f; }},
        {"TURNOVER", [](RacerFields& r) { r.TURNOVER *= 1.001f; }},
        {"TRANSITION_PIVOT_SPEED", [](RacerFields& r) { r.TRANSITION_PIVOT_SPEED = 250.0f; }},
        {"CURVE_POWER", [](RacerFields& r) { r.CURVE_POWER = 1.2f; }},
        {"CRUISE",
         [&](RacerFields& r) {
             r.CRUISE = 1.3f;
             restat(r);
         }},
        {"legX",
         [&](RacerFields& r) {
             r.legX = 0.8f;
             r.armX = r.legX * r.armY;
             restat(r);
         }},
        {"torsoX", [](RacerFields& r) { r.torsoX = 1.5f; }},
        {"neckY", [](RacerFields& r) { r.neckY *= 1.1f; }},
        {"headX", [](RacerFields& r) { r.headX = 2.0f; }},
        {"armZ", [](RacerFields& r) { r.armZ += 0.1f; }},
        {"feetX",
         [](RacerFields& r) {
             r.feetX = 1.3f;
             r.feetZ = 1.3f;
         }},
        {"leadLeg", [](RacerFields& r) { r.leadLeg = 2; }},
        {"armSpeedExtendL", [](RacerFields& r) { r.armSpeedExtendL = 1.3f; }},
        {"armSpeedFlexR",
         [](RacerFields& r) {
             r.armSpeedFlexR = 0.5f;
             r.armSpeedExtendR = 1.5f;
         }},
    };
    const RacerFields honest = made(PlayerAttributes::RANDOM, 7);
    ASSERT_TRUE(game::checkRacerCanBeMade(honest).ok());
    for (const Case& c : cases) {
        RacerFields forged = honest;
        c.forge(forged);
        const game::DecodeStatus status = game::checkRacerCanBeMade(forged);
        EXPECT_FALSE(status.ok()) << c.field;
        EXPECT_NE(status.reason().find(c.field), std::string::npos)
            << c.field << ": " << status.reason();
    }
}

}  // namespace
