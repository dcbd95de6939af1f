/*
 * Packs race times into ranked integers and takes score packages apart at their separators. A send
 * parses its package first, then encodes the time it found, so the two halves meet in a score
 * send. Neither half keeps state.
 */
#include "game/online/ScoreEncoding.h"

#include <cmath>
#include <vector>

#include "game/core/NumberForms.h"
#include "game/core/RacerDataFormat.h"

namespace game {

std::int32_t ScoreEncoding::encodeTime(float seconds) {
    // The sign turns the order round: 83.25 s becomes -832500 and 90 s becomes -900000, so the
    // faster run holds the higher value.
    const float scaled = seconds * -10000.0f;
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    if (!(std::fabs(scaled) <= kLimit)) {
        return scaled < 0.0f ? -2147483647 : 2147483647;
    }
    return static_cast<std::int32_t>(scaled);
}

float ScoreEncoding::decodeTime(std::int32_t value) {
    return static_cast<float>(value) / -10000.0f;
}

std::optional<ScorePackage> ScorePackage::parse(std::string_view package) {
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (std::size_t at = package.find(kScorePackageSeparator); at != std::string_view::npos;
         at = package.find(kScorePackageSeparator, from)) {
        fields.push_back(package.substr(from, at - from));
        from = at + 1;
    }
    // The text after the last separator is a field too, even when empty.
    fields.push_back(package.substr(from));
    if (fields.size() < 6) {
        return std::nullopt;
    }
    const std::optional<float> time = parseReal(fields[1]);
    if (!time) {
        return std::nullopt;
    }
    ScorePackage parsed;
    parsed.time = *time;
    parsed.racerName = fields[2];
    parsed.flagNumber = fields[3];
    parsed.ghostText = fields[4];
    parsed.totalScore = parseInteger(fields[5]).value_or(kNoNewTotalScore);
    return parsed;
}

}  // namespace game
