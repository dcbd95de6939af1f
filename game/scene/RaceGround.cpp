#include "game/scene/RaceGround.h"

#include <utility>

#include "engine/physics/RigidBody.h"
#include "game/race/RaceManager.h"
#include "game/scene/HurdleSets.h"
#include "game/scene/RacerTemplate.h"
#include "game/sim/HurdleManager.h"

namespace game {
namespace {

/// The finish stand-in coasts on from the player's speed at the line and slows to a stop
/// about 12 m (at 10 m/s) past it, still on the track; the view that follows it stays inside.
constexpr float kFinishStandInDrag = 0.8f;

}  // namespace

RaceGround buildRaceGround(engine::Scene& scene, engine::PreferenceStore& store) {
    RaceGround ground{buildStadium(scene)};
    auto& rm = scene.createObject("RaceManager").addComponent<RaceManager>();
    ground.track.installInto(rm);
    rm.store = &store;
    rm.racerFactory = makeRacerFromTemplate;
    rm.RacersFieldParent = &scene.createObject("RacersField");
    engine::GameObject& holder = scene.createObject("FinishPlaceHolder");
    // It coasts on past the line with the player's speed, touching nothing, and slows down.
    auto& holderBody = holder.addComponent<engine::RigidBody>();
    holderBody.setUseGravity(false);
    holderBody.setSelfDriven(true);
    holderBody.setDrag(kFinishStandInDrag);
    rm.finishPlaceHolder = &holder;
    ground.rm = &rm;

    auto& hurdles = scene.createObject("HurdleManager").addComponent<HurdleManager>();
    for (auto [prefab, event] :
         {std::pair{&hurdles.hurdlesSetPrefab_110mH, RaceVocabulary::RACE_EVENT_110MH},
          std::pair{&hurdles.hurdlesSetPrefab_400mH, RaceVocabulary::RACE_EVENT_400MH}}) {
        *prefab = [event](engine::Scene& s) -> engine::GameObject& {
            return makeHurdlesSet(s, event, stadiumPlacement(event));
        };
    }
    rm.hurdleManager = &hurdles;
    ground.hurdles = &hurdles;
    return ground;
}

}  // namespace game
