#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/DecodeResult.h"
#include "game/core/NumberForms.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// The values of a racer data string, apart from any racer object: the decoder reads into one
/// of these and only a complete one reaches a record. Fields carry the record's names. The
/// material numbers of "wrist", "face" and "leggings" are not part of the text.
struct RacerFields {
    std::string id;
    std::string racerName;
    std::int32_t flagNumber = -1;
    float finishTime = -1.0f;
    std::array<float, RaceVocabulary::TotalNumberOfRaceEvents> personalBests{-1.0f, -1.0f, -1.0f,
                                                                             -1.0f, -1.0f, -1.0f};
    std::string resultString;

    float POWER = 0.0f;
    float TRANSITION_PIVOT_SPEED = 0.0f;
    float QUICKNESS = 0.0f;
    float KNEE_DOMINANCE = 0.0f;
    float TURNOVER = 0.0f;
    float FITNESS = 0.0f;
    float LAUNCH_POWER = 0.0f;
    float CURVE_POWER = 0.0f;
    float CRUISE = 0.0f;

    std::int32_t dummyMeshNumber = 0;
    std::int32_t topMeshNumber = 0;
    std::int32_t bottomsMeshNumber = 0;
    std::int32_t shoesMeshNumber = 0;
    std::int32_t socksMeshNumber = 0;
    std::int32_t headbandMeshNumber = 0;
    std::int32_t sleeveMeshNumber = 0;
    std::int32_t wristMeshNumber = 0;
    std::int32_t faceMeshNumber = 0;
    std::int32_t leggingsMeshNumber = 0;

    std::int32_t dummyMaterialNumber = 0;
    std::int32_t topMaterialNumber = 0;
    std::int32_t bottomsMaterialNumber = 0;
    std::int32_t shoesMaterialNumber = 0;
    std::int32_t socksMaterialNumber = 0;
    std::int32_t headbandMaterialNumber = 0;
    std::int32_t sleeveMaterialNumber = 0;

    TintColor dummyRGB{};
    TintColor topRGB{};
    TintColor bottomsRGB{};
    TintColor shoesRGB{};
    TintColor socksRGB{};
    TintColor headbandRGB{};
    TintColor sleeveRGB{};
    TintColor wristRGB{};
    TintColor faceRGB{};
    TintColor leggingsRGB{};

    float headX = 1.0f, headY = 1.0f, headZ = 1.0f;
    float neckX = 1.0f, neckY = 1.0f, neckZ = 1.0f;
    float torsoX = 1.0f, torsoY = 1.0f, torsoZ = 1.0f;
    float armX = 1.0f, armY = 1.0f, armZ = 1.0f;
    float legX = 1.0f, legY = 1.0f, legZ = 1.0f;
    float feetX = 1.0f, feetY = 1.0f, feetZ = 1.0f;
    float height = 0.0f;
    float weight = 0.0f;

    std::int32_t animatorNum = 0;
    std::int32_t leadLeg = 0;
    float armSpeedFlexL = 1.0f;
    float armSpeedExtendL = 1.0f;
    float armSpeedFlexR = 1.0f;
    float armSpeedExtendR = 1.0f;
};

/// Fields of the racer data string the writer produces.
inline constexpr std::size_t kRacerDataFieldCount = 80;
/// Fields of the older form, which the reader still accepts.
inline constexpr std::size_t kOlderRacerDataFieldCount = 65;
/// Longest id, racerName or resultString the reader takes, in bytes. Names are at most 25
/// code units and ids are two names with fixed parts, so this is far beyond any real one.
inline constexpr std::size_t kMaxRacerTextFieldLength = 256;
/// Longest racer data string the reader takes: every field at its longest form, so whatever the
/// reader accepts, the writer writes back within it.
inline constexpr std::size_t kMaxRacerDataLength =
    3 * kMaxRacerTextFieldLength         // id, racerName, resultString
    + 27 * kMaxIntegerFormLength         // flag, 17 mesh and 7 material numbers, animator, leg
    + 40 * kMaxRealFormLength            // finish, 6 bests, 9 stats, 20 body figures, 4 arms
    + 10 * 3 * (kMaxRealFormLength + 1)  // ten colours, each entry with its ","
    + (kRacerDataFieldCount - 1);        // the ":" between fields

/// The 80-field racer data string; fields 18 to 24 hold the first seven mesh numbers capped at
/// 0, 1, 1, 1, 2, 2 and 2. Never fails.
std::string encodeRacerFields(const RacerFields& fields);

/// Reads an 80-field or an older 65-field racer data string (which gets the meshes 0, black
/// colours for "wrist", "face" and "leggings" and NO_OLD_FORMAT_TIME as hurdle bests).
/// Refuses any other field count, a text over kMaxRacerDataLength, a text field over
/// kMaxRacerTextFieldLength, and any field that is not wholly its number form or lies outside
/// what a record can hold: flag numbers -1 to 238, mesh and material numbers from 0, lead leg
/// 0 or 1, finite reals, body scale factors above 0, colours of at least three entries.
Decoded<RacerFields> decodeRacerFields(std::string_view racerData);

}  // namespace game
