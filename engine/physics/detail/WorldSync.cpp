#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

// WorldImpl's sync: reading the scene into Bullet before each step and query.
namespace engine::detail {
namespace {

// Active in the hierarchy and not destroyed.
bool takesPart(const GameObject& object) {
    return object.activeInHierarchy() && !object.isDestroyed();
}

}  // namespace

RigidBody* WorldImpl::bodyAbove(const GameObject& object) const {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (const auto found = bodyOn_.find(o); found != bodyOn_.end()) {
            return found->second;
        }
    }
    return nullptr;
}

void WorldImpl::sync() {
    // Shapes replaced this sync stay alive until the compounds that held them are rebuilt.
    RetiredShapes retired;
    if (scannedAt_ != structureStamp_) {
        // Bodies came or went, or objects changed parents: any collider may belong to
        // another body now.
        scannedAt_ = structureStamp_;
        for (auto& proxy : colliders_) {
            markDirty(*proxy);
        }
    }
    syncDirtyColliders(retired);
    if (childrenChanged_) {
        gatherChildren();
    }
    syncDirtyBodies();
    if (refilterAll_) {
        refilterAll_ = false;
        refreshAllPairs();
    }
}

void WorldImpl::syncDirtyColliders(RetiredShapes& retired) {
    syncingColliders_.swap(dirtyColliders_);
    std::sort(syncingColliders_.begin(), syncingColliders_.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    for (ColliderProxy* proxy : syncingColliders_) {
        proxy->dirty = false;
        if (!colliderUnchanged(*proxy)) {
            syncCollider(*proxy, retired);
            // What the sync could not settle (a refilter of a collider out of the world) is
            // looked at again next time.
            if (!colliderUnchanged(*proxy)) {
                markDirty(*proxy);
            }
        }
    }
    syncingColliders_.clear();
}

void WorldImpl::syncDirtyBodies() {
    syncingBodies_.swap(dirtyBodies_);
    std::sort(syncingBodies_.begin(), syncingBodies_.end(),
              [](const BodyProxy* a, const BodyProxy* b) { return a->id < b->id; });
    for (BodyProxy* body : syncingBodies_) {
        body->dirty = false;
        if (!bodyUnchanged(*body)) {
            syncBody(*body);
            // A body with children below its object is looked at every time (see
            // bodyUnchanged).
            if (!bodyUnchanged(*body)) {
                markDirty(*body);
            }
        }
    }
    syncingBodies_.clear();
}

void WorldImpl::gatherChildren() {
    childrenChanged_ = false;
    for (auto& body : bodies_) {
        if (body->childrenChanged) {
            body->gathered.clear();
        }
    }
    for (auto& proxy : colliders_) {
        if (proxy->role == ColliderRole::Child && proxy->owner->childrenChanged) {
            proxy->owner->gathered.push_back(proxy.get());
        }
    }
}

inline bool WorldImpl::colliderUnchanged(const ColliderProxy& proxy) const {
    const Collider& collider = *proxy.collider;
    const GameObject& object = collider.gameObject();
    // A body's child takes its pose from the objects between them (see syncBody), and one out
    // of the world has none: for them only the rest of the object's state matters here.
    return proxy.seen &&
           (proxy.hasOwnObject() ? object.changeCount() == proxy.seenObjectChanges
                                 : object.structureChangeCount() == proxy.seenObjectStructure) &&
           proxy.bodyFoundAt == structureStamp_ && !proxy.refilter &&
           collider.changeCount() == proxy.seenColliderChanges &&
           collider.enabled() == proxy.seenEnabled && object.layer() == proxy.objectLayer;
}

void WorldImpl::syncCollider(ColliderProxy& proxy, RetiredShapes& retired) {
    Collider& collider = *proxy.collider;
    const GameObject& object = collider.gameObject();
    const bool objectChanged =
        !proxy.seen ||
        (proxy.hasOwnObject() ? object.changeCount() != proxy.seenObjectChanges
                              : object.structureChangeCount() != proxy.seenObjectStructure);
    const bool structureChanged = proxy.bodyFoundAt != structureStamp_;
    // The object's activity and scale are read before its change count is kept: a change to
    // either bumps the count from now on. (A body's child has its pose from the objects
    // between them instead; see syncBody.)
    const bool active = takesPart(object);
    const Vec3 scale = object.lossyScale();
    proxy.seen = true;
    proxy.seenObjectChanges = object.changeCount();
    proxy.seenObjectStructure = object.structureChangeCount();
    proxy.seenColliderChanges = collider.changeCount();
    proxy.seenEnabled = collider.enabled();
    if (structureChanged) {
        proxy.body = bodyAbove(object);
        proxy.bodyFoundAt = structureStamp_;
    }

    const bool live = collider.enabled() && active;
    BodyProxy* owner = live && proxy.body != nullptr ? proxy.body->proxy_ : nullptr;
    ColliderRole role = ColliderRole::None;
    if (live) {
        role = collider.isTrigger()
                   ? ColliderRole::Trigger
                   : (owner != nullptr ? ColliderRole::Child : ColliderRole::Static);
    }

    if (object.layer() != proxy.objectLayer) {
        proxy.objectLayer = object.layer();
        if (live && Layers::bit(object.layer()) == 0) {
            log("ERROR: \"" + object.name + "\" is on layer " + std::to_string(object.layer()) +
                ", outside 0.." + std::to_string(Layers::kCount - 1) + "; it counts as 0");
        }
    }
    bool shapeChanged = false;
    if (live) {
        if (auto replaced = proxy.updateShape(collider.scaledShape(scale))) {
            retired.push_back(std::move(replaced));
            shapeChanged = true;
        }
        const int layer = Layers::bit(object.layer()) != 0 ? object.layer() : 0;
        if (layer != proxy.layer) {
            proxy.layer = layer;
            proxy.refilter = true;
        }
    }

    if (role != proxy.role || owner != proxy.owner) {
        for (BodyProxy* body : {proxy.owner, owner}) {
            if (body != nullptr) {
                body->childrenChanged = true;
                childrenChanged_ = true;
                markDirty(*body);
            }
        }
        if (proxy.hasOwnObject()) {
            removeOwnObject(proxy);
        }
        proxy.role = role;
        proxy.owner = owner;
        proxy.moved = true;
        colliderListsStale_ = true;
        if (proxy.hasOwnObject()) {
            addOwnObject(proxy);
        }
        // New pairs are filtered as they form; a body whose children changed refilters.
        proxy.refilter = false;
        updateGroundPlane(proxy);
        return;
    }
    if (role == ColliderRole::Child) {
        if (shapeChanged) {
            owner->childrenChanged = true;
            childrenChanged_ = true;
            markDirty(*owner);
        }
        if (objectChanged || proxy.center != collider.center()) {
            proxy.moved = true;
            owner->childMoved = true;
            markDirty(*owner);
        }
        if (proxy.refilter) {
            proxy.refilter = false;
            owner->refilter = true;
            markDirty(*owner);
        }
    }
    if (!proxy.hasOwnObject()) {
        return;
    }
    btCollisionObject& own = *proxy.object;
    if (shapeChanged) {
        own.setCollisionShape(proxy.shape.get());
        proxy.refilter = true;
    }
    if (shapeChanged || objectChanged || proxy.center != collider.center()) {
        proxy.center = collider.center();
        const btTransform pose = proxy.worldPose();
        if (shapeChanged || !(pose == own.getWorldTransform())) {
            own.setWorldTransform(pose);
            own.setInterpolationWorldTransform(pose);
            world_->updateSingleAabb(&own);
        }
    }
    if (proxy.refilter) {
        proxy.refilter = false;
        refreshPairs(own);
    }
    if (shapeChanged || objectChanged) {
        updateGroundPlane(proxy);
    }
}

void WorldImpl::updateGroundPlane(ColliderProxy& proxy) {
    const bool plane =
        proxy.hasOwnObject() && GroundContacts::isPlane(proxy, proxy.object->getWorldTransform());
    if (plane != proxy.groundPlane) {
        proxy.groundPlane = plane;
        colliderListsStale_ = true;
        // Whether bodies pair with it in Bullet depends on it (see CollisionFilter).
        if (proxy.hasOwnObject()) {
            refreshPairs(*proxy.object);
        }
    }
}

bool WorldImpl::refitChildren(BodyProxy& body, const GameObject& object,
                              const std::vector<ColliderProxy*>& children, bool rebuild) {
    bool moved = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        ColliderProxy& child = *children[i];
        // A child below its body's object is checked every time: the objects between them
        // may move without anything else showing it (their poses are not read here).
        const bool mayHaveMoved = child.moved || !child.chain.empty();
        child.moved = false;
        if (!rebuild && (!mayHaveMoved || !child.chainChanged(object))) {
            continue;
        }
        const btTransform relative = child.relativeToBody(object);
        if (!rebuild && !(relative == child.relative)) {
            body.compound->updateChildTransform(static_cast<int>(i), relative, false);
            moved = true;
        }
        child.relative = relative;
    }
    if (moved) {
        body.compound->recalculateLocalAabb();
        unsyncedBounds_.push_back(body.rigid.get());
    }
    return moved;
}

