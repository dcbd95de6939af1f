/*
 * Runs an empty scene for three frames and checks the frame counter.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

TEST(SceneSmoke, RunsFrames) {
    engine::Scene scene;
    scene.runFrames(3);
    EXPECT_EQ(scene.time().frameCount(), 3);
}
