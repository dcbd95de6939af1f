#include "engine/physics/detail/SceneReader.h"

#include "engine/scene/GameObject.h"

namespace engine::detail {
namespace {

// How many entries per object read in the last sync the map may hold before it is emptied.
constexpr std::size_t kStaleEntriesAllowed = 4;

}  // namespace

void SceneReader::removeBody(const GameObject& object, const RigidBody& body) {
    if (const auto found = bodies_.find(&object);
        found != bodies_.end() && found->second == &body) {
        bodies_.erase(found);
    }
}

RigidBody* SceneReader::bodyOn(const GameObject& object) const {
    const auto found = bodies_.find(&object);
    return found != bodies_.end() ? found->second : nullptr;
}

void SceneReader::clear() {
    if (entries_.size() > kStaleEntriesAllowed * (visited_ + 1)) {
        entries_.clear();
    }
    ++generation_;
    visited_ = 0;
}

const ObjectState& SceneReader::of(const GameObject& object) {
    // Map nodes stay put when the map grows, so `entry` survives the parent's visit.
    Entry& entry = entries_[&object];
    if (entry.generation == generation_) {
        return entry.state;
    }
    const GameObject* parent = object.parent();
    const ObjectState* above = parent != nullptr ? &of(*parent) : nullptr;
    RigidBody* ownBody = bodyOn(object);
    const bool same = entry.generation != 0 && (above == nullptr || !above->changed) &&
                      entry.parent == parent && entry.localPosition == object.localPosition &&
                      entry.localRotation == object.localRotation &&
                      entry.localScale == object.localScale &&
                      entry.activeSelf == object.activeSelf() &&
                      entry.destroyed == object.isDestroyed() && entry.ownBody == ownBody;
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
    entry.ownBody = ownBody;
    const bool selfActive = object.activeSelf() && !object.isDestroyed();
    if (above != nullptr) {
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
