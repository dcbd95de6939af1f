#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {
WorldImpl::WorldImpl()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<CanonicalSolver>()),
      world_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get())),
      gravity_(toBullet(PhysicsWorld::kDefaultGravity)) {
    CollisionFilter::installBulletHooks();
    // Bullet's own setting, for the whole program: a body that can sleep does once it has
    // rested this long (Bullet's default is two seconds, which kept kicked starting blocks
    // bouncing in the solver for most of a sprint).
    gDeactivationTime = kRestBeforeSleep;
    // Bounds stretched ahead of each moving object along its motion: a runner's bounds need
    // refitting in the tree every few steps instead of every step. Pairs only form earlier;
    // contacts come from the shapes as before.
    broadphase_->m_prediction = 2.0f;
    world_->setGravity(btVector3(0, 0, 0));
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    world_->getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Static objects only move when code moves them; sync updates their bounds then.
    world_->setForceUpdateAllAabbs(false);
    // With contacts solved in a canonical order (see CanonicalSolver), four iterations give
    // the races that Bullet's default ten give, at less than half the cost.
    world_->getSolverInfo().m_numIterations = kSolverIterations;
}

WorldImpl::~WorldImpl() {
    // Every object leaves the world before any part of Bullet goes.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i) {
        world_->removeCollisionObject(world_->getCollisionObjectArray()[i]);
    }
}

ColliderProxy& WorldImpl::addCollider(Collider& collider) {
    const std::uint64_t id = nextId_++;
    auto proxy = std::make_unique<ColliderProxy>(collider, id, filter_);
    ColliderProxy& added = *proxy;
    colliders_.push_back(std::move(proxy));
    watch(collider.gameObject()).colliders.push_back(&added);
    markDirty(added);
    return added;
}

WorldImpl::Watch& WorldImpl::watch(GameObject& object) {
    auto& slot = watches_[&object];
    if (slot == nullptr) {
        slot = std::make_unique<Watch>(*this);
        object.setWatcher(slot.get());
    }
    return *slot;
}

void WorldImpl::unwatchIfEmpty(GameObject& object, Watch& watch) {
    if (watch.colliders.empty() && watch.bodies.empty()) {
        object.setWatcher(nullptr);
        watches_.erase(&object);
    }
}

void WorldImpl::Watch::objectChanged() {
    for (ColliderProxy* collider : colliders) {
        world->markDirty(*collider);
    }
    for (BodyProxy* body : bodies) {
        world->markDirty(*body);
    }
}

void WorldImpl::removeCollider(ColliderProxy& proxy) {
    if (proxy.hasOwnObject()) {
        removeOwnObject(proxy);
    } else if (proxy.role == ColliderRole::Child) {
        // The compound must not keep the shape about to be freed.
        BodyProxy& body = *proxy.owner;
        std::erase(body.children, &proxy);
        body.rebuildCompound();
        refreshPairs(*body.rigid);
        body.childrenChanged = true;
        childrenChanged_ = true;
        markDirty(body);
    }
    if (proxy.dirty) {
        std::erase(dirtyColliders_, &proxy);
    }
    GameObject& object = proxy.collider->gameObject();
    if (const auto found = watches_.find(&object); found != watches_.end()) {
        std::erase(found->second->colliders, &proxy);
        unwatchIfEmpty(object, *found->second);
    }
    tracker_.forget(proxy.id);
    filter_.forget(proxy.id);
    colliderListsStale_ = true;
    eraseById(colliders_, proxy.id);
}

BodyProxy& WorldImpl::addBody(RigidBody& body) {
    const std::uint64_t id = nextId_++;
    auto proxy = std::make_unique<BodyProxy>(body, id);
    BodyProxy& added = *proxy;
    bodies_.push_back(std::move(proxy));
    GameObject& object = body.gameObject();
    watch(object).bodies.push_back(&added);
    markDirty(added);
    if (!bodyOn_.emplace(&object, &body).second) {
        log("ERROR: \"" + object.name + "\" already has a RigidBody; its colliders keep the first");
    }
    ++structureStamp_;
    return added;
}

void WorldImpl::removeBody(BodyProxy& body) {
    // Its colliders find their new place at the next sync.
    for (auto& collider : colliders_) {
        if (collider->owner == &body) {
            if (collider->hasOwnObject()) {
                removeOwnObject(*collider);
            }
            collider->role = ColliderRole::None;
            collider->owner = nullptr;
        }
    }
    if (body.inWorld) {
        world_->removeRigidBody(body.rigid.get());
        leftWorld(body);
    }
    forgetParked(body);
    if (const auto found = bodyOn_.find(&body.body->gameObject());
        found != bodyOn_.end() && found->second == body.body) {
        bodyOn_.erase(found);
    }
    ++structureStamp_;
    std::erase(unsyncedBounds_, body.rigid.get());
    if (body.dirty) {
        std::erase(dirtyBodies_, &body);
    }
    GameObject& object = body.body->gameObject();
    if (const auto found = watches_.find(&object); found != watches_.end()) {
        std::erase(found->second->bodies, &body);
        unwatchIfEmpty(object, *found->second);
    }
    eraseById(bodies_, body.id);
}

