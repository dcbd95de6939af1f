#pragma once

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace game {

/// The screens and tasks around a race, as the race loop uses them (the main controller).
class RaceFlow {
  public:
    virtual ~RaceFlow() = default;
    /// The player has finished: start the end-of-race routine and the finish screen.
    virtual void showResultsScreen() = 0;
    virtual void goSetupScreen() = 0;
    /// Destroys the racers of a list and empties it.
    virtual void clearListAndObjects(std::vector<engine::GameObject*>& racers) = 0;
    virtual void addTask(int taskId) = 0;
    virtual bool HasRequestedAppStoreReview() const = 0;
};

/// The race camera's modes by id, as stored under "Camera Gameplay Mode" and "Camera Replay
/// Mode".
struct CameraModeIds {
    static constexpr int STATIONARY = 0;
    static constexpr int STATIONARY_SLOW = 1;
    static constexpr int SIDE_RIGHT = 2;
    static constexpr int SIDE_LEFT = 3;
    static constexpr int ISOMETRIC = 4;
    static constexpr int TV = 5;
    /// The mode that looks from the followed racer's eyes.
    static constexpr int FIRSTPERSON = 6;
    static constexpr int THIRDPERSON = 7;
    static constexpr int TOPDOWN = 8;
    static constexpr int MODE_COUNT = 9;
};

/// The race camera, as the race loop uses it.
class RaceCamera : public CameraModeIds {
  public:
    virtual ~RaceCamera() = default;
    virtual void setCameraFocus(engine::GameObject* target, int cameraMode) = 0;
    virtual void setCameraFocusOnStart() = 0;
    /// The object the camera follows, or null.
    virtual engine::GameObject* currentTarget() const = 0;
    /// The object the picture is seen from (what faces the camera turns to it), or null.
    virtual const engine::GameObject* cameraObject() const = 0;
    /// The mode the camera is in now.
    virtual int currentCameraMode() const = 0;
    /// The mode chosen for replays.
    virtual int replayCameraMode() const = 0;
};

/// Bests, the result sheet and the finish clock, as the race loop feeds them.
class RaceResults {
  public:
    virtual ~RaceResults() = default;
    /// The user's finish in a live race: bests, records, the result tag.
    virtual void evaluateUserFinish(float finishTime) = 0;
    /// One finisher's line on the result sheet (live races).
    virtual void addFinisherLine(engine::GameObject& racer, int place, float finishTime) = 0;
    /// The finish clock shows a time and a name.
    virtual void SetClockText(float time, const std::string& name) = 0;
    /// The user's display name.
    virtual std::string GetDisplayName() const = 0;
    /// A live race was set up: (re)start writing the sheet's header, which may wait on the
    /// backend.
    virtual void startResultSheetHeader() = 0;
};

}  // namespace game
