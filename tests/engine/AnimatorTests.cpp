/*
 * Checks the animator through a small scene: typed parameters, triggers, layer weights, the poser
 * callback and loading from a controller. Parameters and layers are tested by direct calls, while
 * the poser is driven by running scene frames. The log is shared by the whole process, so the test
 * that counts warnings clears it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace {

using Kind = engine::Animator::ParameterKind;

class AnimatorTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    // The scene must be declared before this reference, since members are initialised in order and
    // the animator lives in an object of that scene.
    engine::Animator& animator = scene.createObject("rig").addComponent<engine::Animator>();
};

TEST_F(AnimatorTest, ParametersKeepTheirKind) {
    animator.addParameter("running", Kind::Bool);
    animator.addParameter("phase", Kind::Int);
    animator.addParameter("legSpeed", Kind::Float);
    animator.setBool("running", true);
    animator.setInteger("phase", 3);
    animator.setFloat("legSpeed", 1.25f);
    EXPECT_TRUE(animator.getBool("running"));
    EXPECT_EQ(animator.getInteger("phase"), 3);
    EXPECT_EQ(animator.getFloat("legSpeed"), 1.25f);

    engine::Log::setEcho(false);
    engine::Log::clear();
    // Two misuses follow, a float written to a Bool and a read of an undeclared name. Each logs
    // one warning, which makes the count of 2, and the Bool keeps its value.
    animator.setFloat("running", 2.0f);
    EXPECT_EQ(animator.getFloat("missing"), 0.0f);
    engine::Log::setEcho(true);
    EXPECT_TRUE(animator.getBool("running"));
    EXPECT_EQ(engine::Log::count("WARNING: Animator"), 2);
}

TEST_F(AnimatorTest, TriggerIsConsumedOnce) {
    animator.addParameter("launch", Kind::Trigger);
    EXPECT_FALSE(animator.consumeTrigger("launch"));
    animator.setTrigger("launch");
    EXPECT_TRUE(animator.isTriggerSet("launch"));
    // Consuming reads and clears in one call, so the second call finds nothing, while isTriggerSet
    // above only looks.
    EXPECT_TRUE(animator.consumeTrigger("launch"));
    EXPECT_FALSE(animator.consumeTrigger("launch"));
    animator.setTrigger("launch");
    animator.resetTrigger("launch");
    EXPECT_FALSE(animator.consumeTrigger("launch"));
}

TEST_F(AnimatorTest, LayerWeightsAreClampedAndFoundByName) {
    EXPECT_EQ(animator.addLayer("Base"), 0);
    EXPECT_EQ(animator.addLayer("Lean", 0.0f), 1);
    // Weights are held to 0 through 1: 1.7 becomes 1 and -0.2 becomes 0.
    animator.setLayerWeight(1, 1.7f);
    EXPECT_EQ(animator.getLayerWeight(1), 1.0f);
    animator.setLayerWeight(1, -0.2f);
    EXPECT_EQ(animator.getLayerWeight(1), 0.0f);
    EXPECT_EQ(animator.getLayerIndex("Lean"), 1);
    EXPECT_EQ(animator.getLayerIndex("Tuck"), -1);
}

TEST_F(AnimatorTest, PoserRunsOncePerFrameAfterUpdateWithScaledTime) {
    std::vector<float> steps;
    // The animator's speed and the scene's time scale multiply: 2.0 * 0.5 = 1, so the poser should
    // get exactly one unscaled frame time.
    animator.speed = 2.0f;
    animator.setPoser([&](engine::Animator&, float dt) { steps.push_back(dt); });
    scene.time().setTimeScale(0.5f);
    scene.runFrames(3);
    ASSERT_EQ(steps.size(), 3U);
    EXPECT_FLOAT_EQ(steps[0], static_cast<float>(engine::Time::kHeadlessFrameTime));
}

TEST_F(AnimatorTest, ControllerDeclaresParametersLayersAndPoser) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->parameters = {{"right", Kind::Bool}, {"limbSpeed", Kind::Float}};
    controller->layers = {{"Base", 1.0f}, {"Lean", 0.3f}};
    int posed = 0;
    controller->poser = [&](engine::Animator& a, float) { posed += a.getBool("right") ? 1 : 0; };
    animator.addParameter("stale", Kind::Int);
    // Setting a controller replaces what was declared by hand, so "stale" disappears. Values must
    // therefore be set after this call, as "right" is below.
    animator.setController(controller);
    EXPECT_FALSE(animator.hasParameter("stale"));
    EXPECT_EQ(animator.getLayerWeight(animator.getLayerIndex("Lean")), 0.3f);
    animator.setBool("right", true);
    scene.runFrames(2);
    EXPECT_EQ(posed, 2);
}

}  // namespace
