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

/// Told when something that a reader of an object's change count cares about changes: the
/// count itself moves, or the layer changes. The physics world watches the objects of its
/// colliders and bodies so that it looks only at what changed.
class ObjectWatcher {
  public:
    virtual void objectChanged() = 0;

  protected:
    ~ObjectWatcher() = default;
};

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
    int layer() const { return layer_; }
    void setLayer(int layer);

    /// The transform relative to the parent (to the world for an object without one).
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& position);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& rotation);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& scale);

    Scene& scene() const { return *scene_; }
    bool compareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return active_; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const {
        if ((valid_ & kActiveValid) == 0) {
            updateActive();
        }
        return activeInHierarchy_;
    }
    void setActive(bool active);
    /// Destruction has been asked for; the object goes at the end of the frame.
    bool isDestroyed() const { return destroyed_; }
    /// Changes whenever the world transform, the activity in the hierarchy or the destruction
    /// of the object may have changed (its own or an ancestor's): a reader that keeps the value
    /// it saw knows whether to look again.
    std::uint32_t changeCount() const { return changes_; }
    /// The same for the activity, destruction and world scale alone (not the pose).
    std::uint32_t structureChangeCount() const { return structureChanges_; }
    /// Changes whenever the object's own local transform or parent changes (not when an
    /// ancestor moves).
    std::uint32_t localChangeCount() const { return localChanges_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    /// Re-parents; with `keepWorld` the world position and rotation stay as they are.
    void setParent(GameObject* parent, bool keepWorld = true);
    /// The first descendant (depth first) with this name, or null.
    GameObject* findChild(std::string_view childName) const;

    // The world transform is worked out from the parent's when it is first read after a
    // change, and kept until the next change of the object or an ancestor.
    Vec3 position() const { return world().position; }
    void setPosition(const Vec3& world);
    Quat rotation() const { return world().rotation; }
    void setRotation(const Quat& world);
    /// World rotation as Euler angles in degrees (see quatFromEuler).
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    /// Product of the local scales up the hierarchy.
    Vec3 lossyScale() const { return worldScale(); }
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
    /// The one watcher of the object, or null to have none.
    void setWatcher(ObjectWatcher* watcher) { watcher_ = watcher; }
    /// Whether any component of this object overrides the hook.
    bool anyComponentUses(Component::Hook hook) const {
        return (hooks_ & static_cast<std::uint16_t>(hook)) != 0;
    }

  private:
    friend class Scene;

    struct WorldTransform {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    // What is kept from one read to the next. A part that is out of date is out of date in
    // every descendant too, so marking a subtree stops where it finds one already marked.
    // The scale is kept apart from the pose: a moving object's scale stays valid.
    static constexpr std::uint8_t kPoseValid = 1;
    static constexpr std::uint8_t kActiveValid = 2;
    static constexpr std::uint8_t kScaleValid = 4;
    static constexpr std::uint8_t kWorldValid = kPoseValid | kScaleValid;

    const WorldTransform& world() const {
        if ((valid_ & kWorldValid) != kWorldValid) {
            updateWorld();
        }
        return world_;
    }
    const Vec3& worldScale() const {
        if ((valid_ & kScaleValid) == 0) {
            updateScale();
        }
        return world_.scale;
    }
    void updateWorld() const;
    void updateScale() const;
    void updateActive() const;
    /// Marks `parts` out of date in this object and its descendants.
    void invalidate(std::uint8_t parts);
    void markDestroyed();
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
    // Declared before the components, so that it outlives them (a collider going away tells
    // its world, which drops the watcher).
    ObjectWatcher* watcher_ = nullptr;
    int layer_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    /// The hooks its components override, together.
    std::uint16_t hooks_ = 0;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable WorldTransform world_;
    std::uint32_t changes_ = 0;
    std::uint32_t structureChanges_ = 0;
    std::uint32_t localChanges_ = 0;
    /// The scene's list of moved objects this one was last added to.
    std::uint64_t movedEpoch_ = 0;
    mutable std::uint8_t valid_ = 0;
    /// The parts some child may hold valid (a child that works a part out marks it here):
    /// marking stops early when no child does.
    mutable std::uint8_t validBelow_ = 0;
    mutable bool activeInHierarchy_ = true;
    bool active_ = true;
    bool destroyed_ = false;
    bool destroyNotified_ = false;
};

}  // namespace engine
