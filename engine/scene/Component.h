#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    /// Right after the component is added (its object is set).
    virtual void awake() {}
    /// Once, before the first fixed step or update that the component takes part in.
    virtual void start() {}
    // The frame loop calls a hook only of the components whose type overrides it: the base
    // implementation marks itself unused the first time it runs, and is not called again.
    virtual void fixedUpdate() { markUnused(Hook::FixedUpdate); }
    virtual void update() { markUnused(Hook::Update); }
    /// The animation phase, after routines and before lateUpdate (animators pose here).
    virtual void animate() { markUnused(Hook::Animate); }
    virtual void lateUpdate() { markUnused(Hook::LateUpdate); }
    /// At the end of the frame in which the object was destroyed, before it is freed.
    virtual void onDestroy() {}

    /// Contacts of a collider of this object (or of the body this object carries).
    virtual void onCollisionEnter(const Collision&) { markUnused(Hook::CollisionEnter); }
    virtual void onCollisionStay(const Collision&) { markUnused(Hook::CollisionStay); }
    virtual void onCollisionExit(const Collision&) { markUnused(Hook::CollisionExit); }
    /// A collider entered or left a trigger volume that this object takes part in.
    virtual void onTriggerEnter(Collider&) { markUnused(Hook::TriggerEnter); }
    virtual void onTriggerExit(Collider&) { markUnused(Hook::TriggerExit); }

    /// The per-frame and physics hooks, as bits.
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
    /// False once the hook has been found to be the base one (it does nothing).
    bool mayUse(Hook hook) const { return (unused_ & static_cast<std::uint16_t>(hook)) == 0; }

    /// Starts a routine under `name`; it runs at once up to its first wait.
    void startRoutine(std::string name, Routine routine);
    /// Stops every routine of this component named `name`.
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

  private:
    friend class GameObject;
    friend class Scene;

    void markUnused(Hook hook);

    GameObject* owner_ = nullptr;
    std::uint64_t serial_ = 0;
    std::uint16_t unused_ = 0;
    bool enabled_ = true;
    bool started_ = false;
};

}  // namespace engine
