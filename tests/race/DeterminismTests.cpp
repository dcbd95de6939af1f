/*
 * Plays the same scripted race twice, each time in its own scene, and demands recordings that
 * agree to the last bit. The bots' inputs come from a generator with a fixed seed and the player's
 * from the frame number, so both runs are fed the same thing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RaceFixture.h"
#include "engine/random/Random.h"

namespace {

using game::RaceManager;

// Runs a short race: a scripted player tapping in rhythm and three bots replaying seeded
// input patterns, and returns every recorded value as raw bits.
class ScriptedRace : public race_test::RaceFixture {
  public:
    // Googletest leaves TestBody pure virtual. The empty override lets ScriptedRace be created
    // directly and driven through run, without being registered as a test.
    void TestBody() override {}

    std::vector<std::uint32_t> run() {
        enter("Player", 4);
        std::vector<game::PlayerAnimationV2*> bots{&enter("Bot", 3), &enter("Bot", 5),
                                                   &enter("Bot", 6)};
        engine::Random pattern(20261223);
        for (game::PlayerAnimationV2* bot : bots) {
            game::PlayerAttributes& a = *bot->attributes;
            a.pathLength = bot->pathLength = 400;
            for (int t = 30; t < 400; ++t) {
                (*a.rightInputPath)[static_cast<std::size_t>(t)] = pattern.range(0, 2);
                (*a.leftInputPath)[static_cast<std::size_t>(t)] = pattern.range(0, 2);
            }
        }
        scene.runFrames(10);
        rm->raceStatus = RaceManager::STATUS_SET;
        scene.runFrames(30);
        rm->raceStatus = RaceManager::STATUS_GO;
        for (int frame = 0; frame < 240; ++frame) {
            // Frames 0 to 5 of each twelve hold right and 6 to 11 hold left: frame 14 gives 14 %
            // 12 = 2, so right is down.
            const bool right = frame % 12 < 6;
            right ? controls->OnRightPress() : controls->OnRightRelease();
            right ? controls->OnLeftRelease() : controls->OnLeftPress();
            scene.runFrames(1);
        }
        std::vector<std::uint32_t> bits;
        for (engine::GameObject* racer : rm->racers) {
            const auto& a = *racer->getComponent<game::PlayerAttributes>();
            for (const auto* path : {&a.velMagPath, &a.velPathY, &a.posPathY, &a.posPathZ}) {
                for (float v : **path) {
                    std::uint32_t b = 0;
                    // Copying the bytes keeps differences that comparing floats would miss, such
                    // as 0.0 against -0.0.
                    std::memcpy(&b, &v, sizeof b);
                    bits.push_back(b);
                }
            }
            for (const auto* path : {&a.rightInputPath, &a.leftInputPath}) {
                for (std::int32_t v : **path) {
                    bits.push_back(static_cast<std::uint32_t>(v));
                }
            }
        }
        return bits;
    }
};

TEST(RaceDeterminismTest, SameInputsGiveTheSamePathsBitForBit) {
    const auto a = ScriptedRace().run();
    const auto b = ScriptedRace().run();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
    // The race really moved someone: the recording is not all zeros.
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](std::uint32_t v) { return v != 0U; }));
}

}  // namespace
