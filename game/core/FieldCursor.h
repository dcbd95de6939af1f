#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace game {

/// The separators of the racer texts: ":" between fields, "," after each list entry.
inline constexpr char kFieldSeparator = ':';
inline constexpr char kListSeparator = ',';

/// Walks the fields of a separated text one at a time, as views into it: no copy and no
/// allocation, so a list of any length costs nothing before its entries are checked. A text of
/// n separators holds n + 1 fields; the empty text holds one empty field.
class FieldCursor {
  public:
    FieldCursor(std::string_view text, char separator) : rest_(text), separator_(separator) {}

    /// The next field, or nothing once every field has been taken.
    std::optional<std::string_view> next() {
        if (done_) {
            return std::nullopt;
        }
        const std::size_t end = rest_.find(separator_);
        if (end == std::string_view::npos) {
            done_ = true;
            return rest_;
        }
        const std::string_view field = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        return field;
    }

  private:
    std::string_view rest_;
    char separator_;
    bool done_ = false;
};

/// Splits `text` into `fields`; returns how many it holds, or nothing when it holds more than
/// `fields` has room for (the extra fields are never looked at).
inline std::optional<std::size_t> splitFields(std::string_view text, char separator,
                                              std::span<std::string_view> fields) {
    FieldCursor cursor(text, separator);
    std::size_t count = 0;
    while (const std::optional<std::string_view> field = cursor.next()) {
        if (count == fields.size()) {
            return std::nullopt;
        }
        fields[count++] = *field;
    }
    return count;
}

}  // namespace game
