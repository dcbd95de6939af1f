#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace game {

class RaceSession;

/// One spectator in the stands. From its start it waits in steps of 0.1 s, drawing a number
/// from 0 to 10 before each; after the step that drew 1 it bursts into cheering (its
/// animator's "cheer") and, on a second draw of 1 out of 0 and 1, is mirrored (its x scale
/// negated). The draws come from the crowd's own generator, never the race's: the crowd must
/// not change a race.
class SpectatorController : public engine::Component {
  public:
    /// A double: 0.1f is a little more than 0.1 s, and would make every wait a frame longer
    /// whenever frames add up to exactly 0.1 s.
    static constexpr double WAIT_SECONDS = 0.1;

    engine::Animator* animator = nullptr;
    /// The crowd's generator; must outlive this.
    engine::Random* random = nullptr;

    void start() override;

  private:
    engine::Routine cheerWhenReady();
};

/// The crowd: one spectator object per seat, under one holder, and the generator they share.
class Crowd : public engine::Component {
  public:
    /// The crowd looks the same at every start.
    static constexpr std::int32_t SEED = 20240601;

    engine::Random random{SEED};
    /// In seat order.
    std::vector<SpectatorController*> spectators;

    /// The spectators' animator: one bool, "cheer".
    static std::shared_ptr<const engine::AnimatorController> spectatorController();
};

/// Seats a spectator at each of `seats` (world positions) in `session`'s scene.
Crowd& installSpectators(RaceSession& session, std::span<const engine::Vec3> seats);

}  // namespace game
