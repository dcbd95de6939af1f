#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

/// Bullet's discrete dynamics world, with two changes:
/// - the motion of each step is predicted only for the bodies that take part in it. Bullet
///   predicts it for every body, asleep or not: a sleeping body's velocity is zero and its
///   prediction is recomputed before it is read once the body wakes, so skipping it changes
///   nothing, and the hurdles of a race mostly sleep;
/// - a self-driven body (see RigidBody::setSelfDriven), kinematic to Bullet, keeps the
///   velocity it has rather than one worked out from its motion: the world integrates it.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;
};

}  // namespace engine::detail
