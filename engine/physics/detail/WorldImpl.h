#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BodyProxy.h"
#include "engine/physics/detail/CanonicalSolver.h"
#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/CollisionFilter.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/EventDispatch.h"
#include "engine/physics/detail/GroundContacts.h"
#include "engine/physics/detail/Raycast.h"
#include "engine/scene/GameObject.h"

namespace engine::detail {

/// Everything behind PhysicsWorld: the Bullet world, the proxies of the registered colliders
/// and bodies, the filter and the contact tracker.
///
/// Before every step and query, sync() (WorldSync.cpp) reads the scene (who takes part,
/// shapes, layers, transforms, body settings) and brings Bullet up to date, taking colliders
/// and bodies in the order they were created so that Bullet sees the same sequence on every
/// run. Ids give that order; nothing is ordered by pointer. Only the colliders and bodies
/// that something may have changed since the last sync are looked at: their objects,
/// colliders and bodies tell the world (see markDirty), and a change of bodies or parents
/// has every collider looked at. Of those, one whose object, settings and surroundings have
/// not changed (the objects' and colliders' change counts tell) is passed over.
class WorldImpl {
  public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    ColliderProxy& addCollider(Collider& collider);
    void removeCollider(ColliderProxy& proxy);
    BodyProxy& addBody(RigidBody& body);
    void removeBody(BodyProxy& proxy);

    Vec3 gravity() const;
    void setGravity(const Vec3& gravity);
    CollisionFilter& filter() { return filter_; }
    const CollisionFilter& filter() const { return filter_; }
    /// Asks for every collision pair to be filtered again at the next sync.
    void refilterAll() { refilterAll_ = true; }
    /// Asks for the pairs of one collider to be filtered again at the next sync.
    void refilter(ColliderProxy& proxy) {
        proxy.refilter = true;
        markDirty(proxy);
    }
    /// The collider's shape, centre, trigger flag or enabled flag may have changed.
    void noteColliderChanged(ColliderProxy& proxy) { markDirty(proxy); }
    /// The body's settings may have changed, or it was asked to sleep.
    void noteBodyChanged(BodyProxy& body) { markDirty(body); }
    /// An object of the scene changed its parent: colliders may belong to other bodies now.
    void noteParentChange() { ++structureStamp_; }

    /// One step: sync, forces and drag, Bullet's step, the bodies' poses written back to
    /// their objects, then the step's contact and trigger callbacks.
    void step(float seconds);
    /// Syncs, then casts the ray.
    std::optional<RaycastHit> raycast(const RayQuery& query);

  private:
    static constexpr int kSolverIterations = 4;
    /// Seconds a body that can sleep must rest before it does.
    static constexpr float kRestBeforeSleep = 0.5f;
    // Our filter callback decides every pair, so Bullet's group and mask test must pass all.
    static constexpr int kAllFilter = btBroadphaseProxy::AllFilter;

    // Removes the proxy with `id` from a list sorted by id.
    template <class Proxy>
    static void eraseById(std::vector<std::unique_ptr<Proxy>>& list, std::uint64_t id) {
        const auto at = std::lower_bound(
            list.begin(), list.end(), id,
            [](const std::unique_ptr<Proxy>& p, std::uint64_t wanted) { return p->id < wanted; });
        if (at != list.end() && (*at)->id == id) {
            list.erase(at);
        }
    }
    using RetiredShapes = std::vector<std::unique_ptr<btCollisionShape>>;

    /// The colliders and the body on one object, told when the object changes.
    struct Watch final : ObjectWatcher {
        explicit Watch(WorldImpl& w) : world(&w) {}
        void objectChanged() override;

        WorldImpl* world;
        std::vector<ColliderProxy*> colliders;
        std::vector<BodyProxy*> bodies;
    };
    Watch& watch(GameObject& object);
    /// Drops the object's watch once neither a collider nor a body is left on it.
    void unwatchIfEmpty(GameObject& object, Watch& watch);

    /// The next sync looks at the collider (or body).
    void markDirty(ColliderProxy& proxy) {
        if (!proxy.dirty) {
            proxy.dirty = true;
            dirtyColliders_.push_back(&proxy);
        }
    }
    void markDirty(BodyProxy& body) {
        if (!body.dirty) {
            body.dirty = true;
            dirtyBodies_.push_back(&body);
        }
    }
    void syncDirtyColliders(RetiredShapes& retired);
    void syncDirtyBodies();

