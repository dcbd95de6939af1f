#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collision.h"
#include "engine/physics/detail/GroundContacts.h"

namespace engine::detail {

class CollisionFilter;
struct ColliderProxy;

/// Two colliders that touch; `first` has the lower id. Contact normals point toward `first`.
struct Touch {
    ColliderProxy* first = nullptr;
    ColliderProxy* second = nullptr;
    std::vector<ContactPoint> points;
    /// Steps in a row the pair has been missing from Bullet's manifolds (contacts only).
    int missingSteps = 0;
};

/// What changed in one step, each list ordered by the colliders' ids. The touches belong to
/// the tracker and stay valid until its next update.
struct TouchEvents {
    std::vector<const Touch*> triggerEnters;
    std::vector<const Touch*> triggerExits;
    std::vector<const Touch*> contactEnters;
    std::vector<const Touch*> contactStays;
    std::vector<const Touch*> contactExits;
};

/// Keeps the touching collider pairs from one step to the next and turns Bullet's contact
/// manifolds into begin / stay / end per pair. A pair that ends because a collider left the
/// world (disabled, inactive, destroyed) ends silently.
///
/// A contact ends only after it has been missing for kEndAfterMissingSteps steps in a row:
/// Bullet drops a resting contact's points for a step when a child of a compound body moves
/// (an animated foot standing on the ground), and such a blip must not read as a lift and a
/// new strike. While a pair is missing it reports nothing; if it comes back it stays on.
///
/// Contacts that no component on either side hears (no component of either collider's
/// object or body object overrides a collision hook) are not tracked.
///
/// The pairs are kept in sorted vectors that are reused from step to step, so that a step
/// allocates nothing once the world has settled.
class ContactTracker {
  public:
    /// Points farther apart than this (world units) do not count as touching: Bullet keeps
    /// manifold points until they drift past its breaking threshold.
    static constexpr float kContactDistance = 0.01f;
    /// Steps in a row a contact must be missing before it ends.
    static constexpr int kEndAfterMissingSteps = 2;

    /// Reads the manifolds of the step just taken, and the boxes found on ground planes.
    const TouchEvents& update(btDispatcher& dispatcher, const CollisionFilter& filter,
                              const std::vector<GroundContacts::Touch>& onPlanes);
    /// Drops every pair of a collider that is going away, without events.
    void forget(std::uint64_t colliderId);
    /// Whether a pair of the collider is touching now.
    bool touches(std::uint64_t colliderId) const;

  private:
    struct Key {
        std::uint64_t first;
        std::uint64_t second;
        auto operator<=>(const Key&) const = default;
    };
    /// A run of touching points of one pair read from one manifold; its points lie in
    /// points_[begin, end).
    struct Found {
        Key key;
        ColliderProxy* first;
        ColliderProxy* second;
        bool trigger;
        std::size_t begin;
        std::size_t end;
    };
    /// Touches sorted by key; entries past `count` are kept for their storage.
    struct Pairs {
        std::vector<Key> keys;
        std::vector<Touch> touches;
        std::size_t count = 0;

        Touch& add(const Key& key);
        void clear() { count = 0; }
    };

    static void diff(Pairs& previous, const Pairs& current, std::vector<const Touch*>& enters,
                     std::vector<const Touch*>* stays, std::vector<const Touch*>& exits);
    void carryMissing(const CollisionFilter& filter);

    void read(const btPersistentManifold& manifold, const CollisionFilter& filter);

    std::vector<Found> found_;
    std::vector<ContactPoint> points_;
    Pairs triggers_;
    Pairs contacts_;
    Pairs nextTriggers_;
    Pairs nextContacts_;
    TouchEvents events_;
};

}  // namespace engine::detail
