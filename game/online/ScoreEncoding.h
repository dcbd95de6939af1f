#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/RaceVocabulary.h"

namespace game {

/// How times travel on the boards: a time t in seconds is stored as t × −10000 in single
/// precision, truncated toward zero, so that the fastest time has the highest value and
/// ranks first.
struct ScoreEncoding {
    static std::int32_t encodeTime(float seconds);
    static float decodeTime(std::int32_t value);
};

/// The fields of a score package (event#time#name#flag#ghost text#total) as a send uses
/// them.
struct ScorePackage {
    float time = 0.0f;
    std::string racerName;
    std::string flagNumber;
    std::string ghostText;
    /// kNoNewTotalScore when the total did not rise (or the field does not read).
    std::int32_t totalScore = -1;

    /// Nothing when the package has fewer than six fields or its time does not read.
    static std::optional<ScorePackage> parse(std::string_view package);
};

}  // namespace game
