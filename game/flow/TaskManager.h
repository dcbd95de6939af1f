#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/core/TaskIds.h"

namespace game {

/// The deferred tasks of a race session, in the order they were queued. The main
/// controller's task runner works them off; nothing is done inside a button handler.
class TaskManager : public engine::Component, public TaskIds {
  public:
    std::vector<int> tasks;

    void addTask(int taskID) { tasks.push_back(taskID); }
};

/// Forwards interface buttons to the task manager.
class ButtonHandler : public engine::Component {
  public:
    TaskManager* taskManager = nullptr;

    void LoadOpponents() { taskManager->addTask(TaskIds::LOAD_OPPONENTS); }
    void loadSelectedGhosts() { taskManager->addTask(TaskIds::LOAD_SELECTED_RACERS); }
    void loadSelectedPlayer() { taskManager->addTask(TaskIds::LOAD_SELECTED_PLAYER); }
    void createCharacter() { taskManager->addTask(TaskIds::CREATE_RACER); }
    void clearRacersFromScene() { taskManager->addTask(TaskIds::CLEAR_RACERS_FROM_SCENE); }
};

}  // namespace game
