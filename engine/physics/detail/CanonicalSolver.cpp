/*
 * Sorts the contact manifolds by the ids of the colliders they join, then passes them to Bullet's
 * own conversion, which builds the constraints in that order.
 */
#include "engine/physics/detail/CanonicalSolver.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/physics/detail/ColliderProxy.h"
#include "engine/physics/detail/ObjectLookup.h"

namespace engine::detail {

void CanonicalSolver::convertContacts(btPersistentManifold** manifolds, int count,
                                      const btContactSolverInfo& info) {
    keyed_.clear();
    for (int m = 0; m < count; ++m) {
        btPersistentManifold* manifold = manifolds[m];
        // One manifold holds the points of one pair of colliders; a manifold without points
        // adds no constraint, so where it goes does not matter.
        std::uint64_t a = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t b = a;
        // Without points there is no collider to look up, so both keys keep the largest value and
        // the manifold sorts to the end.
        if (manifold->getNumContacts() > 0) {
            const btManifoldPoint& point = manifold->getContactPoint(0);
            const ColliderProxy* first = colliderAt(*manifold->getBody0(), point.m_index0);
            const ColliderProxy* second = colliderAt(*manifold->getBody1(), point.m_index1);
            a = first != nullptr ? first->id : a;
            b = second != nullptr ? second->id : b;
            // Which body comes first must not matter: ids 7 and 3 give the same key (3, 7) as 3
            // and 7.
            if (b < a) {
                std::swap(a, b);
            }
        }
        keyed_.push_back({a, b, manifold});
    }
    // Stable, so manifolds with equal keys keep the order they came in.
    std::stable_sort(keyed_.begin(), keyed_.end(), [](const Keyed& x, const Keyed& y) {
        return x.first != y.first ? x.first < y.first : x.second < y.second;
    });
    ordered_.clear();
    for (const Keyed& k : keyed_) {
        ordered_.push_back(k.manifold);
    }
    btSequentialImpulseConstraintSolver::convertContacts(ordered_.data(), count, info);
}

}  // namespace engine::detail
