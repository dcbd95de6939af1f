/*
 * Draws a bot name and looks up flag colours in line-based text. The flag path splits the table
 * into lines, a line into fields and a field into three numbers, and any piece that fails to parse
 * turns into a fallback colour instead of an error. The parsing works on views into the loaded
 * text, so that text must outlive them.
 */
#include "game/creator/TextReader.h"

#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/resources/TextResources.h"

namespace game {
namespace {

// Keeps empty pieces, so n separators give n + 1 pieces and the result always has at least one,
// which flagColorIn relies on when it calls front().
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

std::optional<float> component(std::string_view text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole piece must be a number, so a leading space or trailing letter is refused. The
    // negated comparison also refuses NaN, which a plain value < 0 test would let through.
    if (error != std::errc{} || end != text.data() + text.size() || !(value >= 0.0f) ||
        value > 1.0f) {
        return std::nullopt;
    }
    return value;
}

std::optional<engine::Color> colorField(std::string_view field) {
    const std::vector<std::string_view> parts = split(field, ',');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    std::array<float, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<float> c = component(parts[i]);
        if (!c) {
            return std::nullopt;
        }
        rgb[i] = *c;
    }
    return engine::Color{rgb[0], rgb[1], rgb[2], 1.0f};
}

}  // namespace

std::string TextReader::getRandomBotName() {
    const std::optional<std::string> text = engine::TextResources().read(FIRST_NAMES_RESOURCE);
    if (!text) {
        engine::log("ERROR: getRandomBotName(): the first names cannot be read");
        return {};
    }
    // The table is large and one piece is wanted: count the pieces, then find the drawn one.
    const std::string_view all = *text;
    std::int32_t last = 0;
    for (std::size_t at = all.find('\n'); at != std::string_view::npos;
         at = all.find('\n', at + 1)) {
        ++last;
    }
    // The upper bound is left out of the draw: "Ann\nBob\n" has two breaks, so the index is 0 or 1
    // and the empty piece after the final break is never drawn. A last name without its own line
    // break is left out too.
    std::int32_t index = engine::sharedRandom().range(0, last);
    std::size_t start = 0;
    for (; index > 0; --index) {
        // Stays within the text because index is below the number of breaks counted above.
        start = all.find('\n', start) + 1;
    }
    std::string_view name = all.substr(start, all.find('\n', start) - start);
    if (!name.empty() && name.back() == '\r') {
        name.remove_suffix(1);
    }
    return std::string(name);
}

engine::Color TextReader::GetFlagNumberColor(int flagNum, int articleIndex) {
    const std::optional<std::string> table = engine::TextResources().read(FLAG_INFO_RESOURCE);
    if (!table) {
        engine::log("ERROR: GetFlagNumberColor(): the flag table cannot be read");
    }
    return flagColorIn(table.value_or(""), flagNum, articleIndex);
}

engine::Color TextReader::flagColorIn(const std::string& table, int flagNum, int articleIndex) {
    const engine::Color missing = articleIndex == 1 ? MISSING_FIRST_COLOR : MISSING_SECOND_COLOR;
    if (articleIndex != 1 && articleIndex != 2) {
        return missing;
    }
    const std::string number = std::to_string(flagNum);
    for (std::string_view line : split(table, '\n')) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::vector<std::string_view> fields = split(line, ':');
        // Compared as text, so a line starting "073" does not match flag 73. The first match
        // decides, even if its colour is malformed.
        if (fields.front() != number) {
            continue;
        }
        // Field 0 is the number, so the index picks the colour directly: "73:1,0,0:0,0,1" with
        // index 2 gives blue.
        if (fields.size() <= static_cast<std::size_t>(articleIndex)) {
            return missing;
        }
        return colorField(fields[static_cast<std::size_t>(articleIndex)]).value_or(missing);
    }
    return missing;
}

}  // namespace game
