#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/DecodeResult.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// Joins the fields of a score package.
inline constexpr char kScorePackageSeparator = '#';
/// The last field of a score package when the total score did not improve.
inline constexpr std::int32_t kNoNewTotalScore = -1;

/// The racer data string of a record: identity, results, stats and appearance in 80 fields.
/// Never fails.
std::string encodeRacerData(const PlayerAttributes& racer);

/// The path data string of the record's recording: pathLength, leanLockTick and the first
/// pathLength entries of each path; the hurdle inputs only for the two hurdle events. Paths
/// shorter than pathLength are a fault of the recorder: it is logged and the missing entries
/// are written as 0.
std::string encodePathData(const PlayerAttributes& racer, RaceEvent raceEvent);

/// The racer data string, "&" and the path data string for `raceEvent`: how a racer travels
/// with a score and comes back as another player's ghost.
std::string encodeGhostText(const PlayerAttributes& racer, RaceEvent raceEvent);
/// The same from a racer data and a path data string already written.
std::string joinGhostText(std::string_view racerData, std::string_view pathData);

/// Event id, the racer's best for that event (-1 when it has none), racerName, flagNumber, the
/// ghost text and `newTotalScore`, joined by "#". The caller passes kNoNewTotalScore unless the
/// total score beats the stored one.
std::string encodeScorePackage(const PlayerAttributes& racer, RaceEvent raceEvent,
                               std::int32_t newTotalScore);
/// The same with the racer's ghost text for `raceEvent` already written.
std::string encodeScorePackage(const PlayerAttributes& racer, RaceEvent raceEvent,
                               std::int32_t newTotalScore, std::string_view ghostText);

/// Fills `racer` from a racer data string (80 fields, or the older 65) and a path data string.
/// `replacementId`, when given (a downloaded ghost), becomes the id whatever field 0 holds.
/// The paths get pathLength + 500 entries. `raceEvent` must be a race event (0 to 5); the
/// hurdle inputs come from the path data string's ninth field when it has one.
///
/// Both texts may come from another player: everything is read and checked before the first
/// field of `racer` changes, so a refusal leaves the record exactly as it was. A refusal is
/// logged with its reason; the caller reports its own failure ("error loading racer: ").
DecodeStatus decodeRacer(std::string_view racerData, std::string_view pathData, RaceEvent raceEvent,
                         std::optional<std::string_view> replacementId, PlayerAttributes& racer);

}  // namespace game
