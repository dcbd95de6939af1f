#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The environment variable that names a data folder (one holding `assets/`, such as an
/// installed `share/sprintline` or a source checkout) for a program that finds its assets in
/// none of the usual places.
inline constexpr const char* kDataDirVariable = "SPRINTLINE_DATA_DIR";

/// Where the packaged assets were looked for, in order, and the first place that holds them.
struct AssetSearch {
    /// The places looked in, up to and including the one that holds the assets.
    std::vector<std::filesystem::path> tried;
    /// The assets folder; empty when no place tried holds one.
    std::filesystem::path found;

    bool ok() const { return !found.empty(); }
    /// One line for a program's start-up error: every place tried and how to name another.
    std::string error() const;
};

/// The places a program in `executableFolder` looks for its assets, in order: `assets/` beside
/// it; `assets/` one level up (the build folder, whose programs sit in subfolders); the data
/// folder of the prefix it is installed under (`<prefix>/share/sprintline/assets` for a
/// program in `<prefix>/games`, wherever the prefix was unpacked); `assets/` in the folder that
/// `dataDir` names, when it is not empty. An empty `executableFolder` (not known) leaves the
/// first three out.
std::vector<std::filesystem::path> assetCandidates(const std::filesystem::path& executableFolder,
                                                   std::string_view dataDir);

/// The first of `candidates` that is a folder.
AssetSearch searchAssets(std::vector<std::filesystem::path> candidates);

/// searchAssets over this process's candidates: its executable's folder and the value of
/// kDataDirVariable. Every program looks its assets up through this one call.
AssetSearch locateAssets();

}  // namespace engine
