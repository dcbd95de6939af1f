#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collision.h"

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

/// What changed in one step, each list ordered by the colliders' ids.
struct TouchEvents {
    std::vector<Touch> triggerEnters;
    std::vector<Touch> triggerExits;
    std::vector<Touch> contactEnters;
    std::vector<Touch> contactStays;
    std::vector<Touch> contactExits;
};

/// Keeps the touching collider pairs from one step to the next and turns Bullet's contact
/// manifolds into begin / stay / end per pair. A pair that ends because a collider left the
/// world (disabled, inactive, destroyed) ends silently.
///
/// A contact ends only after it has been missing for kEndAfterMissingSteps steps in a row:
/// Bullet drops a resting contact's points for a step when a child of a compound body moves
/// (an animated foot standing on the ground), and such a blip must not read as a lift and a
/// new strike. While a pair is missing it reports nothing; if it comes back it stays on.
class ContactTracker {
  public:
    /// Points farther apart than this (world units) do not count as touching: Bullet keeps
    /// manifold points until they drift past its breaking threshold.
    static constexpr float kContactDistance = 0.01f;
    /// Steps in a row a contact must be missing before it ends.
    static constexpr int kEndAfterMissingSteps = 2;

    /// Reads the manifolds of the step just taken.
    TouchEvents update(btDispatcher& dispatcher, const CollisionFilter& filter);
    /// Drops every pair of a collider that is going away, without events.
    void forget(std::uint64_t colliderId);

  private:
    struct Key {
        std::uint64_t first;
        std::uint64_t second;
        auto operator<=>(const Key&) const = default;
    };
    using Pairs = std::map<Key, Touch>;

    static void diff(Pairs& previous, const Pairs& current, std::vector<Touch>& enters,
                     std::vector<Touch>* stays, std::vector<Touch>& exits);

    Pairs triggers_;
    Pairs contacts_;
};

}  // namespace engine::detail
