#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backend/protocol/Messages.h"
#include "backend/protocol/Result.h"

namespace backend {

/// Largest request body the HTTP layer reads; larger bodies get 413 before any parsing. Room
/// for one ghost text at its largest plus the small keys written with it.
inline constexpr std::size_t kMaxRequestBodyBytes = 2 * 1024 * 1024;
/// A custom id is the device's identifier: short, printable ASCII.
inline constexpr std::size_t kMaxCustomIdBytes = 128;
/// Display names: letters, digits and spaces, counted in characters (ASCII only). A longer
/// name is stored as its first kMaxDisplayNameChars, which the game expects to be told.
inline constexpr std::size_t kMaxDisplayNameChars = 25;
/// Longest display name taken (and cut) at all.
inline constexpr std::size_t kMaxDisplayNameInputChars = 256;
/// Player-data and title-data keys: printable ASCII.
inline constexpr std::size_t kMaxKeyBytes = 64;
/// A ghost text of a 90 s race (9000 ticks, seven lists of up to 14 characters per tick)
/// stays under 900 KB; 1 MiB leaves room without inviting abuse.
inline constexpr std::size_t kMaxValueBytes = 1024 * 1024;
/// A score send writes at most six keys; the rest is headroom.
inline constexpr std::size_t kMaxKeysPerWrite = 16;
inline constexpr std::size_t kMaxKeysPerRead = 64;
/// Statistic names: letters, digits, spaces, '_' and '-'.
inline constexpr std::size_t kMaxStatisticNameBytes = 32;
inline constexpr std::size_t kMaxStatisticsPerUpdate = 16;
/// Most entries one board read returns.
inline constexpr std::int64_t kMaxBoardEntries = 100;

/// Each check passes or gives the 400 ApiError to send back; `what` names the field.
[[nodiscard]] Result<Done> checkCustomId(std::string_view customId);
/// The name as it is stored: letters, digits and spaces, not all blanks, cut to
/// kMaxDisplayNameChars.
[[nodiscard]] Result<std::string> storedDisplayName(std::string_view name);
[[nodiscard]] Result<Done> checkKey(std::string_view key, std::string_view what);
[[nodiscard]] Result<Done> checkValue(std::string_view value, std::string_view what);
[[nodiscard]] Result<Done> checkStatisticName(std::string_view name);
/// The name, and a value the board can hold: race-time boards (the events and the daily
/// challenge) refuse 0, which the game reads as "not on the board".
[[nodiscard]] Result<Done> checkStatistic(const StatisticUpdate& update);
/// A whole write: key count, every key and every value.
[[nodiscard]] Result<Done> checkPlayerDataWrite(const PlayerDataWriteRequest& request);
/// 1 ≤ max ≤ kMaxBoardEntries.
[[nodiscard]] Result<Done> checkBoardMax(std::int64_t max);

}  // namespace backend
