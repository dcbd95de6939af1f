#include "game/sim/LaneProbe.h"

#include "game/sim/HurdleManager.h"
#include "game/sim/ProbeTarget.h"

namespace game {

void LaneProbe::reset() {
    found_ = false;
    targets_.clear();
}

std::optional<float> LaneProbe::cast(const HurdleManager* hurdles, int lane,
                                     const engine::Vec3& origin, const engine::Vec3& direction,
                                     float length) {
    const engine::GameObject* set = hurdles != nullptr ? hurdles->currentHurdlesSet : nullptr;
    if (!found_ || lane != lane_ || set != set_) {
        found_ = true;
        lane_ = lane;
        set_ = set;
        targets_.clear();
        if (set != nullptr) {
            for (const ProbeTarget* target : hurdles->GetLaneProbeTargets(lane, layerName_)) {
                const engine::OrientedBox box = target->worldBox();
                targets_.push_back({target, box, glm::length(box.halfExtents)});
            }
        }
    }
    std::optional<float> nearest;
    for (const Target& target : targets_) {
        const float within = length + target.reach;
        const engine::Vec3 offset = target.box.centre - origin;
        if (glm::dot(offset, offset) > within * within || !target.target->isActiveAndEnabled()) {
            continue;
        }
        const auto entry = engine::rayEntry(origin, direction, length, target.box);
        if (entry && (!nearest || *entry < *nearest)) {
            nearest = entry;
        }
    }
    return nearest;
}

}  // namespace game
