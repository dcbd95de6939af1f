#pragma once

#include <filesystem>
#include <string>

#include "game/core/DecodeResult.h"

namespace game {

/// The id this installation logs in to the backend with: 128 random bits as 32 lowercase hex
/// digits, made once and kept in a file of the data folder that only its owner may read
/// (never a hardware id).
struct InstallationId {
    static constexpr std::size_t HEX_DIGITS = 32;

    /// The id kept in `file`, or a new one written there (atomically: a killed process
    /// leaves no half-written id) when the file does not exist. A file that exists but
    /// does not hold an id is refused with the reason and left as it is, so that the
    /// account it named is not given up silently.
    static Decoded<std::string> loadOrCreate(const std::filesystem::path& file);
};

}  // namespace game