Vec3 WorldImpl::gravity() const {
    return toVec3(gravity_);
}

void WorldImpl::setGravity(const Vec3& gravity) {
    gravity_ = toBullet(gravity);
}

void WorldImpl::step(float seconds) {
    if (!(seconds > 0.0f)) {
        return;
    }
    sync();
    for (auto& body : bodies_) {
        if ((body->inWorld || body->parked) && body->isDynamic()) {
            body->prepareStep(seconds, gravity_);
        }
        body->clearPending();
    }
    gatherPlanes();
    unparkWoken();
    ground_.beforeStep(inWorld_, planes_, filter_, world_->getSolverInfo(), seconds,
                       ContactTracker::kContactDistance);
    // Bullet brings the bounds of every moving object up to date itself.
    unsyncedBounds_.clear();
    world_->setHoldsDynamicBodies(std::any_of(
        inWorld_.begin(), inWorld_.end(),
        [](const BodyProxy* b) { return b->inWorld && b->isDynamic() && !b->selfDriven(); }));
    world_->stepSimulation(seconds, 0);
    for (BodyProxy* body : inWorld_) {
        if (body->selfDriven()) {
            body->advance(seconds);
        }
    }
    ground_.afterStep(seconds);
    writeBackBodies();
    dispatch_.deliver(tracker_.update(*dispatcher_, filter_, ground_.touches()));
    parkSleepers();
}

std::optional<RaycastHit> WorldImpl::raycast(const RayQuery& query) {
    sync();
    // Rays see sleeping bodies too: the parked ones go back into the world, still asleep,
    // until they are parked again after the next step.
    for (auto& body : bodies_) {
        if (body->parked) {
            unpark(*body);
        }
    }
    for (btCollisionObject* object : unsyncedBounds_) {
        if (object->getBroadphaseHandle() != nullptr) {
            world_->updateSingleAabb(object);
        }
    }
    unsyncedBounds_.clear();
    return castRay(*world_, query);
}

bool WorldImpl::mayPark(const BodyProxy& body) const {
    using Hook = Component::Hook;
    const auto hears = [](const GameObject& object) {
        for (Hook hook : {Hook::CollisionEnter, Hook::CollisionStay, Hook::CollisionExit,
                          Hook::TriggerEnter, Hook::TriggerExit}) {
            if (object.anyComponentUses(hook)) {
                return true;
            }
        }
        return false;
    };
    if (!body.inWorld || !body.isDynamic() || body.selfDriven() || !body.applied.canSleep ||
        !body.asleep() || hears(body.body->gameObject())) {
        return false;
    }
    // Leaving the world ends its pairs; none may be one that somebody hears.
    return std::none_of(body.children.begin(), body.children.end(), [&](const ColliderProxy* c) {
        return hears(c->collider->gameObject()) || tracker_.touches(c->id);
    });
}

bool WorldImpl::reachedByMover(const BodyProxy& body) const {
    // The test unparkWoken makes: a body parked now would come back at the next step.
    std::uint32_t layers = 0;
    for (const ColliderProxy* child : body.children) {
        layers |= Layers::bit(child->layer);
    }
    btVector3 min;
    btVector3 max;
    body.rigid->getAabb(min, max);
    const auto reaches = [&](const btCollisionObject& mover, std::uint32_t meets) {
        const btBroadphaseProxy* handle = mover.getBroadphaseHandle();
        return handle != nullptr && (meets & layers) != 0 &&
               TestAabbAgainstAabb2(min, max, handle->m_aabbMin, handle->m_aabbMax);
    };
    for (const BodyProxy* mover : inWorld_) {
        if (mover == &body || !mover->rigid->isActive() || mover->children.empty()) {
            continue;
        }
        std::uint32_t meets = 0;
        for (const ColliderProxy* child : mover->children) {
            meets |= filter_.layerMask(child->layer);
        }
        if (reaches(*mover->rigid, meets)) {
            return true;
        }
    }
    return std::any_of(movingTriggers_.begin(), movingTriggers_.end(),
                       [&](const ColliderProxy* trigger) {
                           return reaches(*trigger->object, filter_.layerMask(trigger->layer));
                       });
}

