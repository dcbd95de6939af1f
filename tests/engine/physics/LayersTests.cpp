/*
 * Checks that layer names and indices map both ways, that adding a name twice gives the same
 * index, and that mask bits follow the indices.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/physics/Layers.h"

namespace {

TEST(LayersTests, NamesMapToStableIndices) {
    EXPECT_EQ(engine::Layers::nameToLayer("Default"), 0);
    const int hurdle = engine::Layers::add("LayersTestsHurdle");
    ASSERT_GT(hurdle, 0);
    EXPECT_EQ(engine::Layers::add("LayersTestsHurdle"), hurdle);
    EXPECT_EQ(engine::Layers::nameToLayer("LayersTestsHurdle"), hurdle);
    EXPECT_EQ(engine::Layers::layerToName(hurdle), "LayersTestsHurdle");
    EXPECT_EQ(engine::Layers::nameToLayer("LayersTestsNowhere"), -1);

    const int lane = engine::Layers::add("LayersTestsLane");
    EXPECT_EQ(engine::Layers::mask("LayersTestsHurdle", "LayersTestsLane"),
              (1u << hurdle) | (1u << lane));
    engine::Log::setEcho(false);
    // Default is layer 0, so its bit is 1u; the unknown name adds no bit.
    EXPECT_EQ(engine::Layers::mask("LayersTestsNowhere", "Default"), 1u);
    EXPECT_EQ(engine::Layers::add(""), -1);
    engine::Log::setEcho(true);
}

}  // namespace
