#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;
namespace detail {
class SceneReader;
}

/// A scene object: name, tag, physics layer, active flag, a transform in a hierarchy and
/// components. Objects are made and destroyed only through their Scene, which owns them.
/// Positions are in world units (half a metre), rotations are quaternions.
class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    /// "Untagged" unless set.
    std::string tag = "Untagged";
    /// Physics layer, 0 to 31 (see Layers).
    int layer = 0;

    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};

    Scene& scene() const { return *scene_; }
    bool compareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return active_; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const;
    void setActive(bool active) { active_ = active; }
    /// Destruction has been asked for; the object goes at the end of the frame.
    bool isDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Re-parents; with `keepWorld` the world position and rotation stay as they are.
    void setParent(GameObject* parent, bool keepWorld = true);
    /// The first descendant (depth first) with this name, or null.
    GameObject* findChild(std::string_view childName) const;

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    /// World rotation as Euler angles in degrees (see quatFromEuler).
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    /// Product of the local scales up the hierarchy.
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    /// Adds a component, calls its awake and registers it with the frame loop.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        attach(std::move(component), Component::hooksOf<T>());
        return added;
    }
    /// The first component of type T on this object, or null.
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* found = dynamic_cast<T*>(c.get())) {
                return found;
            }
        }
        return nullptr;
    }
    /// The first T on this object or a descendant (depth first), or null.
    template <class T>
    T* getComponentInChildren() const {
        if (T* own = getComponent<T>()) {
            return own;
        }
        for (const GameObject* child : children_) {
            if (T* found = child->getComponentInChildren<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    /// Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> getComponentsInChildren() const {
        std::vector<T*> found;
        collect(found);
        return found;
    }
    /// The first T on this object or an ancestor, or null.
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* found = o->getComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Whether any component of this object overrides the hook.
    bool anyComponentUses(Component::Hook hook) const {
        return (hooks_ & static_cast<std::uint16_t>(hook)) != 0;
    }

  private:
    friend class Scene;
    friend class detail::SceneReader;

    /// Where the physics world's scene reader keeps what it last read of this object.
    struct ReaderSlot {
        std::uint32_t epoch = 0;
        std::uint32_t index = 0;
    };

    void attach(std::unique_ptr<Component> component, std::uint16_t hooks);
    template <class T>
    void collect(std::vector<T*>& found) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                found.push_back(t);
            }
        }
        for (const GameObject* child : children_) {
            child->collect(found);
        }
    }

    Scene* scene_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    /// The hooks its components override, together.
    std::uint16_t hooks_ = 0;
    mutable ReaderSlot readerSlot_;
    bool active_ = true;
    bool destroyed_ = false;
    bool destroyNotified_ = false;
};

}  // namespace engine
