/*
 * Keeps a tree of transforms whose world values and activity are cached and worked out on first
 * read. A setter that finds a real difference stores it, counts it and clears valid bits down the
 * subtree; a later read climbs through the parents and fills the caches on the way back, marking
 * each parent so that the next invalidation reaches the child again. The scene hears of moves,
 * activity changes and new parents, the watcher of invalidations and layer changes.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/log/Guard.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene) {}

GameObject::~GameObject() = default;

void GameObject::setLocalPosition(const Vec3& position) {
    if (!sameBits(localPosition_, position)) {
        localPosition_ = position;
        ++localChanges_;
        scene_->noteMoved(*this);
        invalidate(kPoseValid);
    }
}

void GameObject::setLocalRotation(const Quat& rotation) {
    if (!sameBits(localRotation_, rotation)) {
        localRotation_ = rotation;
        ++localChanges_;
        scene_->noteMoved(*this);
        invalidate(kPoseValid);
    }
}

void GameObject::setLocalScale(const Vec3& scale) {
    if (!sameBits(localScale_, scale)) {
        localScale_ = scale;
        ++localChanges_;
        // No noteMoved here: the reader of the scene's moved objects, PoseBlend, blends only
        // position and rotation.
        invalidate(kWorldValid);
    }
}

void GameObject::setLayer(int layer) {
    if (layer != layer_) {
        layer_ = layer;
        if (watcher_ != nullptr) {
            watcher_->objectChanged();
        }
    }
}

void GameObject::setActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    invalidate(kActiveValid);
    scene_->noteActivationChange();
}

void GameObject::updateWorld() const {
    if (parent_ == nullptr) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        const WorldTransform& above = parent_->world();
        // With a parent at x = 10 of scale 2 and no rotation, local x = 1 lands at 10 + 2 * 1 =
        // 12.
        world_.position = above.position + above.rotation * (above.scale * localPosition_);
        world_.rotation = above.rotation * localRotation_;
        world_.scale = above.scale * localScale_;
        // Without this mark the parent's next invalidate would stop early and leave this object
        // with an outdated transform.
        parent_->validBelow_ |= kWorldValid;
    }
    valid_ |= kWorldValid;
}

void GameObject::updateScale() const {
    if (parent_ == nullptr) {
        world_.scale = localScale_;
    } else {
        world_.scale = parent_->worldScale() * localScale_;
        parent_->validBelow_ |= kScaleValid;
    }
    valid_ |= kScaleValid;
}

void GameObject::updateActive() const {
    // An inactive object answers without asking its parent, so it can be valid under a parent that
    // is not; its false holds whatever the ancestors do.
    activeInHierarchy_ = active_ && (parent_ == nullptr || parent_->activeInHierarchy());
    if (parent_ != nullptr) {
        parent_->validBelow_ |= kActiveValid;
    }
    valid_ |= kActiveValid;
}

void GameObject::invalidate(std::uint8_t parts) {
    // A second change before any read ends here: no descendant holds an answer it could alter, and
    // neither the count nor the watcher is touched again.
    if ((valid_ & parts) == 0) {
        return;
    }
    if ((valid_ & parts & (kActiveValid | kScaleValid)) != 0) {
        ++structureChanges_;
    }
    valid_ &= static_cast<std::uint8_t>(~parts);
    ++changes_;
    if (watcher_ != nullptr) {
        watcher_->objectChanged();
    }
    if ((validBelow_ & parts) == 0) {
        return;
    }
    validBelow_ &= static_cast<std::uint8_t>(~parts);
    for (GameObject* child : children_) {
        child->invalidate(parts);
    }
}

void GameObject::markDestroyed() {
    destroyed_ = true;
    // Readers of the change count see a destruction as a change.
    invalidate(kActiveValid);
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    for (const GameObject* o = newParent; o != nullptr; o = o->parent_) {
        if (o == this) {
            log("ERROR: setParent would make \"" + name + "\" its own ancestor");
            return;
        }
    }
    // Read while the old parent is still linked. The read also makes the cached transform valid,
    // so the invalidate below is sure to count the change.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = newParent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    ++localChanges_;
    invalidate(kWorldValid | kActiveValid);
    scene_->noteActivationChange();
    scene_->physics().noteParentChange();
    if (keepWorld) {
        // Only position and rotation are carried over; the local scale stays, so the world scale
        // may change with the new parent.
        setPosition(worldPosition);
        setRotation(worldRotation);
    }
}

// Inactive and destroyed descendants are found too, unlike in Scene::find.
GameObject* GameObject::findChild(std::string_view childName) const {
    for (GameObject* child : children_) {
        if (child->name == childName) {
            return child;
        }
        if (GameObject* found = child->findChild(childName)) {
            return found;
        }
    }
    return nullptr;
}

void GameObject::setPosition(const Vec3& world) {
    setLocalPosition(parent_ == nullptr ? world : parent_->inverseTransformPoint(world));
}

void GameObject::setRotation(const Quat& world) {
    setLocalRotation(parent_ == nullptr ? world : glm::inverse(parent_->rotation()) * world);
}

Vec3 GameObject::transformPoint(const Vec3& local) const {
    const WorldTransform& w = world();
    return w.position + w.rotation * (w.scale * local);
}

Vec3 GameObject::inverseTransformPoint(const Vec3& worldPoint) const {
    const WorldTransform& w = world();
    const Vec3 scale = w.scale;
    const Vec3 unrotated = glm::inverse(w.rotation) * (worldPoint - w.position);
    // Undoes transformPoint in reverse order: for an unrotated object at x = 10 of scale 2, world
    // x = 12 gives (12 - 10) / 2 = 1. An axis of zero scale has no inverse and yields 0.
    return {scale.x != 0.0f ? unrotated.x / scale.x : 0.0f,
            scale.y != 0.0f ? unrotated.y / scale.y : 0.0f,
            scale.z != 0.0f ? unrotated.z / scale.z : 0.0f};
}

void GameObject::attach(std::unique_ptr<Component> component, std::uint16_t hooks) {
    Component& added = *component;
    added.owner_ = this;
    added.hooks_ = hooks;
    hooks_ |= hooks;
    components_.push_back(std::move(component));
    // Owner and hooks must be set by now: the phase lists are filtered by the hooks, and awake may
    // already use the object and scene.
    scene_->registerComponent(added);
    guarded("awake", [&] { added.awake(); });
}

}  // namespace engine