void WorldImpl::parkSleepers() {
    parking_.clear();
    for (BodyProxy* body : inWorld_) {
        if (!body->parked && mayPark(*body) && !reachedByMover(*body)) {
            parking_.push_back(body);
        }
    }
    for (BodyProxy* body : parking_) {
        btVector3 min;
        btVector3 max;
        body->rigid->getAabb(min, max);
        body->parkedLeaf = parkedTree_.insert(btDbvtVolume::FromMM(min, max), body);
        body->parkedLayers = 0;
        for (const ColliderProxy* child : body->children) {
            body->parkedLayers |= Layers::bit(child->layer);
        }
        world_->removeRigidBody(body->rigid.get());
        std::erase(unsyncedBounds_, body->rigid.get());
        leftWorld(*body);
        body->parked = true;
        body->unparkRequested = false;
    }
}

void WorldImpl::forgetParked(BodyProxy& body) {
    if (body.parkedLeaf != nullptr) {
        parkedTree_.remove(body.parkedLeaf);
        body.parkedLeaf = nullptr;
    }
    body.parked = false;
    body.unparkRequested = false;
}

void WorldImpl::unpark(BodyProxy& body) {
    forgetParked(body);
    const int state = body.rigid->getActivationState();
    world_->addRigidBody(body.rigid.get(), kAllFilter, kAllFilter);
    // Bullet wakes what it adds; a body brought back for a ray or a trigger sleeps on.
    body.rigid->forceActivationState(state);
    joinedWorld(body);
}

void WorldImpl::joinedWorld(BodyProxy& body) {
    body.inWorld = true;
    const auto at =
        std::lower_bound(inWorld_.begin(), inWorld_.end(), body.id,
                         [](const BodyProxy* b, std::uint64_t wanted) { return b->id < wanted; });
    inWorld_.insert(at, &body);
}

void WorldImpl::leftWorld(BodyProxy& body) {
    body.inWorld = false;
    std::erase(inWorld_, &body);
}

void WorldImpl::unparkWoken() {
    if (parkedTree_.empty()) {
        return;
    }
    // What moves and reaches a parked body brings it back: a body's solid colliders wake it,
    // as Bullet wakes a sleeping body that a moving one touches; a trigger that moves with a
    // body leaves it asleep but in the world, where the trigger sees it.
    struct Reached : btDbvt::ICollide {
        std::uint32_t meets = 0;
        bool solid = false;
        void Process(const btDbvtNode* leaf) override {
            auto& parked = *static_cast<BodyProxy*>(leaf->data);
            if ((meets & parked.parkedLayers) == 0 || parked.unparkRequested) {
                return;
            }
            if (solid) {
                parked.wake();
            } else {
                parked.unparkRequested = true;
            }
        }
    } reached;
    const auto reach = [&](const btCollisionObject& mover, std::uint32_t meets, bool solid) {
        const btBroadphaseProxy* handle = mover.getBroadphaseHandle();
        if (handle == nullptr) {
            return;
        }
        reached.meets = meets;
        reached.solid = solid;
        parkedTree_.collideTV(parkedTree_.m_root,
                              btDbvtVolume::FromMM(handle->m_aabbMin, handle->m_aabbMax), reached);
    };
    for (BodyProxy* body : inWorld_) {
        if (body->rigid->isActive() && !body->children.empty()) {
            std::uint32_t meets = 0;
            for (const ColliderProxy* child : body->children) {
                meets |= filter_.layerMask(child->layer);
            }
            reach(*body->rigid, meets, true);
        }
    }
    for (const ColliderProxy* trigger : movingTriggers_) {
        reach(*trigger->object, filter_.layerMask(trigger->layer), false);
    }
    for (auto& body : bodies_) {
        if (body->unparkRequested) {
            unpark(*body);
        }
    }
}

void WorldImpl::gatherPlanes() {
    if (colliderListsStale_) {
        colliderListsStale_ = false;
        planes_.clear();
        movingTriggers_.clear();
        for (auto& proxy : colliders_) {
            if (proxy->groundPlane) {
                planes_.push_back(proxy.get());
            }
            if (proxy->isTrigger() && proxy->owner != nullptr) {
                movingTriggers_.push_back(proxy.get());
            }
        }
    }
}

void WorldImpl::writeBackBodies() {
    for (BodyProxy* body : inWorld_) {
        if (!body->isDynamic()) {
            body->velocityIntoStep = body->rigid->getLinearVelocity();
            continue;
        }
        if (body->asleep()) {
            continue;
        }
        const btTransform& pose = body->rigid->getWorldTransform();
        GameObject& object = body->body->gameObject();
        object.setPosition(toVec3(pose.getOrigin()));
        // A body that did not turn keeps its object's rotation to the bit: Bullet's round
        // trip through a matrix would nudge it (and frozen rotation would not hold exactly).
        if (!body->rigid->getAngularVelocity().isZero()) {
            object.setRotation(toQuat(pose.getRotation()));
        }
        body->knownPosition = object.position();
        body->knownRotation = object.rotation();
        body->seenObjectChanges = object.changeCount();
    }
}

}  // namespace engine::detail
