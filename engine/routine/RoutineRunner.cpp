#include "engine/routine/RoutineRunner.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

/// A wait of a whole number of frames ends on its last frame, whatever the rounding of the
/// frame times summed against it.
constexpr double kWaitSlack = 1e-9;

}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        log(std::string("ERROR: exception in routine: ") + e.what());
    } catch (...) {
        log("ERROR: unknown exception in routine");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

struct RoutineRunner::Entry {
    Component* owner = nullptr;
    std::string name;
    Routine::Handle root;
    // Innermost last. Only the root is owned here; a child lives in its parent's frame.
    std::vector<Routine::Handle> stack;
    std::int64_t suspendedInFrame = 0;
    /// Seconds of a timed wait still to pass, counted down by the frames that follow it:
    /// relative to the wait's own start, so that when a wait ends does not depend on how long
    /// the scene has run (absolute clocks round differently at different magnitudes).
    double remaining = 0.0;
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
};

RoutineRunner::RoutineRunner() = default;

RoutineRunner::~RoutineRunner() {
    for (auto& entry : entries_) {
        if (!entry->dead) {
            entry->root.destroy();
        }
    }
}

void RoutineRunner::start(Component& owner, std::string name, Routine routine, const Time& time) {
    Routine::Handle handle = routine.release();
    if (!handle) {
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->root = handle;
    entry->stack.push_back(handle);
    Entry& started = *entry;
    entries_.push_back(std::move(entry));
    ++passDepth_;
    drive(started, time);
    --passDepth_;
    sweep();
}

void RoutineRunner::kill(Entry& entry) {
    if (entry.dead) {
        return;
    }
    if (entry.running) {
        // Destroying a frame that is executing is undefined; drive() ends it once it suspends.
        entry.stopRequested = true;
        return;
    }
    entry.dead = true;
    entry.stack.clear();
    entry.root.destroy();
}

void RoutineRunner::drive(Entry& entry, const Time& time) {
    for (;;) {
        Routine::Handle current = entry.stack.back();
        entry.running = true;
        current.resume();
        entry.running = false;
        if (entry.stopRequested || current.promise().failed) {
            entry.stopRequested = false;
            kill(entry);
            return;
        }
        if (current.done()) {
            entry.stack.pop_back();
            if (entry.stack.empty()) {
                kill(entry);
                return;
            }
            continue;
        }
        RoutineWait& wait = current.promise().wait;
        if (wait.kind == RoutineWait::Kind::Child) {
            entry.stack.push_back(Routine::Handle::from_address(wait.child.address()));
            continue;
        }
        entry.suspendedInFrame = time.frameCount();
        entry.remaining = wait.seconds;
        return;
    }
}

void RoutineRunner::stop(const Component& owner, std::string_view name) {
    for (auto& entry : entries_) {
        if (entry->owner == &owner && entry->name == name) {
            kill(*entry);
        }
    }
    sweep();
}

void RoutineRunner::stopAll(const Component& owner) {
    for (auto& entry : entries_) {
        if (entry->owner == &owner) {
            kill(*entry);
        }
    }
    sweep();
}

bool RoutineRunner::isRunning(const Component& owner, std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return !entry->dead && !entry->stopRequested && entry->owner == &owner &&
               entry->name == name;
    });
}

std::size_t RoutineRunner::size() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& entry) { return !entry->dead; }));
}

void RoutineRunner::resumeDue(const Time& time) {
    ++passDepth_;
    // Routines started during this pass have already run up to their first wait.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.dead || entry.suspendedInFrame >= time.frameCount()) {
            continue;
        }
        if (!entry.owner->isActiveAndEnabled()) {
            kill(entry);
            continue;
        }
        const RoutineWait& wait = entry.stack.back().promise().wait;
        bool due = true;
        switch (wait.kind) {
            case RoutineWait::Kind::ScaledSeconds:
                entry.remaining -= time.scaledFrameSeconds();
                due = entry.remaining <= kWaitSlack;
                break;
            case RoutineWait::Kind::RealSeconds:
                entry.remaining -= time.unscaledFrameSeconds();
                due = entry.remaining <= kWaitSlack;
                break;
            case RoutineWait::Kind::Until:
                due = !wait.predicate || wait.predicate();
                break;
            case RoutineWait::Kind::NextFrame:
            case RoutineWait::Kind::Child:
                break;
        }
        if (due && !entry.dead) {
            drive(entry, time);
        }
    }
    --passDepth_;
    sweep();
}

void RoutineRunner::sweep() {
    if (passDepth_ > 0) {
        return;
    }
    std::erase_if(entries_, [](const auto& entry) { return entry->dead; });
}

}  // namespace engine
