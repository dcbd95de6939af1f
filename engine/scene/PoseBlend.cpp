#include "engine/scene/PoseBlend.h"

#include <glm/geometric.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void PoseBlend::remember(const Scene& scene) {
    remembered_.clear();
    for (const GameObject* object : scene.objects()) {
        remembered_[object] = {object->localPosition(), object->localRotation()};
    }
}

void PoseBlend::apply(const Scene& scene, float t) {
    restore();
    for (GameObject* object : scene.objects()) {
        const auto found = remembered_.find(object);
        if (found == remembered_.end()) {
            continue;
        }
        const Pose& from = found->second;
        const Pose now{object->localPosition(), object->localRotation()};
        if ((from.position == now.position && from.rotation == now.rotation) ||
            glm::length(now.position - from.position) > kSnapDistance) {
            continue;
        }
        changed_.emplace_back(object, now);
        object->setLocalPosition(glm::mix(from.position, now.position, t));
        object->setLocalRotation(glm::slerp(from.rotation, now.rotation, t));
    }
}

void PoseBlend::restore() {
    for (const auto& [object, pose] : changed_) {
        object->setLocalPosition(pose.position);
        object->setLocalRotation(pose.rotation);
    }
    changed_.clear();
}

}  // namespace engine
