#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RaceVocabulary.h"
#include "game/flow/FlowServices.h"

namespace game {

class DeviceClock;
class RaceManager;

/// The main controller: for now the local racer store and its upkeep at start-up.
///
/// Durability: the store commits every write on its own, so an operation that is cut short
/// (a full disk, a killed process) leaves its earlier writes. Each operation orders its writes
/// so that any prefix of them is a readable state: racer texts are written before an id is
/// added to a list, and an id leaves its list before its texts are deleted.
class GlobalController : public engine::Component {
  public:
    /// Store keys of the two id lists, passed to saveRacer and forgetRacer.
    static constexpr std::string_view PLAYABLE_RACER_MEMORY = "PLAYABLE_RACER_IDS";
    static constexpr std::string_view SAVED_RACER_MEMORY = "SAVED_RACER_IDS";

    /// Makes a racer object from the racer template (installed by the scene layer, which
    /// owns the template).
    std::function<engine::GameObject&(engine::Scene&, const std::string& name,
                                      const std::string& tag)>
        racerFactory;
    /// The game's store; owned by the game, must outlive this component.
    engine::PreferenceStore* store = nullptr;
    /// Screens, session and online parts; owned by the game.
    FlowServices* services = nullptr;
    DeviceClock* deviceClock = nullptr;
    /// The race whose player savePlayer stores and whose back-end list loadSelectedPlayer
    /// fills; its holder parents the loaded racer.
    RaceManager* raceManager = nullptr;
    engine::GameObject* racersBackEndHolder = nullptr;

    std::vector<std::string> playableRacerIDs;
    std::vector<std::string> savedRacerIDs;

    // The racer store (RacerStore.cpp).
    /// Stores the racer's racer data string and its path data string for `raceEvent`, and adds
    /// its id to the listed memories; with `forReplay` under id + "_REPLAY", lists untouched.
    /// With `sendToLeaderboard` it also starts score submission. False when a write was
    /// refused (logged): the writes before it stand, nothing after it was tried.
    [[nodiscard]] bool saveRacer(engine::GameObject& racer, RaceEvent raceEvent,
                                 std::span<const std::string_view> targetMemoryLocations,
                                 bool sendToLeaderboard, bool forReplay,
                                 std::string_view overrideDate, bool dailyChallenge);
    /// A new, active racer object tagged `asTag` with the stored (or, `fromLeaderboard`, the
    /// downloaded) racer filled in; nothing when the texts do not decode (logged as
    /// "error loading racer: " + id).
    engine::GameObject* loadRacer(std::string_view id, RaceEvent raceEvent, std::string_view asTag,
                                  bool fromLeaderboard, int entryIndex, bool forReplay);
    engine::GameObject* loadRacer(std::string_view id, RaceEvent raceEvent, std::string_view asTag,
                                  bool fromLeaderboard, bool forReplay);
    /// Drops `id` from the listed memories and, when no saved list names it, its racer data
    /// string; path data strings stay. False when a write was refused (logged).
    [[nodiscard]] bool forgetRacer(std::string_view id,
                                   std::span<const std::string_view> sourceMemoryLocations,
                                   bool forReplay);

    // The player's racers (PlayerRacers.cpp).
    /// A new, inactive "Player" racer holding the default custom racer with a new base id.
    engine::GameObject& CreateDefaultRacer();
    /// Saves `racerTemplate` into every custom slot under base id + "-" + slot key, for each
    /// of the events; the template keeps the last slot's id.
    [[nodiscard]] bool InitializeCustomRacers(engine::GameObject& racerTemplate,
                                              std::span<const RaceEvent> raceEventsToSaveFor);
    /// Stores the race's player as the player's ghost of the selected event.
    [[nodiscard]] bool savePlayer(bool sendToLeaderboard, bool saveDailyChallenge);
    /// Loads the selected racer for the selected event into the race's back-end list; a
    /// racer without a recording for the event gets one copied from event 0. Null when it
    /// cannot be loaded even so.
    engine::GameObject* loadSelectedPlayer();
    /// Carries the character creator's look and stats into the selected racer, for every
    /// flat event.
    [[nodiscard]] bool SavePlayerCustomizations();

    // Start-up upkeep of the store (StoreUpkeep.cpp).
    /// The start-up steps on the store in their order: first-time operations (once), the
    /// hurdle migration (once), the id lists, the custom slot repair. False when a write
    /// was refused; a later start-up finishes the work.
    [[nodiscard]] bool upkeepStoreAtStartUp();
    /// Records of 99999 dated today and every event unlocked, and the first settings.
    [[nodiscard]] bool runFirstTimeOperations();
    /// Opens the two hurdle events; marks "setup_2.0" last, so a cut-short run is redone.
    [[nodiscard]] bool runHurdleMigration();
    /// Fills playableRacerIDs and savedRacerIDs from the store.
    void loadRacerIdLists();
    /// Gives every absent custom slot one shared new default racer, saved for all events.
    [[nodiscard]] bool CheckForUninitializedCustomRacerSlots();

  private:
    /// Decodes the texts into a new racer object and applies them to its body; null when
    /// they do not decode.
    engine::GameObject* makeLoadedRacer(std::string_view racerData, std::string_view pathData,
                                        RaceEvent raceEvent, std::string_view asTag,
                                        std::optional<std::string_view> replacementId);
    bool addToList(std::string_view memory, RaceEvent raceEvent, const std::string& id);
    bool saveForEvents(engine::GameObject& racer, std::span<const RaceEvent> events);
    std::string accountId() const;
    std::string todayText() const;
};

}  // namespace game