inline bool WorldImpl::bodyUnchanged(const BodyProxy& body) const {
    if (!body.seen || body.body->gameObject().changeCount() != body.seenObjectChanges) {
        return false;
    }
    // Out of the world until its object comes back, or in it with nothing of its own changed
    // and no child that may have moved.
    return !body.seenActive || (!body.childrenChanged && !body.sleepRequested && !body.refilter &&
                                body.settingsApplied && body.body->settings() == body.applied &&
                                !body.childMoved && !body.deepChildren);
}

void WorldImpl::syncBody(BodyProxy& body) {
    GameObject& object = body.body->gameObject();
    const bool objectChanged = !body.seen || object.changeCount() != body.seenObjectChanges;
    if (!objectChanged && !body.seenActive) {
        // Out of the world until its object comes back (which bumps its change count).
        return;
    }
    if (!objectChanged && !body.childrenChanged && !body.sleepRequested && !body.refilter &&
        body.settingsApplied && body.body->settings() == body.applied) {
        // Nothing of the body's own changed: at most its children moved.
        if (body.childMoved || body.deepChildren) {
            body.childMoved = false;
            refitChildren(body, object, body.children, false);
        }
        return;
    }
    const bool active = takesPart(object);
    const Vec3 position = object.position();
    const Quat rotation = object.rotation();
    body.seen = true;
    body.seenActive = active;
    body.seenObjectChanges = object.changeCount();
    const bool childrenChanged = body.childrenChanged;
    body.childrenChanged = false;
    body.childMoved = false;
    if (!active) {
        if (body.inWorld) {
            world_->removeRigidBody(body.rigid.get());
            leftWorld(body);
        }
        forgetParked(body);
        // Its colliders left with it (they are inactive too); they come back through the
        // gathering when it returns.
        if (!body.children.empty()) {
            body.children.clear();
            body.rebuildCompound();
        }
        return;
    }

    const std::vector<ColliderProxy*>& children = childrenChanged ? body.gathered : body.children;
    const btTransform pose = toBullet(position, rotation);
    bool rebuild = children.size() != body.children.size();
    for (std::size_t i = 0; !rebuild && i < children.size(); ++i) {
        rebuild = children[i] != body.children[i] ||
                  body.compound->getChildShape(static_cast<int>(i)) != children[i]->shape.get();
    }
    refitChildren(body, object, children, rebuild);
    if (rebuild) {
        body.children = children;
        body.rebuildCompound();
        body.refilter = true;
        body.deepChildren = std::any_of(children.begin(), children.end(),
                                        [](const ColliderProxy* c) { return !c->chain.empty(); });
    }
    if (body.applySettings()) {
        body.refilter = true;
    }

    if (!body.inWorld && !body.parked) {
        body.teleport(pose);
        world_->addRigidBody(body.rigid.get(), kAllFilter, kAllFilter);
        joinedWorld(body);
        body.refilter = false;
    } else if (position != body.knownPosition || rotation != body.knownRotation) {
        if (body.isDynamic()) {
            body.teleport(pose);
        } else {
            // Not a teleport: Bullet takes the kinematic body's velocity from this motion.
            body.rigid->setWorldTransform(pose);
        }
        unsyncedBounds_.push_back(body.rigid.get());
    }
    body.knownPosition = position;
    body.knownRotation = rotation;
    if (body.sleepRequested) {
        body.sleepRequested = false;
        if (body.applied.canSleep) {
            body.rigid->setLinearVelocity(btVector3(0, 0, 0));
            body.rigid->setAngularVelocity(btVector3(0, 0, 0));
            body.rigid->setActivationState(ISLAND_SLEEPING);
        }
    }
    if (body.refilter) {
        body.refilter = false;
        refreshPairs(*body.rigid);
    }
}

