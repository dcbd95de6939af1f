#pragma once

#include <functional>
#include <string>

namespace game {

/// What the racer record needs from higher layers, which install these at start-up: the
/// record sits below the names table and the backend session.
struct RacerIdentitySources {
    /// A random bot name drawn from the shared generator; unset, a short built-in list serves.
    static inline std::function<std::string()> randomBotName;
    /// The display name of the user signed in to the backend; unset, the empty string.
    static inline std::function<std::string()> signedInDisplayName;

    /// The installed source's name, or one of the built-in names.
    static std::string drawBotName();
    static std::string displayName();
};

}  // namespace game
