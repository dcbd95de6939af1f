#pragma once

#include <optional>
#include <string_view>

#include "engine/input/Key.h"

namespace engine {

/// The name a key is shown and stored with: its letter or digit, else a word ("Space",
/// "Left", "Left Shift").
std::string_view keyName(Key key);
/// The key of a name keyName gives (exact, case-sensitive); nothing for any other text.
std::optional<Key> keyNamed(std::string_view name);

}  // namespace engine
