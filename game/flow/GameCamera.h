#pragma once

#include "engine/scene/Component.h"
#include "game/race/RaceHooks.h"

namespace game {

/// The race camera as the main controller drives it: what the race needs, plus the stored
/// settings it starts from.
class GameCamera : public RaceCamera {
  public:
    /// The start-up settings: view distance, stretch, resolution divisor and the two modes.
    virtual void init(float distance, float stretch, int resolutionDivisor, int gameplayMode,
                      int replayMode) = 0;
    /// The settings window's sliders, applied at once: the following distance (0.1 to 1),
    /// the image's horizontal stretch (0 to 1) and the divisor of the render resolution.
    virtual void setCameraDistance(float distance) = 0;
    virtual void SetScreenStretch(float stretch) = 0;
    virtual void SetScreenResolutionFromDivisor(int divisor) = 0;
};

/// The camera's target and modes, for a shell that draws its own views of them (the app's
/// side camera follows the target) and for headless runs.
class CameraFocus : public engine::Component, public GameCamera {
  public:
    engine::GameObject* target = nullptr;
    int gameplayMode = 0;
    int replayMode = 0;
    float distance = 0.6f;
    float stretch = 1.0f;
    int resolutionDivisor = 1;

    void init(float cameraDistance, float screenStretch, int divisor, int cameraGameplayMode,
              int cameraReplayMode) override {
        distance = cameraDistance;
        stretch = screenStretch;
        resolutionDivisor = divisor;
        gameplayMode = cameraGameplayMode;
        replayMode = cameraReplayMode;
    }
    /// The settings are kept as given, for a shell that applies them.
    void setCameraDistance(float d) override { distance = d; }
    void SetScreenStretch(float s) override { stretch = s; }
    void SetScreenResolutionFromDivisor(int divisor) override { resolutionDivisor = divisor; }
    /// Follows `focus`; the modes stay as set (the shell draws one view of every mode).
    void setCameraFocus(engine::GameObject* focus, int) override { target = focus; }
    /// The start view: no racer to follow.
    void setCameraFocusOnStart() override { target = nullptr; }
    engine::GameObject* currentTarget() const override { return target; }
    int currentCameraMode() const override { return gameplayMode; }
    int replayCameraMode() const override { return replayMode; }
};

}  // namespace game
