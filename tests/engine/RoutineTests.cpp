/*
 * Checks coroutine routines that belong to a component and are advanced by the scene's frames. The
 * recorder notes the frame number at each step, so a test reads from one list both how often and
 * when a routine ran. Starting a routine runs its first step at once, and later steps need
 * runFrames. The tests cover waits, nesting, stopping, exceptions and the loss of the owner.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Routine;

// Records, per step of a routine, the frame it ran in.
struct Recorder : engine::Component {
    std::vector<std::int64_t> frames;
    void mark() { frames.push_back(scene().time().frameCount()); }

    Routine waitSeconds(double t) {
        mark();
        co_await engine::seconds(t);
        mark();
    }
    Routine waitReal(double t) {
        mark();
        co_await engine::realSeconds(t);
        mark();
    }
    // Never ends by itself, so it shows whether a stop, a failure elsewhere or an inactive owner
    // really ends or spares a routine.
    Routine everyFrame() {
        for (;;) {
            mark();
            co_await engine::nextFrame();
        }
    }
    // The flag is held by reference across the wait, so the caller's variable must outlive the
    // routine.
    Routine waitFlag(const bool& flag) {
        co_await engine::until([&flag] { return flag; });
        mark();
    }
    Routine child() {
        mark();
        co_await engine::nextFrame();
        mark();
    }
    Routine parent() {
        co_await child();
        mark();
        co_await child();
        mark();
    }
    Routine stopsItself() {
        mark();
        // The name must match the one given to startRoutine. The stop comes while the routine is
        // still running, so it may reach its next wait but must never pass it.
        stopRoutine("self");
        co_await engine::nextFrame();
        mark();
    }
    Routine throws() {
        mark();
        co_await engine::nextFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    engine::GameObject& object = scene.createObject("holder");
    // Declaration order matters: the scene makes the object, and the object makes the recorder.
    Recorder& recorder = object.addComponent<Recorder>();
};

TEST_F(RoutineTest, StartRunsAtOnceUpToTheFirstWait) {
    scene.runFrames(1);
    recorder.startRoutine("wait", recorder.waitSeconds(1.0));
    // The one entry is frame 1, the frame already run, so the step happened inside startRoutine
    // and not in a later frame.
    EXPECT_EQ(recorder.frames, (std::vector<std::int64_t>{1}));
}

// The expected counts fit frames of 1/60 second. A wait of 0.04 ends in frame 3, as two frames
// give 0.033 and three give 0.05. At half speed each frame adds 0.0083, so four give 0.033 and
// five give 0.042. A wait of zero still takes one frame.
struct SecondsCase {
    double wait;
    float timeScale;
    int framesUntilResume;
};

class RoutineSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(RoutineSecondsTest, ScaledWaitResumesInTheFirstFrameAtOrPastItsEnd) {
    const SecondsCase& c = GetParam();
    scene.time().setTimeScale(c.timeScale);
    scene.runFrames(1);
    recorder.startRoutine("wait", recorder.waitSeconds(c.wait));
    // Stopping one frame short proves the routine is not early, and the single frame after it
    // proves it is not late. For a count of 1 this runs no frames.
    scene.runFrames(c.framesUntilResume - 1);
    EXPECT_EQ(recorder.frames.size(), 1U) << "resumed too early";
    scene.runFrames(1);
    ASSERT_EQ(recorder.frames.size(), 2U) << "not resumed in time";
    EXPECT_EQ(recorder.frames[1] - recorder.frames[0], c.framesUntilResume);
}

INSTANTIATE_TEST_SUITE_P(Waits, RoutineSecondsTest,
                         ::testing::Values(SecondsCase{1.0 / 90.0, 1.0f, 1},
                                           SecondsCase{0.0, 1.0f, 1}, SecondsCase{0.04, 1.0f, 3},
                                           SecondsCase{0.04, 0.5f, 5},
                                           SecondsCase{0.99, 1.0f, 60}));

TEST_F(RoutineTest, RealSecondsIgnoreTheTimeScale) {
    scene.time().setTimeScale(0.1f);
    scene.runFrames(1);
    recorder.startRoutine("wait", recorder.waitReal(0.05));
    // Three frames are about 0.05 real seconds. On scaled time, at a tenth of the speed, the wait
    // would need some thirty frames.
    scene.runFrames(3);
    EXPECT_EQ(recorder.frames.size(), 2U);
}

TEST_F(RoutineTest, StoppedByNameNeverResumes) {
    recorder.startRoutine("loop", recorder.everyFrame());
    recorder.startRoutine("other", recorder.waitSeconds(0.1));
    scene.runFrames(2);
    recorder.stopRoutine("loop");
    // Four marks so far: one from each start and two from the loop's frames.
    const std::size_t seen = recorder.frames.size();
    EXPECT_FALSE(recorder.isRoutineRunning("loop"));
    EXPECT_TRUE(recorder.isRoutineRunning("other"));
    // The other routine's 0.1 seconds end around frame 6, inside these five frames, after which
    // the scene holds no routine at all.
    scene.runFrames(5);
    // Only the "other" routine's second step may be added.
    EXPECT_EQ(recorder.frames.size(), seen + 1);
    EXPECT_EQ(scene.routines().size(), 0U);
}

TEST_F(RoutineTest, UntilIsAskedOncePerFrame) {
    bool flag = false;
    recorder.startRoutine("flag", recorder.waitFlag(flag));
    scene.runFrames(3);
    EXPECT_TRUE(recorder.frames.empty());
    // The routine sees this change only when the next frame asks the condition again.
    flag = true;
    scene.runFrames(1);
    EXPECT_EQ(recorder.frames.size(), 1U);
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndThenTheParentGoesOnAtOnce) {
    scene.runFrames(1);
    recorder.startRoutine("parent", recorder.parent());
    scene.runFrames(3);
    // child (1, 2), parent mark in 2, child (2, 3), parent mark in 3.
    EXPECT_EQ(recorder.frames, (std::vector<std::int64_t>{1, 2, 2, 2, 3, 3}));
    EXPECT_FALSE(recorder.isRoutineRunning("parent"));
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsCleanly) {
    recorder.startRoutine("self", recorder.stopsItself());
    scene.runFrames(3);
    // Only the mark before the stop is recorded; the one after the wait is never reached.
    EXPECT_EQ(recorder.frames.size(), 1U);
    EXPECT_EQ(scene.routines().size(), 0U);
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    engine::Log::setEcho(false);
    engine::Log::clear();
    recorder.startRoutine("throws", recorder.throws());
    recorder.startRoutine("loop", recorder.everyFrame());
    // The throw comes after a wait, so it happens while the scene is advancing routines and must
    // not escape from runFrames or stop the loop beside it.
    scene.runFrames(3);
    engine::Log::setEcho(true);
    EXPECT_EQ(engine::Log::count("exception in routine: boom"), 1);
    EXPECT_FALSE(recorder.isRoutineRunning("throws"));
    EXPECT_TRUE(recorder.isRoutineRunning("loop"));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    recorder.startRoutine("loop", recorder.everyFrame());
    object.setActive(false);
    scene.runFrames(2);
    // Activating the object again does not revive the routine: the only mark is the one made when
    // it started.
    object.setActive(true);
    scene.runFrames(2);
    EXPECT_EQ(recorder.frames.size(), 1U);

    engine::GameObject& other = scene.createObject("other");
    auto& doomed = other.addComponent<Recorder>();
    doomed.startRoutine("loop", doomed.everyFrame());
    scene.destroy(other);
    // The frames after destroy let the scene finish the removal before its routines are counted.
    scene.runFrames(2);
    EXPECT_EQ(scene.routines().size(), 0U);
}

}  // namespace
