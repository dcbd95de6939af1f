#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "engine/input/Key.h"
#include "engine/store/PreferenceStore.h"

namespace game {

/// The keys of the game's remappable actions. Each action has one key; the fixed keys stay
/// beside them (the arrow keys also run the legs, Escape, Return, Tab and the digits keep
/// their jobs). Stored in the preference store as key names under "Key Binding " + the
/// action's name; a stored name that is not a key, or a reserved one, keeps the default.
class KeyBindings {
  public:
    enum Action : std::size_t { RightLeg, LeftLeg, Hurdle, Restart, WatchReplay, ActionCount };
    static constexpr std::array<engine::Key, ActionCount> DEFAULT_KEYS{
        engine::Key::L, engine::Key::A, engine::Key::Space, engine::Key::R, engine::Key::V};

    KeyBindings() = default;

    engine::Key key(Action action) const { return keys_[action]; }
    /// Binds `key` to `action`; an action that held the key takes the action's old key, so
    /// no key does two jobs. False (nothing changed) for a reserved key.
    bool rebind(Action action, engine::Key key);
    /// Every action on its default key.
    void reset() { keys_ = DEFAULT_KEYS; }

    /// Reads the stored keys; absent or unusable ones are the defaults.
    void load(const engine::PreferenceStore& store);
    /// Stores every action's key; false when the store refused a write (logged).
    [[nodiscard]] bool save(engine::PreferenceStore& store) const;

    /// Keys with a fixed job, which no action may take.
    static bool isReserved(engine::Key key);
    /// The action's name as the settings window shows it ("Right leg").
    static const char* label(Action action);
    /// The store key of the action's binding.
    static std::string storeKey(Action action);

  private:
    std::array<engine::Key, ActionCount> keys_ = DEFAULT_KEYS;
};

}  // namespace game
