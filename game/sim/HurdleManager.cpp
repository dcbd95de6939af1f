/*
 * Builds the hurdle set for a race and dresses its hurdles lane by lane. OnRaceInit destroys the
 * old set, makes the new one from the event's template and only then sets visibility, because the
 * lane lookups read currentHurdlesSet. A hurdle's lane is known from its name alone, so the names
 * and the lane prefix must agree. The probe object is switched on in the player's lane here, and
 * LaneProbe later casts against the targets it gets from GetLaneProbeTargets.
 */
#include "game/sim/HurdleManager.h"

#include <algorithm>
#include <set>

#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Color.h"
#include "game/core/PlayerAttributes.h"
#include "game/sim/HurdleController.h"
#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/ProbeTarget.h"

namespace game {
namespace {

std::string lanePrefix(int lane) {
    // The closing bracket keeps lanes apart: "Hurdle (1)" is no prefix of "Hurdle (10)".
    return "Hurdle (" + std::to_string(lane) + ")";
}

// Gives 0 for a null racer or one without attributes; the visibility loop counts lanes from 1, so
// 0 matches none of them.
int laneOf(const engine::GameObject* racer) {
    const auto* att = racer != nullptr ? racer->getComponent<PlayerAttributes>() : nullptr;
    return att != nullptr ? att->lane : 0;
}

}  // namespace

void HurdleManager::OnRaceInit(int raceEvent, int raceMode,
                               const std::vector<engine::GameObject*>& racers,
                               const engine::GameObject* player) {
    // Done before the flat-race return below, so the racers get the feedback whatever the event.
    for (engine::GameObject* racer : racers) {
        if (auto* anim = racer != nullptr ? racer->getComponent<PlayerAnimationV2>() : nullptr) {
            anim->hurdleFeedback = feedback;
        }
    }
    // The pointer is cleared with the set, so a race without hurdles ends with none and the lane
    // lookups give empty lists instead of reading a destroyed object.
    if (currentHurdlesSet != nullptr) {
        scene().destroy(*currentHurdlesSet);
        currentHurdlesSet = nullptr;
    }
    const HurdlesSetTemplate* prefab = nullptr;
    if (raceEvent == RaceVocabulary::RACE_EVENT_110MH) {
        prefab = &hurdlesSetPrefab_110mH;
    } else if (raceEvent == RaceVocabulary::RACE_EVENT_400MH) {
        prefab = &hurdlesSetPrefab_400mH;
    }
    // A template that was never filled in is an empty std::function, and calling it would throw.
    if (prefab == nullptr || !*prefab) {
        return;
    }
    engine::GameObject& set = (*prefab)(scene());
    if (hurdlesSetPositionT != nullptr) {
        set.setPosition(hurdlesSetPositionT->position());
    }
    currentHurdlesSet = &set;
    SetHurdlesVisibility(raceMode, racers, player);
}

bool HurdleManager::IsInLane(const engine::GameObject& hurdle, int lane) {
    return hurdle.name.starts_with(lanePrefix(lane));
}

std::vector<engine::GameObject*> HurdleManager::GetAllHurdlesForLane(int lane) const {
    std::vector<engine::GameObject*> hurdles;
    if (currentHurdlesSet == nullptr) {
        return hurdles;
    }
    const std::string prefix = lanePrefix(lane);
    for (engine::GameObject* child : currentHurdlesSet->children()) {
        if (child->name.starts_with(prefix)) {
            hurdles.push_back(child);
        }
    }
    return hurdles;
}

std::vector<ProbeTarget*> HurdleManager::GetLaneProbeTargets(int lane,
                                                             const char* layerName) const {
    std::vector<ProbeTarget*> boxes;
    const int layer = engine::Layers::nameToLayer(layerName);
    if (layer < 0) {
        return boxes;
    }
    for (engine::GameObject* hurdle : GetAllHurdlesForLane(lane)) {
        for (ProbeTarget* box : hurdle->getComponentsInChildren<ProbeTarget>()) {
            if (box->gameObject().layer() == layer) {
                boxes.push_back(box);
            }
        }
    }
    return boxes;
}

void HurdleManager::SetHurdlesVisibility(int raceMode,
                                         const std::vector<engine::GameObject*>& racers,
                                         const engine::GameObject* player) {
    const bool live = raceMode == RaceVocabulary::RACE_MODE_LIVE;
    const auto* playerAtt = player != nullptr ? player->getComponent<PlayerAttributes>() : nullptr;
    if (live && playerAtt != nullptr) {
        playerHurdleMaterial.colorTint = {playerAtt->topRGB[0], playerAtt->topRGB[1],
                                          playerAtt->topRGB[2], 1.0f};
    } else {
        playerHurdleMaterial.colorTint = engine::colors::kWhite;
    }

    std::set<int> occupied;
    for (const engine::GameObject* racer : racers) {
        occupied.insert(laneOf(racer));
    }
    const int playerLane = laneOf(player);
    const float otherAlpha = live ? OTHER_LANE_ALPHA_LIVE : 1.0f;
    for (int lane = 1; lane <= LANE_COUNT; ++lane) {
        for (engine::GameObject* hurdle : GetAllHurdlesForLane(lane)) {
            // Hurdles of a lane with no racer are switched off whole, so their materials and
            // children need no setting.
            if (!occupied.contains(lane)) {
                hurdle->setActive(false);
                continue;
            }
            for (engine::MeshRenderer* renderer :
                 hurdle->getComponentsInChildren<engine::MeshRenderer>()) {
                if (lane == playerLane) {
                    // Leaves exactly one material, however many the renderer had.
                    renderer->materials.assign(1, playerHurdleMaterial);
                } else {
                    // A copy of the renderer's first material, so only the opacity changes and the
                    // hurdle keeps its own colour; a renderer without materials gets a default
                    // one.
                    engine::Material shared =
                        renderer->materials.empty() ? engine::Material{} : renderer->materials[0];
                    shared.colorTint.a = otherAlpha;
                    renderer->materials.assign(1, shared);
                }
            }
            if (lane == playerLane) {
                // LaneProbe passes over inactive targets, so the player's probe object has to be
                // active to be seen.
                if (engine::GameObject* probe = hurdle->findChild(PLAYER_HURDLE_OBJECT_NAME)) {
                    probe->setActive(true);
                }
            } else if (engine::GameObject* zone =
                           hurdle->findChild(HurdleController::CLEAR_COLLIDER_NAME)) {
                // A clearance rewards only the player's racer: the other lanes' zones would
                // only stand in the physics world.
                zone->setActive(false);
            }
        }
    }
}

}  // namespace game
