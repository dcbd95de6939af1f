#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/DecodeResult.h"
#include "game/flow/HeadlessRace.h"

namespace game {

/// Longest file name made from a racer id, before its extension.
inline constexpr std::size_t kMaxGhostFileStem = 80;
inline constexpr std::string_view kGhostFileExtension = ".ghost";

/// A file name for a racer's ghost: letters, digits, "_" and "-" kept, anything else
/// (separators, dots) as "_", at most kMaxGhostFileStem of them, then ".ghost". An id with
/// nothing left is named "racer".
std::string ghostFileName(std::string_view racerId);

/// Writes each finisher's ghost text of `result` to its own file in `dir` (created), named by
/// ghostFileName of its id (its name when it has none); a name met twice gets "_2", "_3" ….
/// Returns the paths written; refused (and logged) at the first file that cannot be written,
/// the earlier ones staying.
Decoded<std::vector<std::filesystem::path>> writeGhostFiles(const std::filesystem::path& dir,
                                                            const HeadlessRaceResult& result);

/// The text of a ghost file, refused when it cannot be read or is longer than the longest
/// ghost text; only that much is ever read.
Decoded<std::string> readGhostFile(const std::filesystem::path& path);

}  // namespace game
