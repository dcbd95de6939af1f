#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"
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
    /// Counts the objects made and marked for destruction and the components added: a list
    /// of objects or components read from the scene holds while this count stays the same.
    std::uint64_t contentChangeCount() const { return contentChanges_; }
    /// Every component of type T (or derived from it) on an object not yet destroyed, active
    /// or not, objects in creation order. The list is kept and read again only after the
    /// content change count moves, so asking every frame costs next to nothing; it is not to
    /// be held across anything that may add objects or components.
    template <class T>
    const std::vector<T*>& componentsOfType() const;
    /// The objects made, or whose own local position or rotation changed, since the last
    /// call (each once, in the order of their first change), and starts a new list. For the
    /// one reader that follows movement (drawing between frames); destroyed objects leave
    /// the list when they go.
    std::vector<GameObject*> takeMovedObjects();

    /// Whether anything shows this scene (a window draws it, its sounds play): a headless race
    /// is not shown. Components skip the work that only shows (a drawn pose, a name tag
    /// turned to the camera) in a scene not shown; nothing the simulation reads may depend on
    /// it. Set before the scene runs; shown by default.
    bool shown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    PhysicsWorld& physics() { return *physics_; }
    RoutineRunner& routines() { return routines_; }
    /// The display the scene is shown on (plain state; the app keeps its size current).
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }

    /// Adds a call made at the very start of every frame (before any fixed step).
    void addFrameStartHook(std::function<void()> hook);

    /// Advances one frame of `unscaledSeconds` (cut to Time::kMaximumFrameTime).
    void runFrame(double unscaledSeconds);
    /// Drops the part of a fixed step that the frames so far have left over, so that the next
    /// frame's fixed steps start on a fresh grid. A race calls it at one fixed moment of its
    /// start: from then on how frames and fixed steps interleave no longer depends on how
    /// many frames ran before (at 60 frames a second three phases are possible).
    void alignFixedSteps();
    /// Advances `count` frames of the fixed headless frame time.
    void runFrames(int count);

  private:
    friend class Component;
    friend class GameObject;

    /// The frame's per-component phases, each with the components that may use its hook.
    enum Phase { kFixedUpdatePhase, kUpdatePhase, kAnimatePhase, kLateUpdatePhase, kPhaseCount };

    struct TypedList {
        virtual ~TypedList() = default;
        std::uint64_t readAt = ~std::uint64_t{0};
    };
    template <class T>
    struct ComponentList : TypedList {
        std::vector<T*> items;
    };
    static std::size_t nextTypeSlot();
    template <class T>
    static std::size_t typeSlot() {
        static const std::size_t slot = nextTypeSlot();
        return slot;
    }

    void registerComponent(Component& component);
    /// An object's own local pose changed (or it was made).
    void noteMoved(GameObject& object);
    /// Something that decides whether a component is active and enabled has changed.
    void noteActivationChange() { ++activationChanges_; }
    void rebuildPhaseLists();
    void runPendingStarts();
    void fixedStep();
    template <class Call>
    void forEachLive(Phase phase, const char* what, Call call);
    void destroyPending();

    Time time_;
    Screen screen_;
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
    /// Counts the changes of activity, parents, enabled flags and components; the pending
    /// starts are looked through again only after one (none of them can have become ready
    /// otherwise).
    std::uint64_t activationChanges_ = 0;
    std::uint64_t startsCheckedAt_ = ~std::uint64_t{0};
    std::uint64_t contentChanges_ = 0;
    /// By type slot; each list read again when contentChanges_ has moved since.
    mutable std::vector<std::unique_ptr<TypedList>> typedLists_;
    std::vector<GameObject*> moved_;
    /// Which list of moved objects is being gathered: an object is added once per list.
    std::uint64_t movedEpoch_ = 1;
    std::vector<std::function<void()>> frameStartHooks_;
    std::uint64_t nextSerial_ = 0;
    bool destroyQueued_ = false;
    bool shown_ = true;
};

template <class T>
const std::vector<T*>& Scene::componentsOfType() const {
    const std::size_t slot = typeSlot<T>();
    if (slot >= typedLists_.size()) {
        typedLists_.resize(slot + 1);
    }
    std::unique_ptr<TypedList>& base = typedLists_[slot];
    if (base == nullptr) {
        base = std::make_unique<ComponentList<T>>();
    }
    auto& list = static_cast<ComponentList<T>&>(*base);
    if (list.readAt != contentChanges_) {
        list.items.clear();
        for (const auto& o : objects_) {
            if (o->destroyed_) {
                continue;
            }
            for (const auto& c : o->components_) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    list.items.push_back(t);
                }
            }
        }
        list.readAt = contentChanges_;
    }
    return list.items;
}

}  // namespace engine
