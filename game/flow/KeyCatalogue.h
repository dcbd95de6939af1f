#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/store/PreferenceStore.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// A preference store key with the kind it is always written and read with, and the value a
/// read returns when it is absent. Keeping the kind with the key is what stops one place from
/// writing an integer where another reads a real (such a read silently gives the default).
template <class T>
struct StoreKey {
    std::string name;
    T fallback{};
};

using IntKey = StoreKey<std::int32_t>;
using FloatKey = StoreKey<float>;
using TextKey = StoreKey<std::string>;

/// Every key the game keeps in the preference store, in one place. Keys made from a race event
/// or a racer id are functions; the rest are constants. Racer texts and id lists belong to the
/// racer store (RacerStore.cpp), records to UserRecords, but their names live here.
namespace keys {

// Upkeep markers.
inline const IntKey hasInitialSetup{"hasInitialSetup", 0};
inline const IntKey setup2{"setup_2.0", 0};

// The racer store.
/// The racer data string of a racer; empty when absent.
TextKey racerData(std::string_view racerId);
/// The path data string of a racer for one event: id + "_pathsForEvent " + event.
TextKey racerPaths(std::string_view racerId, RaceEvent raceEvent);
inline const TextKey playableRacerIds{"PLAYABLE_RACER_IDS", ""};
/// The plain key read at start-up into the in-memory saved list.
inline const TextKey savedRacerIds{"SAVED_RACER_IDS", ""};
/// "SAVED_RACER_IDS_" + event: the downloaded ghosts kept as opponents for one event.
TextKey savedRacerIdsOfEvent(RaceEvent raceEvent);
/// "custom_racer_slot0" … "custom_racer_slot10"; absent until the slot is filled.
inline constexpr int CUSTOM_SLOT_COUNT = 11;
TextKey customRacerSlot(int slot);

// Records (read and written through UserRecords).
/// "wr_local_" + the event's short name: "time:date".
TextKey localRecord(RaceEvent raceEvent);
inline const FloatKey localDailyRecord{"wr_local_daily", std::numeric_limits<float>::max()};
inline const IntKey totalScore{"Total Score", 0};

// First-time tips and progress.
inline const IntKey hasFirstRace{"hasFirstRace", 0};
inline const IntKey hasFirstRace400m{"hasFirstRace_400m", 0};
inline const IntKey hasFirstRaceHurdles{"hasFirstRace_hurdles", 0};
inline const IntKey hasFirstRaceDailyChallenge{"hasFirstRace_dailyChallenge", 0};
inline const IntKey hasFirstLeaderboard{"hasFirstLeaderboard", 0};
inline const IntKey finishedFirstRace{"finishedFirstRace", 0};
/// "unlocked_event_" + the event's short name; the 100 m has none (it is always open).
IntKey unlockedEvent(RaceEvent raceEvent);
inline const TextKey appVersion{"App Version", "1.1"};
/// The version of this build, written under appVersion at every start-up.
std::string_view thisAppVersion();

// Settings.
inline const FloatKey cameraDistance{"Camera Distance", 0.6f};
inline const FloatKey screenStretch{"Screen Stretch", 1.0f};
inline const IntKey screenResolutionDivisor{"Screen Resolution Divisor", 1};
inline const FloatKey opponentDifficulty{"Opponent Difficulty", 1.0f};
inline const IntKey includePlayerGhost{"include_player_ghost", 0};
inline const IntKey preventLeaderboardSend{"user_choice_prevent_leaderboard_send", 0};
inline const IntKey preferredOpponentType{"preferred_opponent_type", 0};
inline const FloatKey audioVolume{"Audio Volume", 0.6f};
inline const IntKey cameraGameplayMode{"Camera Gameplay Mode", 0};
inline const IntKey cameraReplayMode{"Camera Replay Mode", 0};
inline const IntKey theme{"Theme", 0};
/// The picture's quality: 1 with shadows and anti-aliasing, 0 without (slow machines).
inline const IntKey renderQuality{"Render Quality", 1};
inline const IntKey requestedAppStoreReview{"Requested App Store Review", 0};
/// "Key Binding " + a remappable action's name ("Right leg"): the name of its key (KeyBindings).
TextKey keyBinding(std::string_view action);

// Identity.
/// Empty when absent; the login step reads it as "Player".
inline const TextKey displayName{"display_name", ""};
inline const IntKey playerFlagNumber{"player_flag_number", 0};
/// Absent unless the player linked an account by hand; then it names the default racer.
inline const TextKey manuallyLinkedId{"Manually Linked Tallyhub ID", ""};
/// 1 once the linked account's records and racers have all been adopted.
inline const IntKey manualLinkApplied{"Manually Linked Tallyhub ID Applied", 0};

// Online scores and ghosts.
/// "UnsentScore " + event: a score package waiting to be sent, "NA" when none.
TextKey unsentScore(RaceEvent raceEvent);
/// "new_ghosts_needed_" + event.
IntKey newGhostsNeeded(RaceEvent raceEvent);
inline const IntKey newGhostsNeededDailyChallenge{"new_ghosts_needed_dc", 0};
/// "time_in_seconds_when_last_downloaded_ghosts_for_event_" + event.
IntKey lastGhostDownload(RaceEvent raceEvent);
/// "found_online_racers_" + event.
TextKey foundOnlineRacers(RaceEvent raceEvent);
/// "chosen_online_racer_" + event: the downloaded ghost the player picked on the leaderboard
/// screen, raced in the event's races; empty when none.
TextKey chosenOnlineRacer(RaceEvent raceEvent);
inline const TextKey chosenOnlineRacerDailyChallenge{"chosen_online_racer_dc", ""};
inline const IntKey lastDailyChallengeIteration{"Last Participated Daily Challenge Iteration", -1};

}  // namespace keys

/// Typed reads: the stored value, or the key's fallback when it is absent or was written
/// with another kind.
std::int32_t readKey(const engine::PreferenceStore& store, const IntKey& key);
float readKey(const engine::PreferenceStore& store, const FloatKey& key);
std::string readKey(const engine::PreferenceStore& store, const TextKey& key);

/// Typed writes, each committed on its own; false when the store refused it (logged).
[[nodiscard]] bool writeKey(engine::PreferenceStore& store, const IntKey& key, std::int32_t value);
[[nodiscard]] bool writeKey(engine::PreferenceStore& store, const FloatKey& key, float value);
[[nodiscard]] bool writeKey(engine::PreferenceStore& store, const TextKey& key,
                            std::string_view value);

}  // namespace game
