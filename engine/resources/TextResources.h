#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Reads the packaged text resources (tables, word lists) from one assets folder.
///
/// Each read goes to the file anew; nothing is cached, so a resource is as fresh as the
/// folder. Cheap to copy: it holds only the folder path.
class TextResources {
  public:
    /// The largest resource read; a larger file is an error, never read in part.
    static constexpr std::size_t kMaxResourceBytes = 4 * 1024 * 1024;

    /// Reads from `folder`, which need not exist yet (reads then fail).
    explicit TextResources(std::filesystem::path folder);
    /// Reads from the folder that locateAssets finds; when it finds none, every read fails.
    TextResources();

    /// The assets folder; empty when none was found.
    const std::filesystem::path& folder() const { return folder_; }

    /// The whole resource `name` (a relative path such as "txt_first_names.txt", '/' between
    /// folders) as bytes. Nothing, with an error in the log, when the name is not a plain
    /// relative path inside the folder, there is no folder, the file is missing or unreadable,
    /// or it is larger than kMaxResourceBytes.
    [[nodiscard]] std::optional<std::string> read(std::string_view name) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace engine
