#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/RaceVocabulary.h"

namespace game {

/// The id forms of stored racers and the id-list texts that index them.
struct RacerIds {
    /// Prefix of the default custom racer's base id.
    static constexpr std::string_view CUSTOM_RACER_PREFIX = "CustomRacer";
    /// Random digits at the end of a base id.
    static constexpr int BASE_ID_DIGITS = 9;
    static constexpr std::string_view REPLAY_SUFFIX = "_REPLAY";
    static constexpr std::string_view DAILY_CHALLENGE_PREFIX = "DC_";
    /// Joins a base id and its slot key, and the player's ghost id and its event.
    static constexpr char ID_PART_SEPARATOR = '-';
    /// Follows every id in a list text.
    static constexpr char LIST_SEPARATOR = ':';

    /// The custom racer slot keys in slot order; slot 0 is the "Default" slot.
    static const std::array<std::string, 11> CUSTOM_PLAYER_SLOT_KEYS;

    /// The text before the first "-", or the whole id when it has none.
    static std::string_view BareId(std::string_view id);
    /// "CustomRacer_" + account id + "_" + 9 digits from the shared generator.
    static std::string baseId(std::string_view accountId);
    /// base id + "-" + slot key.
    static std::string slotRacerId(std::string_view baseId, std::string_view slotKey);
    /// BareId(slot-0 id) + "-" + event: one stored ghost of the player per event.
    static std::string playerGhostId(std::string_view slot0Id, RaceEvent raceEvent);
    static std::string replayId(std::string_view id);
    static std::string dailyChallengeId(std::string_view loginId);

    /// The ids of a list text, split on ":"; the empty entry after the last ":" is kept, as
    /// the lists were always read that way.
    static std::vector<std::string> splitList(std::string_view listText);
    /// Whether the list holds `id` as a whole entry.
    static bool listContains(std::string_view listText, std::string_view id);
    /// The list text with every entry equal to `id` removed.
    static std::string removeFromList(std::string_view listText, std::string_view id);
};

}  // namespace game
