#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace engine {

/// The world of scene objects and the frame loop that drives them.
///
/// One frame (runFrame) is, in order: the frame-start hooks (backend replies); fixed steps
/// while the scaled-time accumulator holds a step (each: pending starts, every fixedUpdate,
/// one physics step, its contact and trigger callbacks); pending starts; update; routines;
/// animation; lateUpdate; destruction of what was destroyed. Rendering is the app's, after.
class Scene {
  public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    /// Makes an active object at the origin, optionally under `parent` (local origin).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Marks the object and its descendants for destruction at the end of the frame.
    void destroy(GameObject& object);

    /// The first active object with this name, or null.
    GameObject* find(std::string_view name) const;
    /// The first active object with this tag, or null.
    GameObject* findWithTag(std::string_view tag) const;
    /// Every active object with this tag, in creation order.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// Every object not yet destroyed, active or not, in creation order.
    std::vector<GameObject*> objects() const;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    PhysicsWorld& physics() { return *physics_; }
    RoutineRunner& routines() { return routines_; }

    /// Adds a call made at the very start of every frame (before any fixed step).
    void addFrameStartHook(std::function<void()> hook);

    /// Advances one frame of `unscaledSeconds` (cut to Time::kMaximumFrameTime).
    void runFrame(double unscaledSeconds);
    /// Advances `count` frames of the fixed headless frame time.
    void runFrames(int count);

  private:
    friend class GameObject;

    /// The frame's per-component phases, each with the components that may use its hook.
    enum Phase { kFixedUpdatePhase, kUpdatePhase, kAnimatePhase, kLateUpdatePhase, kPhaseCount };

    void registerComponent(Component& component);
    void rebuildPhaseLists();
    void runPendingStarts();
    void fixedStep();
    template <class Call>
    void forEachLive(Phase phase, const char* what, Call call);
    void destroyPending();

    Time time_;
    // Declared before the objects so that it outlives every collider that refers to it.
    std::unique_ptr<PhysicsWorld> physics_;
    RoutineRunner routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> ordered_;
    /// ordered_ filtered by phase; rebuilt at the start of a phase after ordered_ changed,
    /// never during one.
    std::array<std::vector<Component*>, kPhaseCount> phaseLists_;
    bool phaseListsStale_ = true;
    std::vector<Component*> pendingStarts_;
    std::vector<std::function<void()>> frameStartHooks_;
    std::uint64_t nextSerial_ = 0;
    bool destroyQueued_ = false;
};

}  // namespace engine
