/*
 * Finds how far along a ray the nearest active probe target of one lane's hurdles lies. The first
 * cast after a reset, or after a change of lane or hurdle set, collects the targets' boxes and
 * gathers them into groups under spheres; later casts reuse both. A cast rejects whole groups by
 * distance, then single boxes, and runs the exact box test only on what is left.
 */
#include "game/sim/LaneProbe.h"

#include <algorithm>

#include "game/sim/HurdleManager.h"
#include "game/sim/ProbeTarget.h"

namespace game {
namespace {

/// How far a group's targets may stand from its first, in world units: about a hurdle.
constexpr float kGroupSpan = 10.0f;
/// Room added to a group's sphere, far beyond any rounding of the sums that test it.
constexpr float kGroupMargin = 1.0f;

}  // namespace

void LaneProbe::reset() {
    // Needed even if lane and set pointer look unchanged, since a new set may be made at the old
    // one's address.
    found_ = false;
    targets_.clear();
    groups_.clear();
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
        groups_.clear();
        if (set != nullptr) {
            for (const ProbeTarget* target : hurdles->GetLaneProbeTargets(lane, layerName_)) {
                const engine::OrientedBox box = target->worldBox();
                targets_.push_back({target, box, glm::length(box.halfExtents)});
            }
        }
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            const engine::Vec3 centre = targets_[i].box.centre;
            if (groups_.empty() || glm::distance(centre, groups_.back().centre) > kGroupSpan) {
                groups_.push_back({centre, 0.0f, i, i});
            }
            Group& group = groups_.back();
            // A target 2 units from the group's first, with a reach of 1.5, asks for 2 + 1.5 + 1 =
            // 4.5.
            group.reach = std::max(group.reach, glm::distance(centre, group.centre) +
                                                    targets_[i].reach + kGroupMargin);
            group.end = i + 1;
        }
    }
    std::optional<float> nearest;
    for (const Group& group : groups_) {
        const float groupWithin = length + group.reach;
        const engine::Vec3 groupOffset = group.centre - origin;
        // Squares are compared to spare a root: with length 100 and reach 4.5, groups centred
        // beyond 104.5 are skipped.
        if (glm::dot(groupOffset, groupOffset) > groupWithin * groupWithin) {
            continue;
        }
        for (std::size_t i = group.begin; i < group.end; ++i) {
            const Target& target = targets_[i];
            const float within = length + target.reach;
            const engine::Vec3 offset = target.box.centre - origin;
            // Activity is asked at each cast, as it may change while the stored boxes stay.
            if (glm::dot(offset, offset) > within * within ||
                !target.target->isActiveAndEnabled()) {
                continue;
            }
            const auto entry = engine::rayEntry(origin, direction, length, target.box);
            if (entry && (!nearest || *entry < *nearest)) {
                nearest = entry;
            }
        }
    }
    return nearest;
}

}  // namespace game
