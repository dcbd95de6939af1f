#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class RigidBody;
}  // namespace engine

namespace engine::detail {

/// What a sync needs to know about one scene object.
struct ObjectState {
    /// World transform, computed as GameObject computes it (same operations, same bits).
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    /// Active in the hierarchy and not destroyed.
    bool active = true;
    /// The nearest RigidBody on the object or an ancestor, or null.
    RigidBody* body = nullptr;
    /// Any of the above differs from the previous sync that read the object (or it is read
    /// for the first time).
    bool changed = true;
};

/// Reads scene objects for one sync, each object once: the world transform, activity and
/// nearest body of an object all build on its parent's, so a hierarchy of colliders costs
/// one visit per object instead of one walk to the root per question. An object whose own
/// fields and parent did not change since the previous sync keeps its state, marked
/// unchanged, so that sync can skip the work that depends on it.
class SceneReader {
  public:
    /// Forgets what was read; call when the scene may have changed.
    void clear();
    const ObjectState& of(const GameObject& object);
    /// Bodies are registered rather than searched for among each object's components.
    void addBody(const GameObject& object, RigidBody& body) {
        bodies_.emplace(&object, &body);
        ++bodiesVersion_;
    }
    void removeBody(const GameObject& object, const RigidBody& body);
    /// The body registered for the object itself, or null.
    RigidBody* bodyOn(const GameObject& object) const;

  private:
    struct Entry {
        const GameObject* object = nullptr;
        std::uint64_t generation = 0;
        /// bodiesVersion_ when ownBody was looked up.
        std::uint64_t bodiesVersion = 0;
        ObjectState state;
        // The object's own fields the state was computed from.
        const GameObject* parent = nullptr;
        Vec3 localPosition{0.0f};
        Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 localScale{1.0f};
        bool activeSelf = true;
        bool destroyed = false;
        RigidBody* ownBody = nullptr;
    };

    Entry& entryOf(const GameObject& object);

    // Entries are kept from one sync to the next (and marked stale) so that a sync does not
    // allocate; each object keeps the index of its entry (GameObject's reader slot), valid
    // for one epoch. Entries of objects that are gone are dropped, with a new epoch, when
    // they pile up.
    std::vector<Entry> entries_;
    std::uint32_t epoch_ = 1;
    // Looked up only, never iterated: the map's order cannot reach the simulation.
    std::unordered_map<const GameObject*, RigidBody*> bodies_;
    std::uint64_t bodiesVersion_ = 1;
    std::uint64_t generation_ = 1;
    std::size_t visited_ = 0;
};

}  // namespace engine::detail
