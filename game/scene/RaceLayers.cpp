/*
 * Finds or registers the three race layers by name and sets which of them collide in the given
 * scene's world.
 */
#include "game/scene/RaceLayers.h"

#include "engine/physics/Layers.h"

namespace game {
namespace {

// Looking up first lets later scenes reuse the layer instead of adding it again.
int namedLayer(const char* name) {
    const int layer = engine::Layers::nameToLayer(name);
    return layer >= 0 ? layer : engine::Layers::add(name);
}

}  // namespace

RaceLayers raceLayers(engine::Scene& scene) {
    const RaceLayers layers{namedLayer(kRacerLayerName), namedLayer(kChestLayerName),
                            namedLayer(kLineLayerName)};
    // Layer names are process-wide but each scene's world has its own matrix.
    engine::PhysicsWorld& world = scene.physics();
    for (const int a : {layers.racer, layers.chest}) {
        for (const int b : {layers.racer, layers.chest}) {
            world.setLayersCollide(a, b, false);
        }
    }
    // Covers every layer, the line layer itself included, so chests are the sole exception.
    for (int other = 0; other < engine::Layers::kCount; ++other) {
        world.setLayersCollide(layers.line, other, other == layers.chest);
    }
    return layers;
}

}  // namespace game
