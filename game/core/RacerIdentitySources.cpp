/*
 * Gives a name from the installed source, or falls back when there is none: to a built-in list for
 * bots, to an empty string for the signed-in user.
 */
#include "game/core/RacerIdentitySources.h"

#include <array>
#include <string_view>

#include "engine/random/Random.h"

namespace game {
namespace {

constexpr std::array<std::string_view, 16> kBuiltInBotNames{
    "Alex", "Bo",  "Chen", "Dana", "Eli",   "Femi", "Gus",  "Hana",
    "Ivo",  "Jun", "Kofi", "Lena", "Mateo", "Nia",  "Oren", "Pia",
};

}  // namespace

std::string RacerIdentitySources::drawBotName() {
    // An unset std::function tests false; calling it would throw std::bad_function_call.
    if (randomBotName) {
        return randomBotName();
    }
    const auto index = engine::sharedRandom().range(0, static_cast<int>(kBuiltInBotNames.size()));
    return std::string(kBuiltInBotNames[static_cast<std::size_t>(index)]);
}

std::string RacerIdentitySources::displayName() {
    return signedInDisplayName ? signedInDisplayName() : std::string();
}

}  // namespace game
