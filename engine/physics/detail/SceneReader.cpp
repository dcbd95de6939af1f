/*
 * Works out world state from the root down and caches it per object across syncs. clear() starts a
 * new generation; the first read of an object after it compares the saved fields with the live
 * ones and keeps or recomputes the state, and later reads return what is stored. A change in the
 * registered bodies moves a version on, which makes entries look up their own body again.
 */
#include "engine/physics/detail/SceneReader.h"

#include "engine/scene/GameObject.h"

namespace engine::detail {
namespace {

// How many entries per object read in the last sync the map may hold before it is emptied.
constexpr std::size_t kStaleEntriesAllowed = 4;

}  // namespace

void SceneReader::removeBody(const GameObject& object, const RigidBody& body) {
    // addBody keeps the first body of an object, so removing a second one must leave the first
    // registered.
    if (const auto found = bodies_.find(&object);
        found != bodies_.end() && found->second == &body) {
        bodies_.erase(found);
        ++bodiesVersion_;
    }
}

RigidBody* SceneReader::bodyOn(const GameObject& object) const {
    const auto found = bodies_.find(&object);
    return found != bodies_.end() ? found->second : nullptr;
}

void SceneReader::clear() {
    // After 10 visits, 44 entries may stay and 45 are dropped. The new epoch then invalidates the
    // indices that objects still hold.
    if (entries_.size() > kStaleEntriesAllowed * (visited_ + 1)) {
        entries_.clear();
        ++epoch_;
    }
    ++generation_;
    visited_ = 0;
}

SceneReader::Entry& SceneReader::entryOf(const GameObject& object) {
    GameObject::ReaderSlot& slot = object.readerSlot_;
    // The object check also catches an index that another reader wrote under the same epoch
    // number.
    if (slot.epoch != epoch_ || slot.index >= entries_.size() ||
        entries_[slot.index].object != &object) {
        slot.epoch = epoch_;
        slot.index = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(Entry{});
        entries_.back().object = &object;
    }
    return entries_[slot.index];
}

// The reference points into entries_, so reading a new object may invalidate it.
const ObjectState& SceneReader::of(const GameObject& object) {
    if (Entry& entry = entryOf(object); entry.generation == generation_) {
        return entry.state;
    }
    const GameObject* parent = object.parent();
    const ObjectState* above = parent != nullptr ? &of(*parent) : nullptr;
    // The parent's visit may have grown the entries: look this one up again.
    Entry& entry = entryOf(object);
    if (entry.bodiesVersion != bodiesVersion_) {
        entry.bodiesVersion = bodiesVersion_;
        entry.ownBody = bodyOn(object);
        // Generation 0 forces a recompute even when the object's own fields are equal, so a new
        // body also reaches its descendants.
        entry.generation = 0;
    }
    RigidBody* const ownBody = entry.ownBody;
    const bool same =
        entry.generation != 0 && (above == nullptr || !above->changed) && entry.parent == parent &&
        entry.localPosition == object.localPosition &&
        entry.localRotation == object.localRotation && entry.localScale == object.localScale &&
        entry.activeSelf == object.activeSelf() && entry.destroyed == object.isDestroyed();
    entry.generation = generation_;
    ++visited_;
    ObjectState& state = entry.state;
    state.changed = !same;
    if (same) {
        return state;
    }
    entry.parent = parent;
    entry.localPosition = object.localPosition;
    entry.localRotation = object.localRotation;
    entry.localScale = object.localScale;
    entry.activeSelf = object.activeSelf();
    entry.destroyed = object.isDestroyed();
    const bool selfActive = object.activeSelf() && !object.isDestroyed();
    if (above != nullptr) {
        // A parent at x 10 with scale 2 and no rotation puts a child with local x 3 at 16.
        state.position = above->position + above->rotation * (above->scale * object.localPosition);
        state.rotation = above->rotation * object.localRotation;
        state.scale = above->scale * object.localScale;
        state.active = above->active && selfActive;
        state.body = ownBody != nullptr ? ownBody : above->body;
    } else {
        state.position = object.localPosition;
        state.rotation = object.localRotation;
        state.scale = object.localScale;
        state.active = selfActive;
        state.body = ownBody;
    }
    return state;
}

}  // namespace engine::detail
