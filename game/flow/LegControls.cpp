/*
 * Brings leg presses and hurdle drags from three sources to the same Controls operations. The
 * on-screen buttons and the keyboard and gamepad poll both go through legDown and legUp; the
 * scripted player presses the buttons themselves, so its legs arrive through the listeners that
 * bindLegButtons adds. Hurdle drags call Controls directly. Both polling components remember what
 * they last sent and pass on only changes, so a held input makes one press and one release.
 */
#include "game/flow/LegControls.h"

#include <cmath>

#include "engine/ui/UiDriver.h"
#include "game/race/RaceManager.h"

namespace game {
namespace {

/// The scripted player's reaction (a press in the first fixed steps after the gun would be
/// a false start) and its frames per leg.
constexpr int kScriptReactionFrames = 10;
constexpr int kScriptStrideFrames = 6;
/// Pointer ids of the scripted player's two legs, apart from the mouse and fingers.
constexpr int kScriptRightPointer = engine::ui::kDriverPointerId;
constexpr int kScriptLeftPointer = engine::ui::kDriverPointerId + 1;

}  // namespace

void legDown(Controls& controls, Leg leg) {
    controls.StopFlashControls();
    if (leg == Leg::Right) {
        controls.OnRightPress();
        controls.UpdateRightColor(true);
    } else {
        controls.OnLeftPress();
        controls.UpdateLeftColor(true);
    }
}

void legUp(Controls& controls, Leg leg) {
    if (leg == Leg::Right) {
        controls.OnRightRelease();
        controls.UpdateRightColor(false);
    } else {
        controls.OnLeftRelease();
        controls.UpdateLeftColor(false);
    }
}

// Call it once for a pair of buttons, since a second call would add the listeners again and run
// each press twice. The listeners keep a reference to the controls, which must outlive them.
void bindLegButtons(const ControlsWidgets& buttons, Controls& controls) {
    controls.controlsButtons = buttons.root;
    controls.right = buttons.right;
    controls.left = buttons.left;
    for (auto [button, leg] :
         {std::pair{buttons.right, Leg::Right}, std::pair{buttons.left, Leg::Left}}) {
        // The leg is copied into the capture because a structured binding cannot be captured by
        // name before C++20.
        button->onPointerDown.addListener([&controls, leg = leg] { legDown(controls, leg); });
        button->onPointerUp.addListener([&controls, leg = leg] { legUp(controls, leg); });
    }
    buttons.right->onDrag.addListener([&controls] { controls.OnHurdleDragRight(); });
    buttons.right->onDragEnd.addListener([&controls] { controls.OnHurdleReleaseRight(); });
    buttons.left->onDrag.addListener([&controls] { controls.OnHurdleDragLeft(); });
    buttons.left->onDragEnd.addListener([&controls] { controls.OnHurdleReleaseLeft(); });
}

LegInputs::Wanted LegInputs::wanted() {
    using engine::GamepadAxis;
    using engine::GamepadButton;
    using engine::Key;
    // Two marks keep a value that hovers near one of them from pressing repeatedly. A trigger at
    // 0.50 on the way up is not yet down; at 0.55 it goes down, stays down when it falls back to
    // 0.50, and lets go only below 0.45. The result is kept in `state` for the next frame.
    const auto past = [](bool& state, float value, float on, float off) {
        state = state ? value >= off : value >= on;
        return state;
    };
    const bool rightTrigger =
        past(triggers_[0], input->getAxis(GamepadAxis::RightTrigger), TRIGGER_DOWN, TRIGGER_UP);
    const bool leftTrigger =
        past(triggers_[1], input->getAxis(GamepadAxis::LeftTrigger), TRIGGER_DOWN, TRIGGER_UP);
    // Distance from the centre, so a flick counts in any direction: 0.5 on both axes gives about
    // 0.707, just past FLICK_OUT.
    const auto stick = [](GamepadAxis x, GamepadAxis y, const engine::Input& in) {
        return std::hypot(in.getAxis(x), in.getAxis(y));
    };
    const bool rightFlick = past(
        flicks_[0], stick(GamepadAxis::RightX, GamepadAxis::RightY, *input), FLICK_OUT, FLICK_BACK);
    const bool leftFlick = past(flicks_[1], stick(GamepadAxis::LeftX, GamepadAxis::LeftY, *input),
                                FLICK_OUT, FLICK_BACK);
    const bool both =
        input->getKey(keys->key(KeyBindings::Hurdle)) || input->getButton(GamepadButton::South);
    Wanted w;
    // The inputs of a leg are joined, so it stays held until the last of them is let go, and a
    // second input added to the first makes no new press.
    w.legs = {input->getKey(keys->key(KeyBindings::RightLeg)) || input->getKey(Key::RightArrow) ||
                  input->getButton(GamepadButton::RightShoulder) || rightTrigger,
              input->getKey(keys->key(KeyBindings::LeftLeg)) || input->getKey(Key::LeftArrow) ||
                  input->getButton(GamepadButton::LeftShoulder) || leftTrigger};
    w.drags = {both || rightFlick, both || leftFlick};
    return w;
}

void LegInputs::update() {
    // Read even while the buttons are hidden, so that the trigger and stick states stay current.
    const Wanted w = wanted();
    if (controls->controlsButtons == nullptr || !controls->controlsButtons->activeSelf()) {
        // Hidden buttons have released both legs; an input still held counts again only once
        // it is pressed anew.
        held_ = w.legs;
        dragging_ = w.drags;
        return;
    }
    for (std::size_t i = 0; i < held_.size(); ++i) {
        const Leg leg = i == 0 ? Leg::Right : Leg::Left;
        // The stored state changes before the call, and a leg and its drag are compared
        // separately, so either can start or end without the other.
        if (w.legs[i] != held_[i]) {
            held_[i] = w.legs[i];
            held_[i] ? legDown(*controls, leg) : legUp(*controls, leg);
        }
        if (w.drags[i] != dragging_[i]) {
            dragging_[i] = w.drags[i];
            if (leg == Leg::Right) {
                dragging_[i] ? controls->OnHurdleDragRight() : controls->OnHurdleReleaseRight();
            } else {
                dragging_[i] ? controls->OnHurdleDragLeft() : controls->OnHurdleReleaseLeft();
            }
        }
    }
}

// Frames 10 to 15 hold the right leg, 16 to 21 the left, and 22 starts the right again: (16 - 10)
// / 6 is 1, odd, so left. The early return also keeps negative counts out of the division.
ScriptedLegs scriptedPlayer(int framesSinceGun) {
    if (framesSinceGun < kScriptReactionFrames) {
        return {};
    }
    const bool right = (framesSinceGun - kScriptReactionFrames) / kScriptStrideFrames % 2 == 0;
    return {right, !right};
}

void ScriptedPlayer::update() {
    // The null test must stay before the read of `finished`.
    const bool racing = raceScreen->activeSelf() &&
                        raceManager->raceMode == RaceVocabulary::RACE_MODE_LIVE &&
                        raceManager->raceStatus == RaceVocabulary::STATUS_GO &&
                        raceManager->playerAnim != nullptr && !raceManager->playerAnim->finished;
    // The first racing frame counts as 0, because the count rests at -1 outside a race.
    framesSinceGun_ = racing ? framesSinceGun_ + 1 : -1;
    // Called before the early return below, so that a drag still in progress is ended when the
    // race stops or the buttons disappear.
    dragForHurdles(racing && legButtons->activeInHierarchy());
    if (!racing || !legButtons->activeInHierarchy()) {
        release();
        return;
    }
    const ScriptedLegs want = script(framesSinceGun_);
    const auto apply = [this](bool wanted, bool& current, const char* name, int pointer) {
        if (wanted == current) {
            return;
        }
        const bool ok = wanted ? engine::ui::pressButton(scene(), name, pointer)
                               : engine::ui::releaseButton(scene(), name, pointer);
        // The state changes only if the button took the event; otherwise the same press or release
        // is tried again next frame.
        current = ok ? wanted : current;
    };
    // When the turn passes back to the right leg, it is pressed before the left is released, so
    // both buttons are briefly held, each by its own pointer.
    apply(want.right, pressed_.right, screen_names::RIGHT_LEG_BUTTON, kScriptRightPointer);
    apply(want.left, pressed_.left, screen_names::LEFT_LEG_BUTTON, kScriptLeftPointer);
}

// Pass true only while raceManager->playerAnim is set, as update() ensures, since it is
// dereferenced without a check.
void ScriptedPlayer::dragForHurdles(bool racing) {
    if (hurdleControls == nullptr) {
        return;
    }
    bool drag = false;
    if (racing) {
        const PlayerAnimationV2& anim = *raceManager->playerAnim;
        const engine::GameObject& body = anim.gameObject();
        const engine::Vec3 heading = anim.gyro != nullptr ? anim.gyro->forward() : body.forward();
        // The probe starts one up vector above the body and a little behind it, and looks along
        // the heading in the player's own lane. The drag lasts for as long as the probe finds a
        // hurdle.
        const engine::Vec3 origin =
            body.position() + engine::kUp - heading * Bot_AI::HURDLE_PROBE_BACK_OFFSET;
        drag = hurdleProbe_
                   .cast(raceManager->hurdles(), anim.attributes->lane, origin, heading,
                         Bot_AI::HURDLE_PROBE_LENGTH)
                   .has_value();
    } else {
        hurdleProbe_.reset();
    }
    // Controls hears only the start and the end of a drag, on both sides together.
    if (drag == dragging_) {
        return;
    }
    dragging_ = drag;
    if (drag) {
        hurdleControls->OnHurdleDragRight();
        hurdleControls->OnHurdleDragLeft();
    } else {
        hurdleControls->OnHurdleReleaseRight();
        hurdleControls->OnHurdleReleaseLeft();
    }
}

// Results are ignored and both legs are marked as up, because the buttons may already be hidden
// and the next race must start with neither pressed.
void ScriptedPlayer::release() {
    if (pressed_.right) {
        static_cast<void>(engine::ui::releaseButton(scene(), screen_names::RIGHT_LEG_BUTTON,
                                                    kScriptRightPointer));
    }
    if (pressed_.left) {
        static_cast<void>(
            engine::ui::releaseButton(scene(), screen_names::LEFT_LEG_BUTTON, kScriptLeftPointer));
    }
    pressed_ = {};
}

}  // namespace game
