#include "game/sim/LaneProbe.h"

#include "engine/physics/Collider.h"
#include "game/sim/HurdleManager.h"

namespace game {

void LaneProbe::reset() {
    found_ = false;
    targets_.clear();
}

std::optional<float> LaneProbe::cast(int lane, const engine::Vec3& origin,
                                     const engine::Vec3& direction, float length) {
    const HurdleManager* hurdles = HurdleManager::instance;
    const engine::GameObject* set = hurdles != nullptr ? hurdles->currentHurdlesSet : nullptr;
    if (!found_ || lane != lane_ || set != set_) {
        found_ = true;
        lane_ = lane;
        set_ = set;
        targets_ = set != nullptr ? hurdles->GetLaneBoxesOnLayer(lane, layerName_)
                                  : std::vector<engine::BoxCollider*>{};
    }
    std::optional<float> nearest;
    for (const engine::BoxCollider* target : targets_) {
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

}  // namespace game
