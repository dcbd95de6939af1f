/*
 * Finds the assets folder by probing a short ordered list of places. locateAssets gathers the
 * program's own folder and the environment variable, assetCandidates builds paths from them
 * without touching the disk, and searchAssets stops at the first that is a folder. A failed search
 * does not throw: found stays empty and error() reports the places in tried.
 */
#include "engine/resources/AssetFolder.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAssetsFolder = "assets";

fs::path executableFolder() {
    std::error_code error;
    // If the link cannot be read, the empty path returned below drops the three program-relative
    // candidates instead of ending the search.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path();
}

}  // namespace

std::string AssetSearch::error() const {
    std::string line = "no assets folder found; looked in";
    for (std::size_t i = 0; i < tried.size(); ++i) {
        line += (i == 0 ? " " : ", ") + tried[i].string();
    }
    return line + " (set " + kDataDirVariable + " to a folder that holds assets/)";
}

std::vector<fs::path> assetCandidates(const fs::path& executableFolder, std::string_view dataDir) {
    std::vector<fs::path> candidates;
    if (!executableFolder.empty()) {
        candidates.push_back(executableFolder / kAssetsFolder);
        candidates.push_back((executableFolder / ".." / kAssetsFolder).lexically_normal());
        // Relative to the program rather than the configured prefix, so that a package
        // unpacked anywhere, or a prefix moved after the build, still finds its data.
        candidates.push_back(
            (executableFolder / SPRINTLINE_PROGRAM_TO_DATA / kAssetsFolder).lexically_normal());
    }
    if (!dataDir.empty()) {
        candidates.push_back(fs::path(dataDir) / kAssetsFolder);
    }
    return candidates;
}

AssetSearch searchAssets(std::vector<fs::path> candidates) {
    AssetSearch search;
    for (fs::path& candidate : candidates) {
        std::error_code error;
        const bool isFolder = fs::is_directory(candidate, error);
        // The move comes after the folder test because it may empty candidate; found is therefore
        // copied from tried.
        search.tried.push_back(std::move(candidate));
        if (isFolder) {
            search.found = search.tried.back();
            break;
        }
    }
    return search;
}

AssetSearch locateAssets() {
    const char* dataDir = std::getenv(kDataDirVariable);
    // getenv gives null for an unset variable, and a string_view must not be built from null.
    return searchAssets(assetCandidates(executableFolder(), dataDir != nullptr ? dataDir : ""));
}

}  // namespace engine
