#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;
class Time;

/// Holds the routines of one scene and resumes those whose wait is over, once a frame.
/// Routines belong to a component and are named; several may share a name.
class RoutineRunner {
  public:
    RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    /// Takes the routine over and runs it at once up to its first wait.
    void start(Component& owner, std::string name, Routine routine, const Time& time);
    /// Stops every routine of `owner` named `name`; they never resume.
    void stop(const Component& owner, std::string_view name);
    /// Stops every routine of `owner`.
    void stopAll(const Component& owner);
    bool isRunning(const Component& owner, std::string_view name) const;
    /// How many routines are alive.
    std::size_t size() const;

    /// Resumes every routine whose wait is over as of `time`; routines of inactive or
    /// disabled owners are stopped, as deactivating an object stops its routines.
    void resumeDue(const Time& time);

  private:
    struct Entry;

    void drive(Entry& entry, const Time& time);
    void kill(Entry& entry);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    int passDepth_ = 0;
};

}  // namespace engine