    void sync();
    /// Nothing the collider's sync reads has changed since it last ran (most colliders, most
    /// steps: checked inline, apart from the sync itself).
    bool colliderUnchanged(const ColliderProxy& proxy) const;
    void syncCollider(ColliderProxy& proxy, RetiredShapes& retired);
    void gatherChildren();
    /// Nothing of the body or its children needs its sync (a resting prop, most steps).
    bool bodyUnchanged(const BodyProxy& body) const;
    void syncBody(BodyProxy& body);
    /// Brings the compound's children up to date with the objects between them and the body
    /// (all of them when `rebuild`, which then leaves the compound to be rebuilt). Returns
    /// whether a child moved.
    bool refitChildren(BodyProxy& body, const GameObject& object,
                       const std::vector<ColliderProxy*>& children, bool rebuild);
    /// The nearest registered body on the object or an ancestor.
    RigidBody* bodyAbove(const GameObject& object) const;
    void addOwnObject(ColliderProxy& proxy);
    void removeOwnObject(ColliderProxy& proxy);
    void refreshPairs(btCollisionObject& object);
    void refreshAllPairs();
    void writeBackBodies();
    /// Takes sleeping props out of Bullet's world, and brings back the ones woken or hit.
    void parkSleepers();
    void unparkWoken();
    void unpark(BodyProxy& body);
    /// Drops the body from the parked ones (it is not in Bullet's world).
    void forgetParked(BodyProxy& body);
    bool mayPark(const BodyProxy& body) const;
    /// Whether something moving reaches the body, so that parked it would be woken (or
    /// brought back) at once: such a sleeper stays in the world, asleep.
    bool reachedByMover(const BodyProxy& body) const;
    void gatherPlanes();
    /// Keeps the list of the bodies in Bullet's world as they join and leave it.
    void joinedWorld(BodyProxy& body);
    void leftWorld(BodyProxy& body);
    void updateGroundPlane(ColliderProxy& proxy);

    // Bullet's parts, in the order they depend on each other; the filter is declared first
    // so that it outlives the pair cache that calls it.
    CollisionFilter filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<CanonicalSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;

    // In creation order (ids only grow), so walking them gives Bullet the same sequence on
    // every run.
    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    /// What the next sync looks at, and the lists being worked through (kept for their
    /// storage).
    std::vector<ColliderProxy*> dirtyColliders_;
    std::vector<ColliderProxy*> syncingColliders_;
    std::vector<BodyProxy*> dirtyBodies_;
    std::vector<BodyProxy*> syncingBodies_;
    /// The structure stamp when every collider was last looked at.
    std::uint64_t scannedAt_ = 0;
    /// The watch of every object with a collider or a body. Looked up only, never iterated.
    std::unordered_map<const GameObject*, std::unique_ptr<Watch>> watches_;
    ContactTracker tracker_;
    EventDispatch dispatch_;
    GroundContacts ground_;
    /// The ground planes in creation order, gathered again when they change.
    std::vector<ColliderProxy*> planes_;
    /// The triggers that move with a body, gathered with the planes.
    std::vector<ColliderProxy*> movingTriggers_;
    /// The parked bodies' bounds, for finding the ones that something moving reaches.
    btDbvt parkedTree_;
    /// The bodies in Bullet's world, in creation order: what each step walks.
    std::vector<BodyProxy*> inWorld_;
    /// The bodies about to be parked (kept for its storage).
    std::vector<BodyProxy*> parking_;
    bool colliderListsStale_ = true;
    /// A body changed the colliders it holds since the last sync.
    bool childrenChanged_ = true;
    /// The body registered on each object. Looked up only, never iterated: the map's order
    /// cannot reach the simulation.
    std::unordered_map<const GameObject*, RigidBody*> bodyOn_;
    /// Grows when bodies come or go or objects change parents: which body a collider belongs
    /// to is worked out again then.
    std::uint64_t structureStamp_ = 1;
    /// Moving objects that sync moved since Bullet last updated their bounds (which rays need).
    std::vector<btCollisionObject*> unsyncedBounds_;
    btVector3 gravity_;
    std::uint64_t nextId_ = 1;
    bool refilterAll_ = false;
};

}  // namespace engine::detail
