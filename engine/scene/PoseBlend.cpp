#include "engine/scene/PoseBlend.h"

#include <glm/geometric.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

void PoseBlend::remember(Scene& scene) {
    if (readAt_ != scene.contentChangeCount()) {
        // Objects came or went: start again from every object, so that none that went is
        // kept (its address may come back as a new object's).
        static_cast<void>(scene.takeMovedObjects());
        moved_.clear();
        remembered_.clear();
        for (const GameObject* object : scene.objects()) {
            remembered_[object] = {{object->localPosition(), object->localRotation()}, false};
        }
        readAt_ = scene.contentChangeCount();
        return;
    }
    // Whatever moved since the last remember (by the frame, or drawn and put back) stands
    // where the next frame starts from; nothing else has moved.
    gatherMoved(scene);
    for (GameObject* object : moved_) {
        Remembered& r = remembered_[object];
        r.pose = {object->localPosition(), object->localRotation()};
        r.moved = false;
    }
    moved_.clear();
}

void PoseBlend::gatherMoved(Scene& scene) {
    for (GameObject* object : scene.takeMovedObjects()) {
        // One made since remember is drawn where it is; the next remember takes it in.
        const auto found = remembered_.find(object);
        if (found != remembered_.end() && !found->second.moved) {
            found->second.moved = true;
            moved_.push_back(object);
        }
    }
}

void PoseBlend::apply(Scene& scene, float t) {
    restore();
    gatherMoved(scene);
    for (GameObject* object : moved_) {
        const Pose& from = remembered_.find(object)->second.pose;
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
