#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/core/RaceVocabulary.h"
#include "game/race/RaceHooks.h"
#include "game/race/SetupHooks.h"

namespace game {

class GlobalController;
class SettingsManager;

/// The setup screen's selection: the event, the racer slot with its preview racer, and the
/// opponents. Race setup reads the opponent type and (from the settings window) the
/// difficulty setting through SetupChoices.
class SetupManager : public engine::Component, public SetupChoices {
  public:
    enum OpponentType : std::int32_t { ONLINE = 0, BOTS = 1, NONE = 2 };
    static constexpr int DEFAULT_OPPONENT_COUNT = 7;
    /// Shown for a slot whose key the store does not hold.
    static constexpr const char* NOT_IN_MEMORY = "Not in memory";
    static const std::array<std::string, 11> playerButtonTexts;

    /// The store holding the slots and the opponent preference; must outlive this.
    engine::PreferenceStore* store = nullptr;
    /// Hidden while slot 0 ("Default", which cannot be edited) is selected; may be null.
    engine::GameObject* editButton = nullptr;
    /// Shows the selected slot's label; may be null.
    engine::Text* playerButtonText = nullptr;
    /// Looks at the selected event's start when the event changes; may be null.
    RaceCamera* camera = nullptr;
    /// Loads the racers (the main controller); must outlive this.
    GlobalController* gc = nullptr;
    /// Holds the difficulty setting; must outlive this.
    const SettingsManager* settings = nullptr;
    /// The racer standing on the stadium for the setup screen (tag "Untagged"): the
    /// selected slot's look; hidden while its slot holds no racer. May be null.
    engine::GameObject* previewRacer = nullptr;
    /// Where the preview racer stands.
    engine::Vec3 previewSpot{0.0f};
    /// The setup screen's animator, with the trigger "Enter"; may be null.
    engine::Animator* animator = nullptr;

    RaceEvent selectedRaceEvent = RaceVocabulary::RACE_EVENT_100M;
    std::int32_t opponentType = ONLINE;
    std::int32_t opponentCount = DEFAULT_OPPONENT_COUNT;
    /// The slot key of the selected slot.
    std::string currentPlayerType;
    /// The id stored under the selected slot, or NOT_IN_MEMORY.
    std::string selectedRacerId = NOT_IN_MEMORY;
    std::int32_t currentPlayerKeyIndex = 0;
    std::vector<RaceEvent> raceEvents;

    /// Drop of the preview racer's landing, in world units, and its length in seconds.
    static constexpr float LANDING_DROP = 1.2f;
    static constexpr float LANDING_SECONDS = 0.35f;

    /// The start-up state: the stored opponent preference, seven opponents, the 100 m, and
    /// slot 0 when the store holds it (with its preview).
    void init();
    /// Selects the event and points the camera at its start.
    void setSelectedRaceEvent(RaceEvent raceEvent) { setSelectedRaceEvent(raceEvent, true); }
    /// Selects the event; with `setCamera` the camera looks at its start.
    void setSelectedRaceEvent(RaceEvent raceEvent, bool setCamera);
    /// Selects the slot stored under `slotKey`; its id, or NOT_IN_MEMORY when absent.
    void SetSelectedRacerId(const std::string& slotKey);
    /// The edit button shows unless slot 0 is selected.
    void ToggleEditButton();
    void ToggleEditButton(bool active);
    /// The preview racer takes the look, body and stats of the selected slot's racer, and
    /// lands on its spot.
    void UpdatePreviewRacer();
    /// The preview racer stands on the stadium while the setup screen shows and its slot
    /// holds a racer.
    void showPreview(bool show);
    /// Once the screen's animator object is active, sets its trigger "Enter".
    void EntryAnim();
    /// Selects the event of the last race.
    void SetSelectedRaceEventFromRaceManager();
    /// Moves the selection by `places` slots, wrapping round at both ends.
    void CyclePlayer(int places);
    void SetOpponentType(std::int32_t ot) { opponentType = ot; }
    void SetOpponentCount(std::int32_t n) { opponentCount = n; }

    /// "preferred_opponent_type", ONLINE when absent.
    std::int32_t GetPreferredOpponentType() const;
    /// Stores the type the player chose; false when the store refused it (logged).
    bool SavePreferredOpponentType(std::int32_t ot);

    int currentOpponentType() const override { return opponentType; }
    float GetOpponentDifficultySetting() const override;

  private:
    engine::Routine land();
    bool previewLoaded_ = false;
    bool previewShown_ = false;
    engine::Routine enterWhenActive();
};

/// Colours a choice button of the setup screen: pale yellow while its value is the current
/// choice of its group, white otherwise.
class SetupButtonController : public engine::Component {
  public:
    enum Group : std::int32_t { Event = 0, Player = 1, Opponents = 2 };
    static constexpr engine::Color unselectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color selectedColor{1.0f, 1.0f, 0.59f, 1.0f};

    std::int32_t type = 0;
    std::int32_t group = Opponents;

    /// The button's normal colour for the current opponent type of `setup`.
    void SetColor(const SetupManager& setup);
};

}  // namespace game
