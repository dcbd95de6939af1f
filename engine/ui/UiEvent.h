#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log/Guard.h"

namespace engine {

/// A list of callbacks that an interface widget raises, called in the order they were added.
template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    /// Adds a callback; one that takes no arguments is accepted too and ignores them.
    template <class F>
    void addListener(F&& listener) {
        if constexpr (std::is_invocable_v<F&, Args...>) {
            listeners_.emplace_back(std::forward<F>(listener));
        } else {
            static_assert(std::is_invocable_v<F&>,
                          "a listener takes the event's arguments or none");
            listeners_.emplace_back(
                [call = std::forward<F>(listener)](Args...) mutable { call(); });
        }
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    /// Calls every listener. One that throws is logged and the others still run; listeners
    /// added or removed meanwhile take effect from the next call.
    void invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners_;
        for (const Listener& listener : snapshot) {
            guarded("interface event listener", [&] { listener(args...); });
        }
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
