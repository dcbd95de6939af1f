/*
 * Overrides four stages of Bullet's step to pass over work that would have no effect; the island
 * and solver stages trust the dynamic-body flag, so it must be updated whenever such bodies come
 * or go.
 */
#include "engine/physics/detail/DynamicsWorld.h"

#include "engine/physics/detail/BodyProxy.h"

namespace engine::detail {

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive() && !body->isStaticOrKinematicObject()) {
            // Damping comes first because the prediction uses the damped velocity; only the
            // interpolation transform is written.
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (body == nullptr || body->getActivationState() == ISLAND_SLEEPING ||
            !body->isKinematicObject()) {
            continue;
        }
        // The cast is unchecked: a rigid body's user pointer must be a BodyProxy or null, and null
        // gets Bullet's usual velocity from motion.
        const auto* proxy = static_cast<const BodyProxy*>(body->getUserPointer());
        if (proxy == nullptr || !proxy->selfDriven()) {
            body->saveKinematicState(timeStep);
        }
    }
}

void DynamicsWorld::calculateSimulationIslands() {
    if (holdsDynamicBodies_) {
        btDiscreteDynamicsWorld::calculateSimulationIslands();
    }
}

// One constraint is enough to run the solver, even with no dynamic body.
void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    if (holdsDynamicBodies_ || getNumConstraints() > 0) {
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    }
}

}  // namespace engine::detail
