#pragma once

#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine {

/// Runs `call`, logging and absorbing any exception: no failure may leave a frame, a step or
/// a routine. `what` names the callback in the log line.
template <class F>
void guarded(const char* what, F&& call) noexcept {
    try {
        call();
    } catch (const std::exception& e) {
        log(std::string("ERROR: exception in ") + what + ": " + e.what());
    } catch (...) {
        log(std::string("ERROR: unknown exception in ") + what);
    }
}

}  // namespace engine
