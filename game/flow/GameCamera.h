#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/race/RaceHooks.h"

namespace game {

/// The race camera as the main controller and the settings drive it: what the race needs,
/// the stored settings it starts from, the settings window's sliders, the start views and
/// the race screen's camera and racer-view buttons.
class GameCamera : public RaceCamera {
  public:
    using RaceCamera::setCameraFocus;

    /// The start-up settings: view distance, stretch, resolution divisor and the two modes.
    virtual void init(float distance, float stretch, int resolutionDivisor, int gameplayMode,
                      int replayMode) = 0;
    /// The side view's distance, clamped to 0.1 to 1.
    virtual void setCameraDistance(float distance) = 0;
    /// The picture's horizontal stretch, used clamped to 0 to 1.
    virtual void SetScreenStretch(float stretch) = 0;
    /// The 3D view renders at the screen's size divided by `divisor` (1 and up).
    virtual void SetScreenResolutionFromDivisor(int divisor) = 0;
    /// Follows the start marker of that name ("60m Start", "100m Start", "200m Start",
    /// "400m Start", "110mH Start"; "400mH Start" is the 400 m's); any other does nothing.
    virtual void setCameraFocus(const std::string& marker, int cameraMode) = 0;
    /// The next mode of the list for `raceMode` (live or replay), kept as that mode's choice.
    virtual void cycleCameraMode(int raceMode) = 0;
    /// The next (`direction` true) or previous racer of the race's lane order, in the
    /// replay mode.
    virtual void CycleRacerView(bool direction) = 0;
    /// The mode chosen for live races.
    virtual int gameplayCameraMode() const = 0;
};

/// The camera's target and modes without a camera: the stand-in for headless runs, which
/// keeps what it is told and has no mode lists to cycle through.
class CameraFocus : public engine::Component, public GameCamera {
  public:
    engine::GameObject* target = nullptr;
    int mode = STATIONARY;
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
    void setCameraDistance(float cameraDistance) override { distance = cameraDistance; }
    void SetScreenStretch(float screenStretch) override { stretch = screenStretch; }
    void SetScreenResolutionFromDivisor(int divisor) override { resolutionDivisor = divisor; }
    void setCameraFocus(engine::GameObject* focus, int cameraMode) override {
        target = focus;
        mode = cameraMode;
    }
    /// No markers here: the start view follows nothing.
    void setCameraFocus(const std::string&, int cameraMode) override {
        target = nullptr;
        mode = cameraMode;
    }
    void setCameraFocusOnStart() override { setCameraFocus(std::string(), STATIONARY); }
    void cycleCameraMode(int) override {}
    void CycleRacerView(bool) override {}
    engine::GameObject* currentTarget() const override { return target; }
    const engine::GameObject* cameraObject() const override { return nullptr; }
    int currentCameraMode() const override { return mode; }
    int gameplayCameraMode() const override { return gameplayMode; }
    int replayCameraMode() const override { return replayMode; }
};

}  // namespace game
