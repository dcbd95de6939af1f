#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/routine/Routine.h"

namespace engine {

class Collider;
class GameObject;
class Scene;
struct Collision;

/// Behaviour attached to a scene object. The frame loop calls the hooks of every active,
/// enabled component in execution order: lower numbers first, equal numbers in the order the
/// components were added. Hooks must not throw out; anything thrown is logged and absorbed.
class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Scene& scene() const;

    /// The component type's place in every phase of the frame; fixed for the type.
    virtual int executionOrder() const { return 0; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

  protected:
    /// After setEnabled changed the flag.
    virtual void enabledChanged() {}

  public:
    /// Right after the component is added (its object is set).
    virtual void awake() {}
    /// Once, before the first fixed step or update that the component takes part in.
    virtual void start() {}
    // The frame loop and the physics world call a hook only on components whose type
    // overrides it (see Hook).
    virtual void fixedUpdate() {}
    virtual void update() {}
    /// The animation phase, after routines and before lateUpdate (animators pose here).
    virtual void animate() {}
    virtual void lateUpdate() {}
    /// At the end of the frame in which the object was destroyed, before it is freed.
    virtual void onDestroy() {}

    /// Contacts of a collider of this object (or of the body this object carries).
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    /// A collider entered or left a trigger volume that this object takes part in.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    /// The per-frame and physics hooks, as bits: which of them a component's type overrides
    /// is known when it is added (GameObject::addComponent), and only those are called.
    enum class Hook : std::uint16_t {
        FixedUpdate = 1 << 0,
        Update = 1 << 1,
        Animate = 1 << 2,
        LateUpdate = 1 << 3,
        CollisionEnter = 1 << 4,
        CollisionStay = 1 << 5,
        CollisionExit = 1 << 6,
        TriggerEnter = 1 << 7,
        TriggerExit = 1 << 8,
    };
    /// The component's type overrides the hook.
    bool mayUse(Hook hook) const { return (hooks_ & static_cast<std::uint16_t>(hook)) != 0; }
    /// The hooks that T overrides (T derives from Component).
    template <class T>
    static constexpr std::uint16_t hooksOf();

    /// Starts a routine under `name`; it runs at once up to its first wait.
    void startRoutine(std::string name, Routine routine);
    /// Stops every routine of this component named `name`.
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

  private:
    friend class GameObject;
    friend class Scene;

    GameObject* owner_ = nullptr;
    std::uint64_t serial_ = 0;
    std::uint16_t hooks_ = 0;
    bool enabled_ = true;
    bool started_ = false;
};

template <class T>
constexpr std::uint16_t Component::hooksOf() {
    // A type that overrides a hook (or inherits an override) names it with its own class.
    std::uint16_t hooks = 0;
    const auto mark = [&hooks](bool overridden, Hook hook) {
        if (overridden) {
            hooks |= static_cast<std::uint16_t>(hook);
        }
    };
    mark(!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>, Hook::FixedUpdate);
    mark(!std::is_same_v<decltype(&T::update), void (Component::*)()>, Hook::Update);
    mark(!std::is_same_v<decltype(&T::animate), void (Component::*)()>, Hook::Animate);
    mark(!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>, Hook::LateUpdate);
    using CollisionHook = void (Component::*)(const Collision&);
    mark(!std::is_same_v<decltype(&T::onCollisionEnter), CollisionHook>, Hook::CollisionEnter);
    mark(!std::is_same_v<decltype(&T::onCollisionStay), CollisionHook>, Hook::CollisionStay);
    mark(!std::is_same_v<decltype(&T::onCollisionExit), CollisionHook>, Hook::CollisionExit);
    using TriggerHook = void (Component::*)(Collider&);
    mark(!std::is_same_v<decltype(&T::onTriggerEnter), TriggerHook>, Hook::TriggerEnter);
    mark(!std::is_same_v<decltype(&T::onTriggerExit), TriggerHook>, Hook::TriggerExit);
    return hooks;
}

}  // namespace engine
