#pragma once

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

/// Bullet's sequential-impulse solver, fed each island's contact manifolds in one canonical
/// order: by the ids of the two colliders that touch. Bullet hands them over in the order its
/// unstable sort left them, which depends on everything else in the world (a racer's two feet
/// on the ground are two manifolds between the same two bodies, tied on Bullet's key); the
/// order in which contacts are solved changes the result, so a body's motion would depend on
/// its neighbours. In the canonical order a body's contacts are solved the same way whatever
/// else the world holds.
class CanonicalSolver : public btSequentialImpulseConstraintSolver {
  public:
    void convertContacts(btPersistentManifold** manifolds, int count,
                         const btContactSolverInfo& info) override;

  private:
    struct Keyed {
        std::uint64_t first;
        std::uint64_t second;
        btPersistentManifold* manifold;
    };
    // Kept between calls so that a step does not allocate.
    std::vector<Keyed> keyed_;
    std::vector<btPersistentManifold*> ordered_;
};

}  // namespace engine::detail
