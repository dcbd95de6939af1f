#pragma once

#include <string>

#include "game/core/RaceVocabulary.h"
#include "game/core/SoundIds.h"

namespace game {

/// The screens around the start of a race, as setup, the countdown and the false start use
/// them (the main controller).
class RaceScreens {
  public:
    virtual ~RaceScreens() = default;
    /// The race screen at the gun: the start flash, STATUS_GO, then setOffRacers.
    virtual void goRaceScreen() = 0;
    /// Reruns the same field, or builds a new one after a best.
    virtual void restartRace() = 0;
    virtual void FalseStartFlashStart() = 0;
    virtual void FalseStartFlashEnd() = 0;
    virtual void CelebratoryFlashStart() = 0;
    /// Position of the user's racer in the replay templates.
    virtual int replayPlayerIndex() const = 0;
};

/// The first-time tips window. Showing a tip sets its first-time flag.
class TipsWindow {
  public:
    enum class Tip { FirstRace, DailyChallenge, Hurdles, FourHundred };
    virtual ~TipsWindow() = default;
    virtual bool isShowing() const = 0;
    virtual void show(Tip tip) = 0;
};

/// The device's local clock and the date service.
class DeviceClock {
  public:
    virtual ~DeviceClock() = default;
    /// The seconds field (0 to 59) of the current local time.
    virtual int currentSecond() const = 0;
    /// Today as month/day/year without leading zeros ("1/5/2024").
    virtual std::string dateText() const = 0;
};

/// The setup screen's choices that race setup reads.
class SetupChoices {
  public:
    /// Opponent type 0: online opponents.
    static constexpr int OPPONENT_TYPE_ONLINE = 0;
    virtual ~SetupChoices() = default;
    virtual int currentOpponentType() const = 0;
    /// The opponent-difficulty slider, nominally 0 to 1.
    virtual float GetOpponentDifficultySetting() const = 0;
};

/// The sound player, by the sound ids of the audio controller (its table's indices).
class SoundPlayer : public SoundIds {
  public:
    virtual ~SoundPlayer() = default;
    virtual void PlaySound(int soundId) = 0;
};

}  // namespace game
