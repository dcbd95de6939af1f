#pragma once

#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace game {

/// The two on-screen leg buttons and the hurdle drag on them: the player's inputs. Each race
/// owns one and hands it to its racers by reference, so races never share an input channel.
class Controls : public engine::Component {
  public:
    /// Accelerometer x reading from which the device counts as turned for the hurdle view.
    static constexpr float DEVICE_TILT_THRESHOLD_HURDLE_ORIENTATION_RIGHT = 0.12f;

    bool rightInput = false;
    bool leftInput = false;
    bool hurdleInputDragRight = false;
    bool hurdleInputDragLeft = false;
    /// The container of both buttons, and the buttons.
    engine::GameObject* controlsButtons = nullptr;
    engine::Button* right = nullptr;
    engine::Button* left = nullptr;
    /// The device's accelerometer x reading, as the platform last reported it.
    float accelerometerX = 0.0f;

    void OnRightPress() { rightInput = true; }
    void OnRightRelease() { rightInput = false; }
    void OnLeftPress() { leftInput = true; }
    void OnLeftRelease() { leftInput = false; }
    void OnHurdleDragRight() { hurdleInputDragRight = true; }
    void OnHurdleReleaseRight() { hurdleInputDragRight = false; }
    void OnHurdleDragLeft() { hurdleInputDragLeft = true; }
    void OnHurdleReleaseLeft() { hurdleInputDragLeft = false; }

    /// Shows the buttons.
    void Show();
    /// Hides the buttons and releases both legs and their press feedback; the drag flags
    /// stay.
    void Hide();
    /// Press feedback: the button's normal colour gets alpha 0.5 while pressed, else 0.
    void UpdateRightColor(bool pressed);
    void UpdateLeftColor(bool pressed);
    /// The flashing hint: the two buttons blink in turn until stopped.
    void StartFlashControls();
    /// Stops the hint and clears both buttons' normal-colour alpha.
    void StopFlashControls();
    bool IsDeviceRotated() const;
    float GetDeviceTilt() const { return accelerometerX; }
    void LogMessage(std::string_view message);

  private:
    engine::Routine flashControls();
};

}  // namespace game
