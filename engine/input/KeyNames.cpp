/*
 * Converts keys to text and back through one table indexed by the enum's value, so both directions
 * agree.
 */
#include "engine/input/KeyNames.h"

#include <array>

namespace engine {
namespace {

// Order must match Key: "0" sits at index 26, the value of Digit0. Too few names would still
// compile and leave empty ones at the end.
constexpr std::array<std::string_view, kKeyCount> kNames{
    "A",          "B",           "C",         "D",         "E",   "F",    "G",     "H",  "I",
    "J",          "K",           "L",         "M",         "N",   "O",    "P",     "Q",  "R",
    "S",          "T",           "U",         "V",         "W",   "X",    "Y",     "Z",  "0",
    "1",          "2",           "3",         "4",         "5",   "6",    "7",     "8",  "9",
    "Space",      "Escape",      "Return",    "Backspace", "Tab", "Left", "Right", "Up", "Down",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl"};

}  // namespace

std::string_view keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    // Key::Count and values beyond it get an empty name.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<Key> keyNamed(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine
