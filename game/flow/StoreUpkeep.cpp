/*
 * Brings the preference store into a playable state at start-up: first-time settings and events,
 * then the two hurdle events, then the racer id lists, then custom slots that have no racer. Each
 * writing step is guarded by a key that it stores last, so a step that was refused or cut short is
 * repeated at the next start-up. Failures are passed up as false and do not keep the lists from
 * loading.
 */
#include <array>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/race/SetupHooks.h"
#include "game/race/UserRecords.h"

namespace game {
namespace {

// First-start settings.
constexpr float kFirstAudioVolume = 0.04f;
constexpr std::int32_t kFirstCameraGameplayMode = 2;  // SIDE_RIGHT
constexpr std::int32_t kFirstCameraReplayMode = 5;    // TV
constexpr float kFirstCameraDistance = 0.6f;

/// The 100 m is open from the first start and has no unlock key.
bool unlockEvent(engine::PreferenceStore& store, RaceEvent raceEvent) {
    return raceEvent == RaceVocabulary::RACE_EVENT_100M ||
           writeKey(store, keys::unlockedEvent(raceEvent), 1);
}

bool openEvent(engine::PreferenceStore& store, RaceEvent raceEvent, std::string_view today) {
    // The record goes in before the unlock key, so a refused record write leaves the key unwritten
    // too.
    return UserRecords(store).setUserRecord(raceEvent, UserRecords::DEFAULT_RECORD_TIME, today) &&
           unlockEvent(store, raceEvent);
}

}  // namespace

std::string GlobalController::todayText() const {
    // Without a clock the date is empty, and the records are still written with it.
    return deviceClock != nullptr ? deviceClock->dateText() : std::string();
}

bool GlobalController::upkeepStoreAtStartUp() {
    if (store == nullptr) {
        engine::log("ERROR: upkeepStoreAtStartUp(): no store");
        return false;
    }
    bool ok = true;
    if (readKey(*store, keys::hasInitialSetup) != 1) {
        // The marker only after the work, so a start-up cut short does it all again.
        ok = runFirstTimeOperations() && writeKey(*store, keys::hasInitialSetup, 1);
    }
    // On a fresh store this runs as well, since the first-time work does not write setup2. After a
    // failed first-time step it waits for the next start-up.
    if (ok && readKey(*store, keys::setup2) != 1) {
        ok = runHurdleMigration();
    }
    loadRacerIdLists();
    // The slot check stands left of && so that it runs even when ok is already false; the other
    // way round, an earlier failure would skip the repair.
    return CheckForUninitializedCustomRacerSlots() && ok;
}

bool GlobalController::runFirstTimeOperations() {
    const std::string today = todayText();
    bool ok = true;
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        // After the first refusal && skips the remaining writes, here and in the chain below. The
        // next start-up begins again from the first event.
        ok = ok && openEvent(*store, e, today);
    }
    ok = ok && UserRecords(*store).setUserDailyRecord(UserRecords::DEFAULT_RECORD_TIME) &&
         writeKey(*store, keys::totalScore, 0) &&
         writeKey(*store, keys::audioVolume, kFirstAudioVolume) &&
         writeKey(*store, keys::cameraGameplayMode, kFirstCameraGameplayMode) &&
         writeKey(*store, keys::cameraReplayMode, kFirstCameraReplayMode) &&
         writeKey(*store, keys::cameraDistance, kFirstCameraDistance) &&
         writeKey(*store, keys::theme, 0) && writeKey(*store, keys::includePlayerGhost, 1) &&
         writeKey(*store, keys::preferredOpponentType, 0);
    if (!ok) {
        engine::log("ERROR: runFirstTimeOperations(): the store refused a write");
    }
    return ok;
}

bool GlobalController::runHurdleMigration() {
    engine::log("setup 2.0");
    const std::string today = todayText();
    // setup2 comes last in the chain, so it is stored only when both hurdle events were opened.
    const bool ok = openEvent(*store, RaceVocabulary::RACE_EVENT_110MH, today) &&
                    openEvent(*store, RaceVocabulary::RACE_EVENT_400MH, today) &&
                    writeKey(*store, keys::setup2, 1);
    if (!ok) {
        engine::log("ERROR: runHurdleMigration(): the store refused a write");
    }
    return ok;
}

void GlobalController::loadRacerIdLists() {
    playableRacerIDs = RacerIds::splitList(readKey(*store, keys::playableRacerIds));
    savedRacerIDs = RacerIds::splitList(readKey(*store, keys::savedRacerIds));
}

bool GlobalController::CheckForUninitializedCustomRacerSlots() {
    engine::GameObject* racer = nullptr;
    std::string base;
    bool ok = true;
    const std::vector<RaceEvent> events = RaceVocabulary::GetAllRaceEventsArray();
    for (const std::string& slotKey : RacerIds::CUSTOM_PLAYER_SLOT_KEYS) {
        if (store->hasKey(slotKey)) {
            continue;
        }
        // One default racer serves all the missing slots and is built only when the first gap is
        // found, so a complete store costs no racer.
        if (racer == nullptr) {
            racer = &CreateDefaultRacer();
            base = racer->getComponent<PlayerAttributes>()->id;
        }
        auto& att = *racer->getComponent<PlayerAttributes>();
        // The id is derived from the saved base, because att.id already holds the previous slot's
        // id after the first round.
        att.id = RacerIds::slotRacerId(base, slotKey);
        // The racer before the slot key: a slot cut short stays absent and is repaired
        // at the next start-up.
        if (!saveForEvents(*racer, events) || !writeKey(*store, TextKey{slotKey, ""}, att.id)) {
            engine::log("ERROR: CheckForUninitializedCustomRacerSlots(): stopped at " + slotKey);
            ok = false;
            // Leaving the loop rather than returning lets the shared racer still be destroyed
            // below.
            break;
        }
    }
    if (racer != nullptr) {
        scene().destroy(*racer);
    }
    return ok;
}

}  // namespace game
