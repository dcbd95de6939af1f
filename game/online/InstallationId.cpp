#include "game/online/InstallationId.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

namespace game {
namespace {

bool isId(const std::string& text) {
    return text.size() == InstallationId::HEX_DIGITS &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

/// 128 bits from the system's entropy source.
std::string newId() {
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = entropy();
        for (int digit = 0; digit < 8; ++digit) {
            id += kHex[bits & 0xfu];
            bits >>= 4;
        }
    }
    return id;
}

}  // namespace

Decoded<std::string> InstallationId::loadOrCreate(const std::filesystem::path& file) {
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        std::ifstream in(file);
        std::string id;
        std::getline(in, id);
        if (!in && !in.eof()) {
            return Decoded<std::string>::refused("cannot read " + file.string());
        }
        if (!isId(id)) {
            return Decoded<std::string>::refused(file.string() +
                                                 " does not hold an installation id (32 "
                                                 "lowercase hex digits)");
        }
        return id;
    }
    std::filesystem::create_directories(file.parent_path(), error);
    const std::string id = newId();
    // Written beside the file and renamed onto it: the file either holds a whole id or is
    // not there.
    std::filesystem::path partial = file;
    partial += ".new";
    // Whoever holds the id can log in as this player: the file is its owner's alone before
    // the id goes in.
    std::ofstream(partial, std::ios::trunc).close();
    std::filesystem::permissions(
        partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return Decoded<std::string>::refused("cannot create " + partial.string());
    }
    {
        std::ofstream out(partial, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out) {
            std::filesystem::remove(partial, error);
            return Decoded<std::string>::refused("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return Decoded<std::string>::refused("cannot create " + file.string());
    }
    return id;
}

}  // namespace game
