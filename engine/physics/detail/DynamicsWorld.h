#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

/// Bullet's discrete dynamics world, with the motion of each step predicted only for the
/// bodies that take part in it. Bullet predicts it for every body, asleep or not: a sleeping
/// body's velocity is zero and its prediction is recomputed before it is read once the body
/// wakes, so skipping it changes nothing, and the hurdles of a race mostly sleep.
class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace engine::detail
