/*
 * Splits both versions into lists of whole numbers and lets the first unequal pair decide. Either
 * text failing to split leaves the comparison without an answer.
 */
#include "game/online/VersionCompare.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace game {
namespace {

std::optional<std::vector<std::uint64_t>> parts(std::string_view version) {
    std::vector<std::uint64_t> numbers;
    std::size_t from = 0;
    while (true) {
        const std::size_t dot = version.find('.', from);
        // Without a further dot the length is huge, and substr cuts it to the end of the text.
        const std::string_view part = version.substr(from, dot - from);
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first non-digit, so the end test is what turns down "2b";
        // "1..2", "3." and numbers beyond 64 bits fail here too.
        if (part.empty() || error != std::errc{} || end != part.data() + part.size()) {
            return std::nullopt;
        }
        numbers.push_back(value);
        if (dot == std::string_view::npos) {
            return numbers;
        }
        from = dot + 1;
    }
}

}  // namespace

std::optional<int> compareVersions(std::string_view a, std::string_view b) {
    const auto left = parts(a);
    const auto right = parts(b);
    if (!left || !right) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < std::max(left->size(), right->size()); ++i) {
        const std::uint64_t x = i < left->size() ? (*left)[i] : 0;
        const std::uint64_t y = i < right->size() ? (*right)[i] : 0;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace game
