#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Layers.h"

namespace engine::detail {

struct ColliderProxy;

/// Which colliders may meet: the layer matrix, the ignored pairs, and the rules of the
/// world (nothing meets itself or its own body; two static colliders never meet; two solid
/// colliders meet only when one moves with a dynamic body).
class CollisionFilter : public btOverlapFilterCallback {
  public:
    CollisionFilter();

    bool layersCollide(int a, int b) const;
    /// The layers that `layer` meets, as bits.
    std::uint32_t layerMask(int layer) const {
        return layerMasks_[static_cast<std::size_t>(layer)];
    }
    void setLayersCollide(int a, int b, bool collide);
    bool isIgnored(std::uint64_t a, std::uint64_t b) const;
    void setIgnored(std::uint64_t a, std::uint64_t b, bool ignore);
    /// Forgets every ignored pair of a collider that is going away.
    void forget(std::uint64_t id);

    bool collidersMayMeet(const ColliderProxy& a, const ColliderProxy& b) const;
    /// The object-level part of collidersMayMeet, for the broadphase: a body's compound
    /// passes when any of its children might meet; the children are checked one by one.
    bool objectsMayMeet(const btCollisionObject& a, const btCollisionObject& b) const;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

    /// Installs Bullet's process-wide hooks that consult the filter for compound children
    /// and mix the colliders' friction and bounciness, once for the process, whichever thread
    /// builds the first world. They read only the shapes' proxies.
    static void installBulletHooks();

  private:
    static std::pair<std::uint64_t, std::uint64_t> key(std::uint64_t a, std::uint64_t b);

    std::array<std::uint32_t, Layers::kCount> layerMasks_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignored_;
};

}  // namespace engine::detail
