/*
 * Keeps the player's input flags and drives the look of the two leg buttons. The colour methods
 * change only a button's alpha, never the flags, and the flashing hint runs as a named routine
 * until it is stopped under the same name. The container and either button may be null.
 */
#include "game/sim/Controls.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace game {
namespace {

constexpr float kPressedAlpha = 0.5f;
constexpr float kFlashAmplitude = 0.5f;
constexpr float kFlashRate = 7.0f;

void setNormalAlpha(engine::Button* button, float alpha) {
    if (button != nullptr) {
        button->setNormalAlpha(alpha);
    }
}

}  // namespace

void Controls::Show() {
    if (controlsButtons != nullptr) {
        controlsButtons->setActive(true);
    }
}

void Controls::Hide() {
    if (controlsButtons != nullptr) {
        controlsButtons->setActive(false);
    }
    rightInput = false;
    leftInput = false;
    // A hidden button hears no release: the press shown on it ends here.
    UpdateRightColor(false);
    UpdateLeftColor(false);
}

void Controls::UpdateRightColor(bool pressed) {
    setNormalAlpha(right, pressed ? kPressedAlpha : 0.0f);
}

void Controls::UpdateLeftColor(bool pressed) {
    setNormalAlpha(left, pressed ? kPressedAlpha : 0.0f);
}

void Controls::StartFlashControls() {
    startRoutine("flashControls", flashControls());
}

void Controls::StopFlashControls() {
    stopRoutine("flashControls");
    // The routine stops wherever its wave stood, so both alphas are set back to 0.
    setNormalAlpha(right, 0.0f);
    setNormalAlpha(left, 0.0f);
}

engine::Routine Controls::flashControls() {
    float t = 0.0f;
    for (;;) {
        // The buttons get opposite values, so at most one is above 0; a full cycle takes 2π / 7 ≈
        // 0.9 s.
        const float wave = kFlashAmplitude * std::sin(kFlashRate * t);
        setNormalAlpha(right, wave);
        setNormalAlpha(left, -wave);
        co_await engine::nextFrame();
        // Unscaled time keeps the blink going while game time is slowed or paused.
        t += scene().time().unscaledDeltaTime();
    }
}

bool Controls::IsDeviceRotated() const {
    return accelerometerX >= DEVICE_TILT_THRESHOLD_HURDLE_ORIENTATION_RIGHT;
}

void Controls::LogMessage(std::string_view message) {
    engine::log(message);
}

}  // namespace game
