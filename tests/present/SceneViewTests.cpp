/*
 * Checks a camera that shows its picture half a second late from a ring of frames, spectators that
 * start to cheer after a random number of waits, and a mast camera that turns with the player
 * while a race is on. The first two run in a bare scene, the third on the flow fixture's session.
 * The tests hand in the time themselves, as a clock value, a frame length or a step, so the
 * results can be reckoned in frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "flow/FlowFixture.h"
#include "game/present/BigScreenCameraController.h"
#include "game/present/DelayedCamera.h"
#include "game/present/SpectatorController.h"
#include "game/race/RaceManager.h"

namespace {

using game::DelayedCamera;
using game::RaceVocabulary;

// The ring's 64 slots span about 1.07 s at this rate, more than the delay needs, so the picture
// due is still held when wanted. The 300 frames wrap the ring four times.
TEST(DelayedCameraTest, AtSixtyFramesASecondThePictureShownIsAboutThirtyFramesOld) {
    engine::Scene scene;
    auto& delayed = scene.createObject("Delayed").addComponent<DelayedCamera>();
    delayed.bufferSize = 64;
    delayed.start();
    constexpr double dt = 1.0 / 60.0;
    for (int frame = 0; frame < 300; ++frame) {
        const double now = frame * dt;
        delayed.endFrame(now);
        EXPECT_EQ(delayed.capturedFrameIndex, frame % 64);
        const double shownAt =
            delayed.frames[static_cast<std::size_t>(delayed.renderedFrameIndex)].recordedTime;
        if (now < 0.5) {
            // Nothing is half a second old yet: the first picture stays.
            EXPECT_EQ(delayed.renderedFrameIndex, 0) << frame;
        } else {
            // Over the ring's wrap too: the lag is counted in frames, not slots.
            const int lag = static_cast<int>(std::lround((now - shownAt) / dt));
            // The delay is 30 frames of 1/60 s, so the picture 30 back lies right on the limit;
            // rounding can put it just past, which leaves the one 29 back.
            EXPECT_GE(lag, 29) << frame;
            EXPECT_LE(lag, 30) << frame;
            EXPECT_GE(shownAt, now - 0.5 - 1e-9) << "never older than the delay";
        }
    }
}

// At 60 frames a second 8 slots span 7/60 s, about 0.12 s, so no picture in the ring can reach the
// delay.
TEST(DelayedCameraTest, ARingTooShortForTheDelayShowsItsOldestPicture) {
    engine::Scene scene;
    auto& delayed = scene.createObject("Delayed").addComponent<DelayedCamera>();
    delayed.bufferSize = 8;
    delayed.start();
    for (int frame = 0; frame < 40; ++frame) {
        delayed.endFrame(frame / 60.0);
    }
    // Eight slots hold the last 8 frames (39 back to 32); none is half a second old, and the
    // shown slot must never be the one just overwritten unless it is the only one left.
    const double shownAt =
        delayed.frames[static_cast<std::size_t>(delayed.renderedFrameIndex)].recordedTime;
    EXPECT_GE(shownAt, 32 / 60.0 - 1e-9);
    EXPECT_LE(shownAt, 39 / 60.0 + 1e-9);
}

/// A crowd of spectators in a bare scene, with their own generator, run in frames of 1/16 s
/// (exact in binary): every 0.1 s wait ends on its second frame.
class SpectatorTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 0.0625;

    struct Seat {
        game::SpectatorController* spectator = nullptr;
        engine::Animator* animator = nullptr;
        /// Frames from the spectator's first until it cheered.
        int frames = -1;
    };

    // All spectators draw from one generator, so each one's wait depends on how many are seated
    // and in what order they run.
    void seat(int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& g = scene.createObject("Spectator");
            auto& animator = g.addComponent<engine::Animator>();
            animator.setController(game::Crowd::spectatorController());
            auto& spectator = g.addComponent<game::SpectatorController>();
            spectator.animator = &animator;
            spectator.random = &random;
            seats.push_back({&spectator, &animator});
        }
    }
    // The frame count carries on from call to call, and a seat's figure is set once, when its flag
    // is first seen. A cheer after one wait is seen in the third frame: `frame` is 3, `frames`
    // becomes 2, and 2 / 2 is 1 wait.
    void run(int frames) {
        for (int f = 0; f < frames; ++f) {
            scene.runFrame(kFrame);
            ++frame;
            for (Seat& s : seats) {
                if (s.frames < 0 && s.animator->getBool("cheer")) {
                    // They start (and draw first) in the first frame.
                    s.frames = frame - 1;
                }
            }
        }
    }

    engine::Scene scene;
    engine::Random random{12345};
    std::vector<Seat> seats;
    int frame = 0;
};

// A wait count that ends with chance 1/11 has a spread of about 10.5; over 2000 spectators the
// mean's spread is about 0.23, so the bound of 0.7 is three times that.
TEST_F(SpectatorTest, EachCheersAfterAboutElevenWaitsOnAverageAndAboutHalfAreMirrored) {
    constexpr int kCount = 2000;
    seat(kCount);
    run(240);
    double waits = 0.0;
    int mirrored = 0;
    int cheered = 0;
    int fewest = 1000;
    for (const Seat& s : seats) {
        const float scaleX = s.spectator->gameObject().localScale().x;
        if (s.frames < 0) {
            EXPECT_FLOAT_EQ(scaleX, 1.0f) << "not mirrored before cheering";
            continue;
        }
        ++cheered;
        EXPECT_EQ(s.frames % 2, 0) << "cheering begins as a wait ends";
        waits += s.frames / 2;
        fewest = std::min(fewest, s.frames / 2);
        EXPECT_TRUE(scaleX == 1.0f || scaleX == -1.0f) << scaleX;
        mirrored += scaleX < 0.0f ? 1 : 0;
    }
    EXPECT_EQ(fewest, 1) << "at least one wait, even after a first draw of 1";
    // A wait ends the routine with chance 1/11: nearly all have cheered after 119 waits.
    EXPECT_GT(cheered, kCount * 99 / 100);
    EXPECT_NEAR(waits / cheered, 11.0, 0.7) << "1.1 s on average";
    EXPECT_NEAR(static_cast<double>(mirrored) / cheered, 0.5, 0.05);
}

TEST_F(SpectatorTest, OnceCheeringASpectatorDrawsNoMore) {
    seat(50);
    // Anyone still waiting would rightly go on drawing, so the test ends at the assertion unless
    // the whole crowd cheers by now.
    run(400);
    for (const Seat& s : seats) {
        ASSERT_GE(s.frames, 0);
    }
    // The copy keeps the generator's state of this moment. One draw by the crowd in the next 20
    // frames would put the original ahead, and the values compared would almost surely differ.
    engine::Random expected = random;
    run(20);
    EXPECT_EQ(random.range(0, 1000000), expected.range(0, 1000000))
        << "the crowd's generator is left alone once all cheer";
}

/// The big screen's camera on a mast, following a stand-in for the player.
class BigScreenCameraTest : public flow_test::FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        game::RaceManager& rm = session->raceManager();
        player = &scene->createObject("Player");
        player->setPosition({40.0f, 1.0f, 10.0f});
        rm.player = player;
        mast = &scene->createObject("Mast");
        mast->setPosition({0.0f, 8.0f, 0.0f});
        controller = &mast->addComponent<game::BigScreenCameraController>();
        controller->raceManager = &rm;
    }
    engine::Vec3 looking() const { return mast->rotation() * engine::kForward; }
    engine::Vec3 towardPlayer() const {
        return glm::normalize(player->position() - mast->position());
    }
    void follow(int frames) {
        for (int i = 0; i < frames; ++i) {
            controller->follow(1.0f / 60.0f);
        }
    }

    engine::GameObject* player = nullptr;
    engine::GameObject* mast = nullptr;
    game::BigScreenCameraController* controller = nullptr;
};

TEST_F(BigScreenCameraTest, TurnsToThePlayerUntilTheRaceIsOverThenHoldsStill) {
    game::RaceManager& rm = session->raceManager();
    // A dot product above 0.9999 puts the camera within about 0.8 degrees of the player, after one
    // second to catch up with each move.
    for (const game::RaceStatus status :
         {RaceVocabulary::STATUS_MARKS, RaceVocabulary::STATUS_SET, RaceVocabulary::STATUS_GO}) {
        rm.raceStatus = status;
        player->setPosition(player->position() + engine::Vec3{0.0f, 0.0f, 15.0f});
        follow(60);
        EXPECT_GT(glm::dot(looking(), towardPlayer()), 0.9999f) << "status " << status;
    }
    // Exact equality is meant: the player's moves change the bearing widely, and even a slight
    // turn after the race would show.
    const engine::Quat held = mast->rotation();
    for (const game::RaceStatus status :
         {RaceVocabulary::STATUS_FINISHED, RaceVocabulary::STATUS_INACTIVE}) {
        rm.raceStatus = status;
        player->setPosition(player->position() + engine::Vec3{-30.0f, 0.0f, 20.0f});
        follow(60);
        EXPECT_EQ(mast->rotation(), held) << "status " << status;
    }
    // The race runs again, so only the missing player can hold the camera still.
    rm.raceStatus = RaceVocabulary::STATUS_GO;
    rm.player = nullptr;
    follow(10);
    EXPECT_EQ(mast->rotation(), held) << "a race without a player";
}

}  // namespace
