#pragma once

#include <array>

#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/RaceVocabulary.h"
#include "game/flow/screens/Screens.h"

namespace game {

/// The event-unlock flags behind the setup screen's event buttons: a locked event's button
/// cannot be used. The 100 m has no flag and is always open; the first-time operations and
/// the hurdle migration open the others, so after start-up every event is available.
class UnlockManager : public engine::Component {
  public:
    static constexpr const char* LOCKED_TEXT = " is locked: it opens as you race the others.";

    engine::PreferenceStore* store = nullptr;
    /// The setup screen's event buttons, by event.
    std::array<engine::Button*, RaceVocabulary::TotalNumberOfRaceEvents> eventButtons{};
    MessageWindowWidgets window;

    bool unlocked_60m = false;
    bool unlocked_200m = false;
    bool unlocked_400m = false;
    bool unlocked_110mH = false;
    bool unlocked_400mH = false;

    /// Binds the window's button.
    void bindWindow();
    /// Every flag set, then each whose stored key is not 1 cleared and its button made
    /// unusable.
    void init();
    /// Opens the event (its button, its flag, its stored 1); nothing for the 100 m.
    void unlockEvent(RaceEvent raceEvent);
    bool isUnlocked(RaceEvent raceEvent) const;
    /// The window, saying that `raceEvent` is locked.
    void showLocked(RaceEvent raceEvent);
    void show();
    void hide();

  private:
    /// The flag of an event that has one, else null.
    static bool UnlockManager::*flagOf(RaceEvent raceEvent);
};

}  // namespace game
