#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/DecodeResult.h"
#include "game/core/NumberForms.h"
#include "game/core/PlayerAttributes.h"

namespace game {

/// One decoded recording, apart from any racer object. Every list has pathLength + the slack
/// entries, zero after the first pathLength; without a hurdle field the hurdle inputs are all 0.
struct PathFields {
    std::int32_t pathLength = 0;
    std::int32_t leanLockTick = 0;
    std::vector<float> velMagPath;
    std::vector<float> velPathY;
    std::vector<float> posPathY;
    std::vector<float> posPathZ;
    std::vector<std::int32_t> rightInputPath;
    std::vector<std::int32_t> leftInputPath;
    std::vector<std::int32_t> hurdleInputPath;
};

/// The recording to write: a view of a record's or of decoded paths. A list shorter than
/// pathLength is written as if the missing entries were 0.
struct PathView {
    std::int32_t pathLength = 0;
    std::int32_t leanLockTick = 0;
    std::span<const float> velMagPath;
    std::span<const float> velPathY;
    std::span<const float> posPathY;
    std::span<const float> posPathZ;
    std::span<const std::int32_t> rightInputPath;
    std::span<const std::int32_t> leftInputPath;
    std::span<const std::int32_t> hurdleInputPath;
};

/// A view of decoded paths, for writing them again.
PathView viewOf(const PathFields& paths);

/// Entries allocated beyond the recorded ticks when a recording is read back.
inline constexpr std::int32_t kPathCapacitySlack = 500;
/// The longest recording the reader takes: the capacity a racer records a race into.
inline constexpr std::int32_t kMaxPathLength = PlayerAttributes::DEFAULT_PATH_LENGTH;
/// Fields of a flat-race path data string; a hurdle race adds the hurdle inputs.
inline constexpr std::size_t kFlatPathDataFieldCount = 8;
inline constexpr std::size_t kHurdlePathDataFieldCount = 9;
/// Longest list entries with their ",": a real at its longest form, and an input "0" or "1".
inline constexpr std::size_t kMaxMotionEntryLength = kMaxRealFormLength + 1;
inline constexpr std::size_t kMaxInputEntryLength = 2;
/// Longest path data string the reader takes: the longest recording, every entry at its
/// longest in four motion lists and three input lists, plus the length, the lean lock tick
/// and the ":" between the nine fields (about 558 kB).
inline constexpr std::size_t kMaxPathDataLength =
    2 * kMaxIntegerFormLength + (kHurdlePathDataFieldCount - 1) +
    static_cast<std::size_t>(kMaxPathLength) *
        (4 * kMaxMotionEntryLength + 3 * kMaxInputEntryLength);

/// "n:leanLockTick:" then the four motion lists and the input lists of entries 0 to n - 1;
/// the hurdle inputs only when `withHurdleInputs`. Never fails.
std::string encodePathFields(const PathView& paths, bool withHurdleInputs);

/// Reads a path data string of 8 or 9 fields. Refuses a text over kMaxPathDataLength, a path
/// length that is not an integer from 0 to kMaxPathLength, a lean lock tick that is not an
/// integer, and any list with fewer than n entries, a motion entry that is not a finite real
/// or an input that is not 0 or 1. Entries beyond n are not read. Nothing is allocated before
/// the path length has passed its check.
Decoded<PathFields> decodePathFields(std::string_view pathData);

}  // namespace game
