#include "engine/physics/detail/WorldImpl.h"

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
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())),
      gravity_(toBullet(PhysicsWorld::kDefaultGravity)) {
    CollisionFilter::installBulletHooks();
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
    return added;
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
    }
    tracker_.forget(proxy.id);
    filter_.forget(proxy.id);
    planesChanged_ = true;
    eraseById(colliders_, proxy.id);
}

BodyProxy& WorldImpl::addBody(RigidBody& body) {
    const std::uint64_t id = nextId_++;
    auto proxy = std::make_unique<BodyProxy>(body, id);
    BodyProxy& added = *proxy;
    bodies_.push_back(std::move(proxy));
    bodiesChanged_ = true;
    const GameObject& object = body.gameObject();
    if (reader_.bodyOn(object) != nullptr) {
        log("ERROR: \"" + object.name + "\" already has a RigidBody; its colliders keep the first");
    }
    reader_.addBody(object, body);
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
    }
    reader_.removeBody(body.body->gameObject(), *body.body);
    std::erase(unsyncedBounds_, body.rigid.get());
    bodiesChanged_ = true;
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
        if (body->inWorld && body->isDynamic()) {
            body->prepareStep(seconds, gravity_);
        }
        body->clearPending();
    }
    gatherPlanesAndBodies();
    ground_.beforeStep(bodyList_, planes_, filter_, world_->getSolverInfo(), seconds,
                       ContactTracker::kContactDistance);
    // Bullet brings the bounds of every moving object up to date itself.
    unsyncedBounds_.clear();
    world_->stepSimulation(seconds, 0);
    ground_.afterStep(seconds);
    writeBackBodies();
    dispatch_.deliver(tracker_.update(*dispatcher_, filter_, ground_.touches()));
}

std::optional<RaycastHit> WorldImpl::raycast(const RayQuery& query) {
    sync();
    for (btCollisionObject* object : unsyncedBounds_) {
        if (object->getBroadphaseHandle() != nullptr) {
            world_->updateSingleAabb(object);
        }
    }
    unsyncedBounds_.clear();
    return castRay(*world_, query);
}

void WorldImpl::gatherPlanesAndBodies() {
    if (planesChanged_) {
        planesChanged_ = false;
        planes_.clear();
        for (auto& proxy : colliders_) {
            if (proxy->groundPlane) {
                planes_.push_back(proxy.get());
            }
        }
    }
    if (bodiesChanged_) {
        bodiesChanged_ = false;
        bodyList_.clear();
        for (auto& body : bodies_) {
            bodyList_.push_back(body.get());
        }
    }
}

void WorldImpl::writeBackBodies() {
    for (auto& body : bodies_) {
        if (!body->inWorld) {
            continue;
        }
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
    }
}

}  // namespace engine::detail
