#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

/// Bullet's discrete dynamics world, with two changes:
/// - the motion of each step is predicted only for the bodies that take part in it. Bullet
///   predicts it for every body, asleep or not: a sleeping body's velocity is zero and its
///   prediction is recomputed before it is read once the body wakes, so skipping it changes
///   nothing, and the hurdles of a race mostly sleep;
/// - a self-driven body (see RigidBody::setSelfDriven), kinematic to Bullet, keeps the
///   velocity it has rather than one worked out from its motion: the world integrates it;
/// - with no dynamic body in it (racers are self-driven and resting props are parked), a step
///   builds no islands and solves nothing, which is what Bullet would find to do then.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    /// Whether a body that Bullet moves (neither static nor kinematic) is in the world.
    void setHoldsDynamicBodies(bool holds) { holdsDynamicBodies_ = holds; }

    void solveConstraints(btContactSolverInfo& solverInfo) override;

  protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;
    void calculateSimulationIslands() override;

  private:
    bool holdsDynamicBodies_ = true;
};

}  // namespace engine::detail
