#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace game {

class RaceManager;

/// The finish line: a trigger volume that reports each racer whose chest crosses it.
class FinishLineController : public engine::Component {
  public:
    RaceManager* raceManager = nullptr;
    engine::BoxCollider* bc = nullptr;
    /// The line counts the player; the checkpoint arms it.
    bool isActive = false;
    /// Finishes counted in this race.
    int finishers = 0;

    /// Enables the collider, disarms the line and zeroes the count (race setup).
    void init();
    void ToggleCollider(bool enabled);
    void onTriggerEnter(engine::Collider& other) override;
};

/// A trigger volume on the course that the player passes before the finish: it arms the
/// finish line, so a player who skips it is not counted.
class CheckpointController : public engine::Component {
  public:
    FinishLineController* flc = nullptr;
    engine::GameObject* player = nullptr;

    void onTriggerEnter(engine::Collider& other) override;
};

/// The racer object of a collider: the collider's object or its nearest ancestor that
/// carries a racer record; null when there is none.
engine::GameObject* RacerOfCollider(const engine::Collider& collider);

}  // namespace game
