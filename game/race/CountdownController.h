#pragma once

#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/core/RaceVocabulary.h"
#include "game/race/SetupHooks.h"

namespace game {

/// The starter's sequence before every race: marks, set and the gun, as a routine with fixed
/// waits (no randomness: the gun always comes at the same moment). The main controller polls
/// `state` and `finished` and moves the race to SET and GO.
class CountdownController : public engine::Component {
  public:
    /// The countdown's own phases (not race statuses).
    static constexpr int MARKS = 0;
    static constexpr int SET = 1;
    static constexpr int GO = 2;
    /// Live waits in scaled seconds: marks, then set (the set wait is two parts).
    static constexpr float MARKS_WAIT = 3.0f;
    static constexpr float SET_WAIT_FIRST = 0.25f;
    static constexpr float SET_WAIT_SECOND = 1.75f;
    /// A replay divides the marks wait by this and the set waits by its square root.
    static constexpr float REPLAY_WAIT_SCALE = 4.0f;

    /// The countdown graphics, with the triggers "Marks", "Set" and "Go"; may be null.
    engine::Animator* animator = nullptr;
    /// The countdown's interface object; may be null.
    engine::GameObject* _interface = nullptr;
    /// The countdown holds before the set phase while this window shows; may be null.
    TipsWindow* tipsWindow = nullptr;
    /// Voice cues and the gun in live races; may be null.
    SoundPlayer* sound = nullptr;

    bool isRunning = false;
    /// The gun has fired.
    bool finished = false;
    int state = MARKS;
    RaceMode raceMode = RaceVocabulary::RACE_MODE_LIVE;

    void startCountdown(int raceMode);
    void cancelCountdown();
    void SetCountdownVisible(bool visible);

  private:
    engine::Routine countdown();
    void trigger(const char* name);
    void play(int soundId, bool liveMode);
};

}  // namespace game
