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
class ContactTracker {
  public:
    /// Points farther apart than this (world units) do not count as touching: Bullet keeps
    /// manifold points until they drift past its breaking threshold.
    static constexpr float kContactDistance = 0.01f;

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
