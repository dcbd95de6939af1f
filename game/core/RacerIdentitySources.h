#pragma once

#include <functional>
#include <string>

namespace game {

/// What the racer record needs from higher layers, which install these at start-up: the
/// record sits below the names table and the backend session.
struct RacerIdentitySources {
    /// A random bot name drawn from the shared generator; unset, a short built-in list serves.
    /// Process-wide: install it once, before any thread races, and only with a source that
    /// threads may call side by side.
    static inline std::function<std::string()> randomBotName;
    /// The display name of the user signed in to the backend; unset, the empty string. Each
    /// thread's own, as the backend session belongs to the thread's game: races simulated on
    /// other threads name nobody.
    static inline thread_local std::function<std::string()> signedInDisplayName;

    /// The installed source's name, or one of the built-in names.
    static std::string drawBotName();
    static std::string displayName();
};

}  // namespace game
