/*
 * Checks a lane probe's ray casts against a brute-force answer. The fixture hangs hurdles with box
 * panels under one hurdle set and keeps a list of the probed lane's panels; a reference walk tests
 * those panels one by one and keeps the nearest entry. The tests put the same question to the
 * probe along the lane, after a panel is switched off, and for a neighbouring lane. The probe
 * finds the panels through the hurdle manager, the lane number and the layer name it was built
 * with.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/sim/HurdleManager.h"
#include "game/sim/LaneProbe.h"
#include "game/sim/ProbeTarget.h"

namespace {

constexpr const char* kLayerName = "LaneProbeTestsPanels";
constexpr int kLane = 3;

/// A hurdle set of one lane (and a neighbour's hurdle), each hurdle with several panels.
class LaneProbeTest : public ::testing::Test {
  protected:
    // Lane 3 ends up with 21 panels in `panels`: five on each of the first four hurdles, then the
    // one at z 70.
    LaneProbeTest() {
        hurdles.currentHurdlesSet = &scene.createObject("HurdlesSet");
        // Out of order along the lane, so that neighbours in the list are not neighbours on
        // the track; one hurdle turned, one with a panel far out to the side.
        for (const float z : {0.0f, 36.0f, 18.0f, 54.0f}) {
            engine::GameObject& hurdle = hurdleOf(kLane, z);
            if (z == 36.0f) {
                // The turn swings the row off the lane's axis: the panel 5 behind the hurdle ends
                // up 2.5 to the side and 4.33 back.
                hurdle.setLocalRotation(engine::angleAxis(30.0f, engine::kUp));
            }
            // A row through the clearance stride, as a hurdle race's bots see it.
            for (const float along : {-5.0f, -2.4f, 0.0f, 2.4f, 4.8f}) {
                panels.push_back(&panel(hurdle, {0.0f, 1.0f, along}, {2.4f, 2.0f, 0.04f}));
            }
        }
        // This panel spans x 3 to 15 while its hurdle stands at x 0, so the hurdle's own position
        // says little about where a ray can hit.
        panels.push_back(&panel(hurdleOf(kLane, 70.0f), {9.0f, 1.0f, 0.0f}, {12.0f, 2.0f, 0.04f}));
        // Kept out of `panels`: a probe that took in this lane as well would report hits the
        // reference walk does not have.
        panel(hurdleOf(kLane + 1, 9.0f), {0.0f, 1.0f, 0.0f}, {2.4f, 2.0f, 0.04f});
    }

    // The lane reaches the object through its name alone, as in "Hurdle (3) 0"; the running number
    // keeps the names distinct.
    engine::GameObject& hurdleOf(int lane, float z) {
        engine::GameObject& hurdle =
            scene.createObject("Hurdle (" + std::to_string(lane) + ") " + std::to_string(made++),
                               hurdles.currentHurdlesSet);
        hurdle.setLocalPosition({0.0f, 0.0f, z});
        return hurdle;
    }

    game::ProbeTarget& panel(engine::GameObject& hurdle, const engine::Vec3& centre,
                             const engine::Vec3& size) {
        engine::GameObject& object = scene.createObject("Panel", &hurdle);
        object.setLayer(layer);
        auto& target = object.addComponent<game::ProbeTarget>();
        target.center = centre;
        target.size = size;
        return target;
    }

    /// The nearest entry over every active panel of the lane, each tested on its own.
    std::optional<float> everyPanel(const engine::Vec3& origin, const engine::Vec3& direction,
                                    float length) const {
        std::optional<float> nearest;
        for (const game::ProbeTarget* target : panels) {
            if (!target->isActiveAndEnabled()) {
                continue;
            }
            const auto entry = engine::rayEntry(origin, direction, length, target->worldBox());
            if (entry && (!nearest || *entry < *nearest)) {
                nearest = entry;
            }
        }
        return nearest;
    }

    // Declared first because `hurdles` is created from it, and `layer` must be set before the
    // constructor body makes panels.
    engine::Scene scene;
    const int layer = engine::Layers::add(kLayerName);
    game::HurdleManager& hurdles =
        scene.createObject("Hurdles").addComponent<game::HurdleManager>();
    std::vector<game::ProbeTarget*> panels;
    int made = 0;
};

TEST_F(LaneProbeTest, SeesTheNearestPanelOfItsLaneFromAnywhereAlongIt) {
    struct Sweep {
        const char* what;
        engine::Vec3 direction;
        float x, length;
    };
    for (const Sweep& s :
         {Sweep{"down the lane", engine::kForward, 0.0f, 5.5f},
          Sweep{"slanted", glm::normalize(engine::Vec3{0.3f, 0.0f, 1.0f}), -1.0f, 5.5f},
          Sweep{"off to the side", engine::kForward, 8.0f, 5.5f},
          Sweep{"a long ray", engine::kForward, 0.5f, 40.0f}}) {
        game::LaneProbe probe(kLayerName);
        int seen = 0;
        for (float z = -12.0f; z < 80.0f; z += 0.37f) {
            const engine::Vec3 origin{s.x, 1.0f, z};
            const std::optional<float> expected = everyPanel(origin, s.direction, s.length);
            // The comparison has no tolerance: hit or miss and the distance itself must equal the
            // reference.
            ASSERT_EQ(probe.cast(&hurdles, kLane, origin, s.direction, s.length), expected)
                << s.what << " from z " << z;
            seen += expected ? 1 : 0;
        }
        // Without this a sweep that met no panel would pass, both sides being empty at each step.
        EXPECT_GT(seen, 0) << s.what;
    }
}

TEST_F(LaneProbeTest, AnInactivePanelIsNotSeenAndTheNextBehindItIs) {
    game::LaneProbe probe(kLayerName);
    // From z -7.5 the first panel's near face is 2.48 away (-5.02) and the second's 5.08 (-2.42),
    // both within 5.5.
    const engine::Vec3 origin{0.0f, 1.0f, -7.5f};
    ASSERT_TRUE(probe.cast(&hurdles, kLane, origin, engine::kForward, 5.5f));
    panels[0]->gameObject().setActive(false);
    const std::optional<float> seen = probe.cast(&hurdles, kLane, origin, engine::kForward, 5.5f);
    EXPECT_EQ(seen, everyPanel(origin, engine::kForward, 5.5f));
    ASSERT_TRUE(seen);
    EXPECT_NEAR(*seen, 5.08f, 1e-4f) << "the hurdle's second panel, at z -2.4";
}

TEST_F(LaneProbeTest, SeesNoOtherLanesHurdles) {
    game::LaneProbe probe(kLayerName);
    // The neighbour's panel face at z 8.98 is 1.98 away, while lane 3's next face, at 12.98, is
    // 5.98 away and beyond the ray's 5.5.
    EXPECT_FALSE(probe.cast(&hurdles, kLane, {0.0f, 1.0f, 7.0f}, engine::kForward, 5.5f));
    EXPECT_TRUE(probe.cast(&hurdles, kLane + 1, {0.0f, 1.0f, 7.0f}, engine::kForward, 5.5f));
}

}  // namespace