void WorldImpl::addOwnObject(ColliderProxy& proxy) {
    if (proxy.object == nullptr) {
        proxy.object = std::make_unique<btCollisionObject>();
        proxy.object->setUserPointer(&proxy);
        proxy.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
    }
    btCollisionObject& own = *proxy.object;
    own.setCollisionShape(proxy.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= proxy.owner != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                                    : btCollisionObject::CF_STATIC_OBJECT;
    if (proxy.isTrigger()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    own.setCollisionFlags(flags);
    proxy.center = proxy.collider->center();
    const btTransform pose = proxy.worldPose();
    own.setWorldTransform(pose);
    own.setInterpolationWorldTransform(pose);
    // A trigger carried by a body moves every step; a static object only when code moves it,
    // so Bullet may skip it (its bounds are updated in sync).
    own.forceActivationState(proxy.owner != nullptr ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_->addCollisionObject(&own, kAllFilter, kAllFilter);
}

void WorldImpl::removeOwnObject(ColliderProxy& proxy) {
    if (proxy.object != nullptr && proxy.object->getBroadphaseHandle() != nullptr) {
        world_->removeCollisionObject(proxy.object.get());
    }
}

void WorldImpl::refreshPairs(btCollisionObject& object) {
    // A new broadphase proxy drops the object's pairs and their manifolds; the pairs that
    // form again pass the filter as it is now.
    if (object.getBroadphaseHandle() != nullptr) {
        world_->refreshBroadphaseProxy(&object);
    }
}

void WorldImpl::refreshAllPairs() {
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        refreshPairs(*objects[i]);
    }
}

}  // namespace engine::detail
