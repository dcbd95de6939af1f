#include "engine/resources/TextResources.h"

#include <fstream>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/resources/AssetFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A resource name is a relative path that cannot climb out of the assets folder.
bool isPlainRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    for (const fs::path& part : fs::path(name)) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

}  // namespace

TextResources::TextResources(std::filesystem::path folder) : folder_(std::move(folder)) {}

TextResources::TextResources() : TextResources(locateAssets().found) {}

std::optional<std::string> TextResources::read(std::string_view name) const {
    if (!isPlainRelativeName(name)) {
        log("ERROR: text resource name \"" + std::string(name) + "\" is not a relative path");
        return std::nullopt;
    }
    if (folder_.empty()) {
        // An empty folder would make the name relative to the working folder.
        log("ERROR: text resource \"" + std::string(name) + "\": no assets folder was found");
        return std::nullopt;
    }
    const fs::path path = folder_ / fs::path(name);
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        log("ERROR: text resource \"" + std::string(name) + "\" not found in " + folder_.string());
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        log("ERROR: text resource \"" + std::string(name) + "\": " + error.message());
        return std::nullopt;
    }
    if (size > kMaxResourceBytes) {
        log("ERROR: text resource \"" + std::string(name) + "\" is larger than " +
            std::to_string(kMaxResourceBytes) + " bytes");
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string contents(static_cast<std::size_t>(size), '\0');
    file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!file || file.peek() != std::ifstream::traits_type::eof()) {
        // Short or still growing: the file changed under us; a partial table is worse than none.
        log("ERROR: text resource \"" + std::string(name) + "\" could not be read whole");
        return std::nullopt;
    }
    return contents;
}

}  // namespace engine
