#pragma once

#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "game/flow/screens/Screens.h"

namespace game {

class CountdownController;
class GlobalController;
class RaceManager;
class SetupManager;

/// Keeps the shown screen's texts in step with the game: the setup screen's bests, racer slot
/// and opponent choice, the starter's call on the countdown screen, the leg buttons' keys, the
/// energy bar.
class ScreenPresenter : public engine::Component {
  public:
    static constexpr const char* NO_BEST = "no best yet";

    const GlobalController* gc = nullptr;
    const RaceManager* raceManager = nullptr;
    const SetupManager* setupManager = nullptr;
    const CountdownController* countdown = nullptr;
    engine::PreferenceStore* store = nullptr;

    void update() override;

  private:
    void showSetup(const SetupScreenWidgets& setup);
    /// The leg buttons name their keys (they may be remapped).
    void showLegKeys(const ControlsWidgets& controls);
};

}  // namespace game
