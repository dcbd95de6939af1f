#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until, Child };
    Kind kind = Kind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> predicate;
    std::coroutine_handle<> child;
};

/// A resumable routine: a C++20 coroutine that `co_await`s `nextFrame()`, `seconds(t)`,
/// `realSeconds(t)`, `until(predicate)` or another Routine (which runs to its end first).
/// It does nothing until a component starts it (Component::startRoutine); from then on it
/// runs up to its first wait at once and is resumed by the frame loop once per frame.
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        bool failed = false;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine (to the routine runner).
    Handle release() { return std::exchange(handle_, {}); }

    /// Waiting on a routine runs it until it ends; the waiting routine then goes on at once.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            void await_suspend(Handle parent) const noexcept {
                parent.promise().wait = {RoutineWait::Kind::Child, 0.0, {}, child};
            }
            void await_resume() const noexcept {}
        };
        return Awaiter{handle_};
    }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

/// Awaitable that records a wait in the suspended routine; the runner decides when it is over.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

/// Resumes in the next frame.
inline WaitAwaiter nextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0.0, {}, {}}};
}
/// Resumes in the first later frame whose scaled game time is at least `t` seconds on.
inline WaitAwaiter seconds(double t) {
    return {{RoutineWait::Kind::ScaledSeconds, t, {}, {}}};
}
/// As `seconds`, on the unscaled clock (slow motion does not stretch it).
inline WaitAwaiter realSeconds(double t) {
    return {{RoutineWait::Kind::RealSeconds, t, {}, {}}};
}
/// Resumes in the first later frame in which `predicate` is true; it is asked once a frame.
inline WaitAwaiter until(std::function<bool()> predicate) {
    return {{RoutineWait::Kind::Until, 0.0, std::move(predicate), {}}};
}

}  // namespace engine
