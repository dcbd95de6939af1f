/*
 * Maps each action to one key and moves that table to and from the preference store. Loading
 * starts from the defaults and puts each stored key through rebind, so stored tables obey the same
 * rules as new choices: no reserved key and no key on two actions.
 */
#include "game/flow/KeyBindings.h"

#include <algorithm>
#include <optional>

#include "engine/input/KeyNames.h"
#include "engine/log/Log.h"
#include "game/flow/KeyCatalogue.h"

namespace game {
namespace {

// In the order of the Action enum, which indexes it. The texts are also part of the store keys, so
// changing one leaves a stored binding unread.
constexpr std::array<const char*, KeyBindings::ActionCount> kLabels{
    "Right leg", "Left leg", "Hurdle", "Restart", "Watch replay"};

}  // namespace

bool KeyBindings::isReserved(engine::Key key) {
    using engine::Key;
    switch (key) {
        case Key::Escape:
        case Key::Return:
        case Key::Tab:
        case Key::Backspace:
        case Key::LeftArrow:
        case Key::RightArrow:
        case Key::UpArrow:
        case Key::DownArrow:
        // The camera and the racer view of a race.
        case Key::C:
        case Key::Q:
        case Key::E:
            return true;
        // The range test needs Digit1 to Digit6 to be consecutive in engine::Key.
        default:
            // The digits start the events on the setup screen.
            return key >= Key::Digit1 && key <= Key::Digit6;
    }
}

const char* KeyBindings::label(Action action) {
    return kLabels[action];
}

std::string KeyBindings::storeKey(Action action) {
    return keys::keyBinding(kLabels[action]).name;
}

bool KeyBindings::rebind(Action action, engine::Key key) {
    if (isReserved(key) || key >= engine::Key::Count) {
        return false;
    }
    // With the defaults, giving A to the right leg leaves L on the left leg. If the action already
    // holds the key, both assignments change nothing.
    const auto holder = std::find(keys_.begin(), keys_.end(), key);
    if (holder != keys_.end()) {
        *holder = keys_[action];
    }
    keys_[action] = key;
    return true;
}

void KeyBindings::load(const engine::PreferenceStore& store) {
    reset();
    // Absent keys are skipped, which is why the reset comes first.
    for (std::size_t a = 0; a < ActionCount; ++a) {
        const auto action = static_cast<Action>(a);
        if (!store.hasKey(storeKey(action))) {
            continue;
        }
        const std::optional<engine::Key> key = engine::keyNamed(store.getString(storeKey(action)));
        if (!key || !rebind(action, *key)) {
            engine::log("ERROR: the stored key of \"" + std::string(label(action)) +
                        "\" is not usable; it keeps its default");
        }
    }
}

bool KeyBindings::save(engine::PreferenceStore& store) const {
    bool ok = true;
    for (std::size_t a = 0; a < ActionCount; ++a) {
        const auto action = static_cast<Action>(a);
        // The write stands left of the && so that one refusal does not stop the remaining writes.
        ok = store.setString(storeKey(action), engine::keyName(keys_[a])) && ok;
    }
    if (!ok) {
        engine::log("ERROR: the key bindings were not all stored");
    }
    return ok;
}

}  // namespace game
