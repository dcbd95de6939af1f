/*
 * Moves ghost texts between a headless race's results and files on disk. Writing reduces each
 * racer's id to a plain ASCII file name and keeps the names distinct within one call; reading
 * returns the raw text without decoding it. File errors come back as refused results whose message
 * holds the path.
 */
#include "game/flow/GhostFiles.h"

#include <fstream>
#include <set>
#include <system_error>

#include "engine/log/Log.h"
#include "game/core/GhostText.h"

namespace game {

std::string ghostFileName(std::string_view racerId) {
    std::string stem;
    for (char c : racerId.substr(0, kMaxGhostFileStem)) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '-';
        stem.push_back(kept ? c : '_');
    }
    // Also true for an empty stem, so both "" and "../" (turned into "___") end as "racer".
    if (stem.find_first_not_of('_') == std::string::npos) {
        stem = "racer";
    }
    return stem + std::string(kGhostFileExtension);
}

Decoded<std::vector<std::filesystem::path>> writeGhostFiles(const std::filesystem::path& dir,
                                                            const HeadlessRaceResult& result) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        return Decoded<std::vector<std::filesystem::path>>::refused(
            "cannot create " + dir.string() + ": " + error.message());
    }
    std::vector<std::filesystem::path> written;
    std::set<std::string> used;
    for (const HeadlessRacerResult& racer : result.racers) {
        if (racer.ghostText.empty()) {
            continue;
        }
        std::string name = ghostFileName(racer.id.empty() ? racer.name : racer.id);
        const std::string stem = name.substr(0, name.size() - kGhostFileExtension.size());
        // Counts up until the name is free: with "a.ghost" and "a_2.ghost" taken, another "a" gets
        // "a_3.ghost". Only this call's names count, so files of an earlier call are overwritten.
        for (int n = 2; used.contains(name); ++n) {
            name = stem + "_" + std::to_string(n) + std::string(kGhostFileExtension);
        }
        used.insert(name);
        const std::filesystem::path path = dir / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << racer.ghostText;
        // Closing flushes the buffer, so a write that fails only then still shows in the state
        // tested next.
        out.close();
        if (!out) {
            engine::log("ERROR: cannot write ghost file " + path.string());
            return Decoded<std::vector<std::filesystem::path>>::refused("cannot write " +
                                                                        path.string());
        }
        written.push_back(path);
    }
    return written;
}

Decoded<std::string> readGhostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Decoded<std::string>::refused("cannot open " + path.string());
    }
    // One byte past the limit tells an oversized file without reading the rest of it.
    std::string text(kMaxGhostTextLength + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets the fail and end bits, which is normal here, so only
    // bad() is tested and gcount() gives the length.
    if (in.bad()) {
        return Decoded<std::string>::refused("cannot read " + path.string());
    }
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxGhostTextLength) {
        return Decoded<std::string>::refused(path.string() + " is larger than " +
                                             std::to_string(kMaxGhostTextLength) + " bytes");
    }
    return text;
}

}  // namespace game
