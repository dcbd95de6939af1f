#pragma once

#include "engine/math/Math.h"
#include "game/core/RaceVocabulary.h"

namespace engine {
class GameObject;
class ProfanityCensor;
}  // namespace engine

namespace game {

class HurdleManager;

/// What a racer needs of the race it runs in. The race manager implements it; the racer
/// sits below the race loop and reaches it only through this.
class RaceContext {
  public:
    virtual ~RaceContext() = default;

    virtual RaceMode currentRaceMode() const = 0;
    virtual RaceEvent currentRaceEvent() const = 0;
    /// Seconds since the gun (0 until it fires).
    virtual float currentRaceTime() const = 0;
    /// The live player's early input: the race's false start begins.
    virtual void beginFalseStart() = 0;
    /// Kicks the starting block of `lane` (1-based) away as its racer launches.
    virtual void kickStartingBlock(int lane) = 0;
    /// World position of the finish line object (ghosts are pulled onto their record near it).
    virtual engine::Vec3 finishLinePosition() const = 0;
    /// The race's hurdles (their probe targets per lane); null in a race without them.
    virtual const HurdleManager* hurdles() const = 0;
    /// Plays a sound of the race's sound player by id (SoundPlayer's ids); silent without one.
    virtual void playSound(int soundId) = 0;
    /// The censor that masks the names shown over the racers; null shows them as they are.
    virtual const engine::ProfanityCensor* nameCensor() const = 0;
    /// This is a replay watched from `racer`'s own eyes.
    virtual bool seenInFirstPerson(const engine::GameObject& racer) const = 0;
};

}  // namespace game
