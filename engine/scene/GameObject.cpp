#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/log/Guard.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    for (const GameObject* o = newParent; o != nullptr; o = o->parent_) {
        if (o == this) {
            log("ERROR: setParent would make \"" + name + "\" its own ancestor");
            return;
        }
    }
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = newParent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    if (keepWorld) {
        setPosition(worldPosition);
        setRotation(worldRotation);
    }
}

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

Vec3 GameObject::position() const {
    return parent_ == nullptr ? localPosition : parent_->transformPoint(localPosition);
}

void GameObject::setPosition(const Vec3& world) {
    localPosition = parent_ == nullptr ? world : parent_->inverseTransformPoint(world);
}

Quat GameObject::rotation() const {
    return parent_ == nullptr ? localRotation : parent_->rotation() * localRotation;
}

void GameObject::setRotation(const Quat& world) {
    localRotation = parent_ == nullptr ? world : glm::inverse(parent_->rotation()) * world;
}

Vec3 GameObject::lossyScale() const {
    return parent_ == nullptr ? localScale : parent_->lossyScale() * localScale;
}

Vec3 GameObject::transformPoint(const Vec3& local) const {
    return position() + rotation() * (lossyScale() * local);
}

Vec3 GameObject::inverseTransformPoint(const Vec3& world) const {
    const Vec3 scale = lossyScale();
    const Vec3 unrotated = glm::inverse(rotation()) * (world - position());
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
    scene_->registerComponent(added);
    guarded("awake", [&] { added.awake(); });
}

}  // namespace engine
