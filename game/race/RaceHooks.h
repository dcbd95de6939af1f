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

/// The race camera, as the race loop uses it.
class RaceCamera {
  public:
    /// The camera mode that looks from the followed racer's eyes.
    static constexpr int FIRSTPERSON = 6;
    virtual ~RaceCamera() = default;
    virtual void setCameraFocus(engine::GameObject* target, int cameraMode) = 0;
    virtual void setCameraFocusOnStart() = 0;
    /// The object the camera follows, or null.
    virtual engine::GameObject* currentTarget() const = 0;
    virtual int currentCameraMode() const = 0;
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
