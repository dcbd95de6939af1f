// The app's loop: display time paid out in whole simulation frames, and poses drawn between
// two frames without the simulation seeing them.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/scene/FixedFrameClock.h"
#include "engine/scene/PoseBlend.h"
#include "engine/scene/Scene.h"

namespace {

using engine::FixedFrameClock;
using engine::Vec3;

constexpr double kFrame = FixedFrameClock::kFrameSeconds;

struct Display {
    const char* name;
    std::vector<double> frameSeconds;
    /// Simulation frames due after each display frame.
    std::vector<int> due;
    double blendAfter;
};

// Frames due follow the display time summed, never the display's rate: a fast display waits,
// a slow one catches up by at most the cap, and a stall is dropped rather than paid out later.
TEST(FixedFrameClockTest, PaysOutWholeFramesOfTheDisplayTimeUpToTheCap) {
    const std::vector<Display> displays{
        {"steady 60 Hz", {kFrame, kFrame, kFrame}, {1, 1, 1}, 0.0},
        {"120 Hz", {kFrame / 2, kFrame / 2, kFrame / 2}, {0, 1, 0}, 0.5},
        {"30 Hz", {2 * kFrame, 2 * kFrame}, {2, 2}, 0.0},
        {"uneven", {0.004, 0.050, 0.004}, {0, 3, 0}, (0.058 - 3 * kFrame) / kFrame},
        {"a stall of a second, then steady",
         {1.0 + kFrame / 4, kFrame},
         {FixedFrameClock::kMaxCatchUpFrames, 1},
         0.25},
        {"a clock that went back", {kFrame / 2, -1.0, kFrame / 2}, {0, 0, 1}, 0.0},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        FixedFrameClock clock;
        std::vector<int> due;
        for (double seconds : d.frameSeconds) {
            due.push_back(clock.framesFor(seconds));
        }
        EXPECT_EQ(due, d.due);
        EXPECT_NEAR(clock.blend(), d.blendAfter, 1e-6);
        EXPECT_GE(clock.blend(), 0.0);
        EXPECT_LT(clock.blend(), 1.0);
    }
}

// The rounding of many summed display times loses no frame and adds none: a minute at 144 Hz
// or at 60 Hz is 3600 simulation frames.
TEST(FixedFrameClockTest, AMinuteOfDisplayFramesIsAMinuteOfSimulationFrames) {
    for (const int hertz : {60, 144}) {
        FixedFrameClock clock;
        int frames = 0;
        for (int i = 0; i < 60 * hertz; ++i) {
            frames += clock.framesFor(1.0 / hertz);
        }
        EXPECT_EQ(frames, 3600) << hertz << " Hz";
    }
}

class PoseBlendTest : public testing::Test {
  protected:
    engine::Scene scene;
    engine::GameObject& runner = scene.createObject("runner");
    engine::GameObject& placed = scene.createObject("placed");
    engine::GameObject& still = scene.createObject("still");
    engine::PoseBlend poses;
};

// Drawn halfway, a moved object stands halfway; one placed far in a frame and one made after
// the frame began stand where they are; afterwards every simulated pose is back as it was.
TEST_F(PoseBlendTest, DrawsMovedObjectsBetweenFramesAndPutsTheSimulatedPosesBack) {
    still.setLocalPosition(Vec3(3.0f, 0.0f, 0.0f));
    poses.remember(scene);
    runner.setLocalPosition(Vec3(0.0f, 0.0f, 0.2f));
    placed.setLocalPosition(Vec3(0.0f, 0.0f, engine::PoseBlend::kSnapDistance * 2));
    engine::GameObject& born = scene.createObject("born");
    born.setLocalPosition(Vec3(1.0f, 1.0f, 1.0f));

    poses.apply(scene, 0.5f);
    EXPECT_EQ(runner.localPosition(), Vec3(0.0f, 0.0f, 0.1f));
    EXPECT_EQ(placed.localPosition(), Vec3(0.0f, 0.0f, engine::PoseBlend::kSnapDistance * 2));
    EXPECT_EQ(born.localPosition(), Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(still.localPosition(), Vec3(3.0f, 0.0f, 0.0f));

    // A second draw of the same frame blends from the simulated pose, not the drawn one.
    poses.apply(scene, 0.25f);
    EXPECT_EQ(runner.localPosition(), Vec3(0.0f, 0.0f, 0.05f));
    poses.restore();
    EXPECT_EQ(runner.localPosition(), Vec3(0.0f, 0.0f, 0.2f));
    EXPECT_EQ(placed.localPosition(), Vec3(0.0f, 0.0f, engine::PoseBlend::kSnapDistance * 2));
}

// The poses are kept from frame to frame: each draw blends from where the last frame started,
// whether the object moved in the frame before, was placed far and then moved a little, stood
// still a while, or lost a neighbour to destruction; a draw with no frame run blends again.
TEST_F(PoseBlendTest, BlendsFromTheLastFrameOverManyFrames) {
    engine::GameObject& doomed = scene.createObject("doomed");
    const auto frame = [&](auto simulate) {
        poses.remember(scene);
        simulate();
        scene.runFrames(1);
        poses.apply(scene, 0.5f);
    };
    frame([&] { runner.setLocalPosition(Vec3(0.0f, 0.0f, 1.0f)); });
    EXPECT_EQ(runner.localPosition(), Vec3(0.0f, 0.0f, 0.5f));
    poses.restore();

    frame([&] {
        runner.setLocalPosition(Vec3(0.0f, 0.0f, 2.0f));
        placed.setLocalPosition(Vec3(0.0f, 0.0f, engine::PoseBlend::kSnapDistance * 2));
    });
    EXPECT_EQ(runner.localPosition(), Vec3(0.0f, 0.0f, 1.5f));
    EXPECT_EQ(placed.localPosition(), Vec3(0.0f, 0.0f, engine::PoseBlend::kSnapDistance * 2));
    poses.restore();

    frame([&] {
        placed.setLocalPosition(Vec3(0.0f, 0.0f, engine::PoseBlend::kSnapDistance * 2 + 1.0f));
        scene.destroy(doomed);
    });
    EXPECT_EQ(runner.localPosition(), Vec3(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(placed.localPosition(),
              Vec3(0.0f, 0.0f, engine::PoseBlend::kSnapDistance * 2 + 0.5f));
    poses.restore();

    frame([] {});
    frame([&] {
        runner.setLocalPosition(Vec3(0.0f, 0.0f, 3.0f));
        still.setLocalRotation(engine::quatFromEuler(Vec3(0.0f, 90.0f, 0.0f)));
    });
    EXPECT_EQ(runner.localPosition(), Vec3(0.0f, 0.0f, 2.5f));
    EXPECT_NEAR(engine::eulerFromQuat(still.localRotation()).y, 45.0f, 1e-3f);
    poses.apply(scene, 0.25f);
    EXPECT_EQ(runner.localPosition(), Vec3(0.0f, 0.0f, 2.25f));
    poses.restore();
    EXPECT_EQ(runner.localPosition(), Vec3(0.0f, 0.0f, 3.0f));
    EXPECT_EQ(still.localRotation(), engine::quatFromEuler(Vec3(0.0f, 90.0f, 0.0f)));
}

}  // namespace
