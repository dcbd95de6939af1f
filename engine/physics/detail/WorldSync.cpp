#include <string>

#include "engine/log/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"
#include "engine/scene/GameObject.h"

// WorldImpl's sync: reading the scene into Bullet before each step and query.
namespace engine::detail {
namespace {

// Our filter callback decides every pair, so Bullet's group and mask test must pass all.
constexpr int kAllFilter = btBroadphaseProxy::AllFilter;

}  // namespace

void WorldImpl::sync() {
    reader_.clear();
    // Shapes replaced this sync stay alive until the compounds that held them are rebuilt.
    RetiredShapes retired;
    for (auto& body : bodies_) {
        body->gathered.clear();
    }
    for (auto& proxy : colliders_) {
        syncCollider(*proxy, retired);
        if (proxy->role == ColliderRole::Child) {
            proxy->owner->gathered.push_back(proxy.get());
        }
    }
    for (auto& body : bodies_) {
        syncBody(*body);
    }
    if (refilterAll_) {
        refilterAll_ = false;
        refreshAllPairs();
    }
}

void WorldImpl::syncCollider(ColliderProxy& proxy, RetiredShapes& retired) {
    Collider& collider = *proxy.collider;
    const GameObject& object = collider.gameObject();
    const ObjectState& state = reader_.of(object);
    const bool live = collider.enabled() && state.active;
    BodyProxy* owner = live && state.body != nullptr ? state.body->proxy_ : nullptr;
    ColliderRole role = ColliderRole::None;
    if (live) {
        role = collider.isTrigger ? ColliderRole::Trigger
                                  : (owner != nullptr ? ColliderRole::Child : ColliderRole::Static);
    }

    bool shapeChanged = false;
    if (live) {
        if (auto replaced = proxy.updateShape(collider.scaledShape(state.scale))) {
            retired.push_back(std::move(replaced));
            shapeChanged = true;
        }
        if (object.layer != proxy.objectLayer) {
            proxy.objectLayer = object.layer;
            if (Layers::bit(object.layer) == 0) {
                log("ERROR: \"" + object.name + "\" is on layer " + std::to_string(object.layer) +
                    ", outside 0.." + std::to_string(Layers::kCount - 1) + "; it counts as 0");
            }
        }
        const int layer = Layers::bit(object.layer) != 0 ? object.layer : 0;
        if (layer != proxy.layer) {
            proxy.layer = layer;
            proxy.refilter = true;
        }
    }

    if (role != proxy.role || owner != proxy.owner) {
        if (proxy.hasOwnObject()) {
            removeOwnObject(proxy);
        }
        proxy.role = role;
        proxy.owner = owner;
        if (proxy.hasOwnObject()) {
            addOwnObject(proxy);
        }
        // New pairs are filtered as they form; a body whose children changed refilters.
        proxy.refilter = false;
        updateGroundPlane(proxy);
        return;
    }
    if (role == ColliderRole::Child && proxy.refilter) {
        proxy.refilter = false;
        owner->refilter = true;
    }
    if (!proxy.hasOwnObject()) {
        return;
    }
    btCollisionObject& own = *proxy.object;
    if (shapeChanged) {
        own.setCollisionShape(proxy.shape.get());
        proxy.refilter = true;
    }
    if (shapeChanged || state.changed || proxy.center != collider.center) {
        proxy.center = collider.center;
        const btTransform pose = proxy.worldPose(state);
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
    if (shapeChanged || state.changed) {
        updateGroundPlane(proxy);
    }
}

void WorldImpl::updateGroundPlane(ColliderProxy& proxy) {
    const bool plane =
        proxy.hasOwnObject() && GroundContacts::isPlane(proxy, proxy.object->getWorldTransform());
    if (plane != proxy.groundPlane) {
        proxy.groundPlane = plane;
        planesChanged_ = true;
    }
}

void WorldImpl::syncBody(BodyProxy& body) {
    const std::vector<ColliderProxy*>& children = body.gathered;
    const ObjectState& object = reader_.of(body.body->gameObject());
    if (!object.active) {
        if (body.inWorld) {
            world_->removeRigidBody(body.rigid.get());
            body.inWorld = false;
        }
        if (!body.children.empty()) {
            body.children.clear();
            body.rebuildCompound();
        }
        return;
    }

    const btTransform pose = toBullet(object.position, object.rotation);
    bool rebuild = children.size() != body.children.size();
    for (std::size_t i = 0; !rebuild && i < children.size(); ++i) {
        rebuild = children[i] != body.children[i] ||
                  body.compound->getChildShape(static_cast<int>(i)) != children[i]->shape.get();
    }
    bool moved = false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        ColliderProxy& child = *children[i];
        const ObjectState& state = reader_.of(child.collider->gameObject());
        if (!rebuild && !object.changed && !state.changed &&
            child.center == child.collider->center) {
            continue;
        }
        child.center = child.collider->center;
        const btTransform relative = pose.inverseTimes(child.worldPose(state));
        if (!rebuild && !(relative == child.relative)) {
            body.compound->updateChildTransform(static_cast<int>(i), relative, false);
            moved = true;
        }
        child.relative = relative;
    }
    if (rebuild) {
        body.children = children;
        body.rebuildCompound();
        body.refilter = true;
    } else if (moved) {
        body.compound->recalculateLocalAabb();
        unsyncedBounds_.push_back(body.rigid.get());
    }
    if (body.applySettings()) {
        body.refilter = true;
    }

    if (!body.inWorld) {
        body.teleport(pose);
        world_->addRigidBody(body.rigid.get(), kAllFilter, kAllFilter);
        body.inWorld = true;
        body.refilter = false;
    } else if (object.position != body.knownPosition || object.rotation != body.knownRotation) {
        if (body.isDynamic()) {
            body.teleport(pose);
        } else {
            // Not a teleport: Bullet takes the kinematic body's velocity from this motion.
            body.rigid->setWorldTransform(pose);
        }
        unsyncedBounds_.push_back(body.rigid.get());
    }
    body.knownPosition = object.position;
    body.knownRotation = object.rotation;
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
    proxy.center = proxy.collider->center;
    const btTransform pose = proxy.worldPose(reader_.of(proxy.collider->gameObject()));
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
