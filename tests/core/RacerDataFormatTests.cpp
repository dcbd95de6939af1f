/*
 * Sends racer records through their text form and back. A record becomes racer data of 80
 * colon-separated fields and path data of eight or nine, ghost text joins the two, and a score
 * package wraps the ghost text for an event. Decoding fills a second record, which is compared
 * field by field with reals reduced to seven digits. The remaining tests cover the shorter
 * 65-field form, the length limits and damaged texts, which must be refused before the receiving
 * record changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "game/core/GhostText.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RacerDataFormat.h"

namespace {

using game::PlayerAttributes;
using game::RaceEvent;
using game::TintColor;

// Keeps empty fields, so a text with n separators gives n + 1 fields: "0:0::::::" has seven colons
// and gives eight. An empty text gives one empty field.
std::vector<std::string> fieldsOf(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos;
         start = end + 1) {
        fields.emplace_back(text.substr(start, end - start));
    }
    fields.emplace_back(text.substr(start));
    return fields;
}

std::string joined(const std::vector<std::string>& fields, char separator) {
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        text += (i == 0 ? "" : std::string(1, separator)) + fields[i];
    }
    return text;
}

// Replaces one field and leaves the separators alone, so the field count stays valid. An index
// past the end throws through at() instead of quietly testing nothing.
std::string withField(std::string_view text, std::size_t index, std::string value) {
    std::vector<std::string> fields = fieldsOf(text, ':');
    fields.at(index) = std::move(value);
    return joined(fields, ':');
}

// Cuts the text after the given number of fields. The result has no colon at its end, which would
// count as one more, empty field.
std::string firstFields(std::string_view text, std::size_t count) {
    std::vector<std::string> fields = fieldsOf(text, ':');
    fields.resize(count, "0");
    return joined(fields, ':');
}

/// What a real comes back as: its seven-significant-digit decimal read as a float32. printf's
/// %.7G is the reference here, independent of the code under test.
float sevenDigits(float value) {
    // Seven digits with sign, point and exponent take 13 characters, as in -1.234567E-05, so 32
    // leaves ample room.
    char text[32];
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    return std::strtof(text, nullptr);
}

// Every field the racer data string carries, listed apart from the codec's own field order.
using Real = float PlayerAttributes::*;
using Integer = std::int32_t PlayerAttributes::*;
using Color = TintColor PlayerAttributes::*;
// The tables hold pointers to members, so the same lists drive both the filling and the comparing.
// A newly stored field must join a table or get its own check, or the round trip will not notice
// it.
const Real kReals[] = {&PlayerAttributes::finishTime,
                       &PlayerAttributes::POWER,
                       &PlayerAttributes::TRANSITION_PIVOT_SPEED,
                       &PlayerAttributes::QUICKNESS,
                       &PlayerAttributes::KNEE_DOMINANCE,
                       &PlayerAttributes::TURNOVER,
                       &PlayerAttributes::FITNESS,
                       &PlayerAttributes::LAUNCH_POWER,
                       &PlayerAttributes::CURVE_POWER,
                       &PlayerAttributes::CRUISE,
                       &PlayerAttributes::height,
                       &PlayerAttributes::weight,
                       &PlayerAttributes::armSpeedFlexL,
                       &PlayerAttributes::armSpeedExtendL,
                       &PlayerAttributes::armSpeedFlexR,
                       &PlayerAttributes::armSpeedExtendR};
// Kept apart from the other reals because decoding refuses a scale of zero or less, so these need
// positive values.
const Real kScales[] = {
    &PlayerAttributes::headX,  &PlayerAttributes::headY,  &PlayerAttributes::headZ,
    &PlayerAttributes::neckX,  &PlayerAttributes::neckY,  &PlayerAttributes::neckZ,
    &PlayerAttributes::torsoX, &PlayerAttributes::torsoY, &PlayerAttributes::torsoZ,
    &PlayerAttributes::armX,   &PlayerAttributes::armY,   &PlayerAttributes::armZ,
    &PlayerAttributes::legX,   &PlayerAttributes::legY,   &PlayerAttributes::legZ,
    &PlayerAttributes::feetX,  &PlayerAttributes::feetY,  &PlayerAttributes::feetZ};
// Mesh numbers are stored twice in the long form, once capped and once whole. The whole number is
// the one that comes back.
const Integer kMeshes[] = {
    &PlayerAttributes::dummyMeshNumber,   &PlayerAttributes::topMeshNumber,
    &PlayerAttributes::bottomsMeshNumber, &PlayerAttributes::shoesMeshNumber,
    &PlayerAttributes::socksMeshNumber,   &PlayerAttributes::headbandMeshNumber,
    &PlayerAttributes::sleeveMeshNumber,  &PlayerAttributes::wristMeshNumber,
    &PlayerAttributes::faceMeshNumber,    &PlayerAttributes::leggingsMeshNumber};
const Integer kStoredMaterials[] = {
    &PlayerAttributes::dummyMaterialNumber,   &PlayerAttributes::topMaterialNumber,
    &PlayerAttributes::bottomsMaterialNumber, &PlayerAttributes::shoesMaterialNumber,
    &PlayerAttributes::socksMaterialNumber,   &PlayerAttributes::headbandMaterialNumber,
    &PlayerAttributes::sleeveMaterialNumber};
// The text has no place for these three, so a decoded record holds 0 in them whatever the source
// had.
const Integer kUnstoredMaterials[] = {&PlayerAttributes::wristMaterialNumber,
                                      &PlayerAttributes::faceMaterialNumber,
                                      &PlayerAttributes::leggingsMaterialNumber};
const Color kColors[] = {&PlayerAttributes::dummyRGB,   &PlayerAttributes::topRGB,
                         &PlayerAttributes::bottomsRGB, &PlayerAttributes::shoesRGB,
                         &PlayerAttributes::socksRGB,   &PlayerAttributes::headbandRGB,
                         &PlayerAttributes::sleeveRGB,  &PlayerAttributes::wristRGB,
                         &PlayerAttributes::faceRGB,    &PlayerAttributes::leggingsRGB};

/// Any finite real, from denormals to about 1.7E+38, of either sign.
float anyReal(engine::Random& random) {
    // The exponent stops at 127 because the upper bound is left out. The largest magnitude is
    // therefore 2^127, about 1.7E+38, which a float still holds, and exponents below -126 lead
    // into the denormals.
    return std::ldexp(random.range(-1.0f, 1.0f), random.range(-140, 128));
}

std::string anyName(engine::Random& random) {
    // Neither ':' nor '#' is among the letters, since the texts use them as separators. Blanks are
    // included to show that they survive.
    static constexpr std::string_view kLetters = "ABCXYZabcxyz0129 ";
    std::string name;
    // The length is drawn once, from 0 to 25, so empty names occur as well.
    for (int i = random.range(0, 26); i > 0; --i) {
        name += kLetters[static_cast<std::size_t>(random.range(0, kLetters.size()))];
    }
    return name;
}

class RacerDataFormatTest : public ::testing::Test {
  protected:
    PlayerAttributes& racer() {
        return scene.createObject("racer").addComponent<PlayerAttributes>();
    }

    // The body is set before the stats because the default stats are computed from it. Names, ID,
    // flag and times are left at their starting values.
    PlayerAttributes& defaultRacer() {
        PlayerAttributes& r = racer();
        r.setBodyProportions(PlayerAttributes::DEFAULT, -1);
        r.setStats(PlayerAttributes::DEFAULT, -1);
        r.setClothing(PlayerAttributes::DEFAULT, -1);
        r.setAnimations(PlayerAttributes::DEFAULT, -1);
        return r;
    }

    /// Every stored field drawn anew, and a recording of `ticks` ticks.
    PlayerAttributes& randomRacer(engine::Random& random, int ticks) {
        PlayerAttributes& r = racer();
        r.id = anyName(random) + "_" + anyName(random) + "_123456789";
        r.racerName = anyName(random);
        r.resultString = anyName(random);
        r.flagNumber = random.range(-1, PlayerAttributes::FLAG_COUNT);
        for (float& best : r.personalBests) {
            // About one time in four stays at -1, the value a new record has, so the lists mix
            // that value with real times.
            best = random.range(0, 4) == 0 ? -1.0f : anyReal(random);
        }
        for (const Real field : kReals) {
            r.*field = anyReal(random);
        }
        for (const Real field : kScales) {
            // The fraction lies between 0.5 and 1 and the power between -20 and 19, so the scale
            // covers a wide range but stays above zero.
            r.*field = std::ldexp(random.range(0.5f, 1.0f), random.range(-20, 20));
        }
        for (const Integer field : kMeshes) {
            r.*field = random.range(0, 8);
        }
        for (const Integer field : kStoredMaterials) {
            r.*field = random.range(0, 8);
        }
        for (const Integer field : kUnstoredMaterials) {
            // Starts at 1 rather than 0, so the 0 expected after decoding cannot simply be the
            // source's own value.
            r.*field = random.range(1, 8);
        }
        for (const Color field : kColors) {
            // The third component can be a huge or negative number, which shows that colours are
            // not clamped to the range 0 to 1.
            r.*field = {random.value(), random.value(), anyReal(random)};
        }
        r.animatorNum = random.range(0, 3);
        r.leadLeg = random.range(0, 2);

        // The arrays may be up to 99 entries longer than the recording, so a codec that went by
        // array size instead of pathLength would be caught.
        r.setPaths(ticks + random.range(0, 100));
        r.pathLength = ticks;
        r.leanLockTick = random.range(0, ticks + 1);
        for (std::size_t i = 0; i < static_cast<std::size_t>(ticks); ++i) {
            for (auto* path : {&r.velMagPath, &r.velPathY, &r.posPathY, &r.posPathZ}) {
                (**path)[i] = anyReal(random);
            }
            for (auto* path : {&r.rightInputPath, &r.leftInputPath, &r.hurdleInputPath}) {
                (**path)[i] = random.range(0, 2);
            }
        }
        return r;
    }

    engine::Scene scene;
};

/// Everything the decoded copy must hold: the stored fields at their seven-digit values, the
/// unstored materials at 0, the recording in n + 500 entries.
void expectDecodedFrom(const PlayerAttributes& original, const PlayerAttributes& copy,
                       bool hurdleInputs) {
    EXPECT_EQ(copy.id, original.id);
    EXPECT_EQ(copy.racerName, original.racerName);
    EXPECT_EQ(copy.resultString, original.resultString);
    EXPECT_EQ(copy.flagNumber, original.flagNumber);
    ASSERT_EQ(copy.personalBests.size(), 6U);
    for (std::size_t event = 0; event < 6; ++event) {
        EXPECT_EQ(copy.personalBests[event], sevenDigits(original.personalBests[event])) << event;
    }
    for (const Real field : kReals) {
        EXPECT_EQ(copy.*field, sevenDigits(original.*field));
    }
    for (const Real field : kScales) {
        EXPECT_EQ(copy.*field, sevenDigits(original.*field));
    }
    for (const Integer field : kMeshes) {
        EXPECT_EQ(copy.*field, original.*field);
    }
    for (const Integer field : kStoredMaterials) {
        EXPECT_EQ(copy.*field, original.*field);
    }
    for (const Integer field : kUnstoredMaterials) {
        EXPECT_EQ(copy.*field, 0);
    }
    for (const Color field : kColors) {
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_EQ((copy.*field)[c], sevenDigits((original.*field)[c]));
        }
    }
    EXPECT_EQ(copy.animatorNum, original.animatorNum);
    EXPECT_EQ(copy.leadLeg, original.leadLeg);

    // Sizes follow the recorded length, not the source's arrays: a recording of 3 ticks comes back
    // in arrays of 503 entries with the last 500 at zero.
    const std::size_t n = static_cast<std::size_t>(original.pathLength);
    EXPECT_EQ(copy.pathLength, original.pathLength);
    EXPECT_EQ(copy.leanLockTick, original.leanLockTick);
    for (const auto* path : {&copy.velMagPath, &copy.velPathY, &copy.posPathY, &copy.posPathZ}) {
        // A size mismatch has to end this function, because the loop below indexes the arrays up
        // to n + 500.
        ASSERT_EQ((*path)->size(), n + 500);
    }
    for (const auto* path : {&copy.rightInputPath, &copy.leftInputPath, &copy.hurdleInputPath}) {
        ASSERT_EQ((*path)->size(), n + 500);
    }
    // Stops at the first failure, since a full-length recording would otherwise report up to 9500
    // mismatches in a row.
    for (std::size_t i = 0; i < n + 500 && !::testing::Test::HasFailure(); ++i) {
        const bool recorded = i < n;
        EXPECT_EQ((*copy.velMagPath)[i], recorded ? sevenDigits((*original.velMagPath)[i]) : 0);
        EXPECT_EQ((*copy.velPathY)[i], recorded ? sevenDigits((*original.velPathY)[i]) : 0);
        EXPECT_EQ((*copy.posPathY)[i], recorded ? sevenDigits((*original.posPathY)[i]) : 0);
        EXPECT_EQ((*copy.posPathZ)[i], recorded ? sevenDigits((*original.posPathZ)[i]) : 0);
        EXPECT_EQ((*copy.rightInputPath)[i], recorded ? (*original.rightInputPath)[i] : 0);
        EXPECT_EQ((*copy.leftInputPath)[i], recorded ? (*original.leftInputPath)[i] : 0);
        // Hurdle inputs are expected just where the encoded event wrote them. In the other cases
        // the source may hold ones, yet the copy must hold zeros.
        EXPECT_EQ((*copy.hurdleInputPath)[i],
                  recorded && hurdleInputs ? (*original.hurdleInputPath)[i] : 0);
    }
}

TEST_F(RacerDataFormatTest, EveryStoredFieldComesBackAsItsSevenDigitValue) {
    engine::Random random(2024);
    for (int trial = 0; trial < 150 && !HasFailure(); ++trial) {
        // The first trial uses the full 9000 ticks. The later ones stay below 40, which keeps them
        // quick and brings in empty recordings.
        const int ticks = trial == 0 ? PlayerAttributes::DEFAULT_PATH_LENGTH : random.range(0, 40);
        const RaceEvent event = random.range(0, 6);
        const PlayerAttributes& original = randomRacer(random, ticks);
        PlayerAttributes& copy = racer();

        const std::string racerData = game::encodeRacerData(original);
        ASSERT_EQ(fieldsOf(racerData, ':').size(), 80U);
        ASSERT_TRUE(game::decodeRacer(racerData, game::encodePathData(original, event), event,
                                      std::nullopt, copy));
        // The event used for encoding decides whether the hurdle inputs were written, so it also
        // sets what the copy should contain.
        expectDecodedFrom(original, copy, game::RaceVocabulary::IsHurdleEvent(event));
    }
}

TEST_F(RacerDataFormatTest, DefaultRacerFieldsInTheirForms) {
    const std::vector<std::string> fields = fieldsOf(game::encodeRacerData(defaultRacer()), ':');
    ASSERT_EQ(fields.size(), 80U);
    struct Case {
        std::size_t field;
        const char* text;
    };
    // Reals are written without trailing zeros, 200.0 as "200", and a colour ends with a comma
    // after its third number. Fields 24 and 71 both hold 2 because the default sleeve mesh lies
    // within its cap.
    for (const Case& c :
         {Case{2, "-1"}, Case{3, "-1"}, Case{4, "-1"}, Case{7, "-1"}, Case{8, ""},
          Case{9, "2.846263"}, Case{10, "200"}, Case{11, "0.95"}, Case{17, "0.75"}, Case{24, "2"},
          Case{32, "0.8196079,0.7019608,0.4823529,"}, Case{39, "1"}, Case{61, "0.9"},
          Case{62, "1.1"}, Case{71, "2"}, Case{78, "-1"}, Case{79, "-1"}}) {
        EXPECT_EQ(fields[c.field], c.text) << "field " << c.field;
    }
    PlayerAttributes& copy = racer();
    // Filling the times with 9 first proves that the -1 values come from the text and were not
    // just left over.
    copy.personalBests.assign(6, 9.0f);
    ASSERT_TRUE(game::decodeRacer(joined(fields, ':'), "0:0::::::", 1, std::nullopt, copy));
    EXPECT_EQ(copy.personalBests, std::vector<float>(6, -1.0f));
}

TEST_F(RacerDataFormatTest, NoRecordingWritesEmptyListsAndReadsBackFiveHundredZeros) {
    struct Case {
        RaceEvent event;
        const char* text;
    };
    // Hurdle events have one more list, hence one more colon. An empty list is accepted here
    // because the length in front is 0; with ticks recorded it would be refused.
    for (const Case& c : {Case{0, "0:0::::::"}, Case{1, "0:0::::::"}, Case{3, "0:0::::::"},
                          Case{4, "0:0:::::::"}, Case{5, "0:0:::::::"}}) {
        const PlayerAttributes& original = defaultRacer();
        const std::string pathData = game::encodePathData(original, c.event);
        EXPECT_EQ(pathData, c.text) << c.event;

        PlayerAttributes& copy = racer();
        ASSERT_TRUE(game::decodeRacer(game::encodeRacerData(original), pathData, c.event,
                                      std::nullopt, copy));
        EXPECT_EQ(copy.pathLength, 0);
        for (const auto& path : {copy.velMagPath, copy.velPathY, copy.posPathY, copy.posPathZ}) {
            EXPECT_EQ(*path, std::vector<float>(500, 0.0f));
        }
        for (const auto& path : {copy.rightInputPath, copy.leftInputPath, copy.hurdleInputPath}) {
            EXPECT_EQ(*path, std::vector<std::int32_t>(500, 0));
        }
    }
}

TEST_F(RacerDataFormatTest, MeshNumbersAreCappedInTheSharedFieldsAndWholeInTheNewOnes) {
    PlayerAttributes& original = defaultRacer();
    original.dummyMeshNumber = 3;
    original.topMeshNumber = 4;
    original.socksMeshNumber = 1;
    original.sleeveMeshNumber = 5;
    const std::string racerData = game::encodeRacerData(original);
    const std::vector<std::string> fields = fieldsOf(racerData, ':');
    // The caps differ by piece: body 3 becomes 0, top 4 becomes 1 and sleeve 5 becomes 2, while
    // socks at 1 are unchanged. Fields 65 to 71 repeat the numbers uncapped.
    EXPECT_EQ(fields[18], "0");
    EXPECT_EQ(fields[19], "1");
    EXPECT_EQ(fields[22], "1");
    EXPECT_EQ(fields[24], "2");
    EXPECT_EQ(fields[65], "3");
    EXPECT_EQ(fields[66], "4");
    EXPECT_EQ(fields[69], "1");
    EXPECT_EQ(fields[71], "5");

    PlayerAttributes& copy = racer();
    ASSERT_TRUE(game::decodeRacer(racerData, "0:0::::::", 1, std::nullopt, copy));
    // The whole numbers win over the capped ones, so 3 comes back rather than the 0 in field 18.
    EXPECT_EQ(copy.dummyMeshNumber, 3);
    EXPECT_EQ(copy.topMeshNumber, 4);
    EXPECT_EQ(copy.socksMeshNumber, 1);
    EXPECT_EQ(copy.sleeveMeshNumber, 5);
}

TEST_F(RacerDataFormatTest, OlderFormGetsCappedMeshesBlackExtrasAndNoHurdleTimes) {
    engine::Random random(65);
    PlayerAttributes& original = randomRacer(random, 2);
    original.topMeshNumber = 4;
    original.socksMeshNumber = 1;
    // Values other than 0 and black make sure that the defaults expected below come from the
    // decoder.
    original.wristMeshNumber = original.faceMeshNumber = original.leggingsMeshNumber = 3;
    original.wristRGB = original.faceRGB = original.leggingsRGB = TintColor{1.0f, 0.5f, 0.25f};
    original.personalBests[4] = 13.5f;
    original.personalBests[5] = 52.25f;
    // 65 fields end just before the whole mesh numbers, which start at index 65. The extra colours
    // and the two hurdle times are lost with them.
    const std::string olderForm = firstFields(game::encodeRacerData(original), 65);

    PlayerAttributes& copy = racer();
    ASSERT_TRUE(
        game::decodeRacer(olderForm, game::encodePathData(original, 1), 1, std::nullopt, copy));
    EXPECT_EQ(copy.racerName, original.racerName);
    EXPECT_EQ(copy.personalBests[1], sevenDigits(original.personalBests[1]));
    // With no whole number to read, the capped field is what remains, so the top that was 4 comes
    // back as 1.
    EXPECT_EQ(copy.topMeshNumber, 1);
    EXPECT_EQ(copy.socksMeshNumber, 1);
    for (const Integer mesh :
         {&PlayerAttributes::wristMeshNumber, &PlayerAttributes::faceMeshNumber,
          &PlayerAttributes::leggingsMeshNumber}) {
        EXPECT_EQ(copy.*mesh, 0);
    }
    for (const TintColor& color : {copy.wristRGB, copy.faceRGB, copy.leggingsRGB}) {
        EXPECT_EQ(color, (TintColor{0.0f, 0.0f, 0.0f}));
    }
    // A hurdle time that the shorter form lacks becomes the largest float, not -1, so code that
    // looks for a missing time meets both values.
    EXPECT_EQ(copy.personalBests[4], std::numeric_limits<float>::max());
    EXPECT_EQ(copy.personalBests[5], std::numeric_limits<float>::max());
    EXPECT_EQ(copy.pathLength, 2);
}

TEST_F(RacerDataFormatTest, HurdleInputsTravelInTheNinthFieldOnlyForHurdleEvents) {
    PlayerAttributes& original = defaultRacer();
    original.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    // The next line cuts hurdleInputPath to three entries, matching this length. Encoding must
    // therefore stop at pathLength and not run to the 9000 entries the other arrays have.
    original.pathLength = 3;
    *original.hurdleInputPath = {1, 0, 1};
    const std::string racerData = game::encodeRacerData(original);
    for (RaceEvent event = 0; event < 6; ++event) {
        const bool hurdles = game::RaceVocabulary::IsHurdleEvent(event);
        const std::string pathData = game::encodePathData(original, event);
        // A ninth field appears for events 4 and 5, even though the record holds hurdle inputs in
        // each round of the loop.
        EXPECT_EQ(fieldsOf(pathData, ':').size(), hurdles ? 9U : 8U) << event;

        PlayerAttributes& copy = racer();
        ASSERT_TRUE(game::decodeRacer(racerData, pathData, event, std::nullopt, copy));
        const std::vector<std::int32_t> expected =
            hurdles ? std::vector{1, 0, 1} : std::vector{0, 0, 0};
        EXPECT_EQ(std::vector(copy.hurdleInputPath->begin(), copy.hurdleInputPath->begin() + 3),
                  expected)
            << event;
    }
    // The field, not the event, decides: a hurdle recording read for a flat event keeps them.
    PlayerAttributes& copy = racer();
    ASSERT_TRUE(
        game::decodeRacer(racerData, game::encodePathData(original, 4), 1, std::nullopt, copy));
    EXPECT_EQ((*copy.hurdleInputPath)[0], 1);
}

TEST_F(RacerDataFormatTest, ReplacementIdWinsOverFieldZero) {
    PlayerAttributes& original = defaultRacer();
    original.id = "Ann_Bob_123456789";
    const std::string racerData = game::encodeRacerData(original);

    PlayerAttributes& ghost = racer();
    // A given ID replaces the one in the text, so a ghost can be filed under a key of the caller's
    // choosing. With nullopt the ID in field 0 is used.
    ASSERT_TRUE(game::decodeRacer(racerData, "0:0::::::", 2, "board_player_7", ghost));
    EXPECT_EQ(ghost.id, "board_player_7");
    PlayerAttributes& own = racer();
    ASSERT_TRUE(game::decodeRacer(racerData, "0:0::::::", 2, std::nullopt, own));
    EXPECT_EQ(own.id, "Ann_Bob_123456789");
}

TEST_F(RacerDataFormatTest, GhostTextAndScorePackage) {
    engine::Random random(5);
    PlayerAttributes& original = randomRacer(random, 4);
    // A known time for event 4, so the package below can be checked to carry the best of the event
    // it is made for.
    original.personalBests[4] = 13.27f;

    const std::string ghost = game::encodeGhostText(original, 4);
    const auto parts = game::splitGhostText(ghost);
    ASSERT_TRUE(parts);
    // Splitting has to give back exactly what the two encoders write, so the joined text adds
    // nothing to either half.
    EXPECT_EQ(parts->racerData, game::encodeRacerData(original));
    EXPECT_EQ(parts->pathData, game::encodePathData(original, 4));

    const std::vector<std::string> package =
        fieldsOf(game::encodeScorePackage(original, 4, game::kNoNewTotalScore), '#');
    // The six parts are the event, its best time, the name, the flag, the whole ghost text and the
    // new total score. Splitting at '#' works because none of the parts contains that character
    // here; kNoNewTotalScore is written as -1.
    EXPECT_EQ(package,
              (std::vector<std::string>{"4", "13.27", original.racerName,
                                        std::to_string(original.flagNumber), ghost, "-1"}));
    EXPECT_EQ(fieldsOf(game::encodeScorePackage(original, 4, 31207), '#').back(), "31207");
}

TEST_F(RacerDataFormatTest, LongestPossibleTextsStayWithinTheLimits) {
    PlayerAttributes& longest = defaultRacer();
    const std::string text(game::kMaxRacerTextFieldLength, 'W');
    longest.id = longest.racerName = longest.resultString = text;
    longest.flagNumber = 238;
    for (float& best : longest.personalBests) {
        // Written out this is -1.234567E-05, 13 characters with sign, point, seven digits and
        // exponent, which is as long as a seven-digit real gets.
        best = -1.234567e-5f;
    }
    for (const Real field : kReals) {
        longest.*field = -1.234567e-5f;
    }
    for (const Integer field : kMeshes) {
        // Mesh and material numbers may not be negative, so the longest text they can have is the
        // ten digits of the largest 32-bit integer.
        longest.*field = std::numeric_limits<std::int32_t>::max();
    }
    for (const Integer field : kStoredMaterials) {
        longest.*field = std::numeric_limits<std::int32_t>::max();
    }
    for (const Color field : kColors) {
        longest.*field = {-1.234567e-5f, -1.234567e-5f, -1.234567e-5f};
    }
    // The smallest integer takes 11 characters with its sign, one more than the largest. The
    // decode further down also shows that such a value is accepted here and for leanLockTick.
    longest.animatorNum = std::numeric_limits<std::int32_t>::min();
    longest.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    longest.pathLength = PlayerAttributes::DEFAULT_PATH_LENGTH;
    longest.leanLockTick = std::numeric_limits<std::int32_t>::min();
    for (auto* path :
         {&longest.velMagPath, &longest.velPathY, &longest.posPathY, &longest.posPathZ}) {
        (*path)->assign((*path)->size(), -1.234567e-5f);
    }
    for (auto* path : {&longest.rightInputPath, &longest.leftInputPath, &longest.hurdleInputPath}) {
        (*path)->assign((*path)->size(), 1);
    }

    // Event 5 adds the ninth list, so the path data is measured with hurdle inputs included.
    const std::string ghost = game::encodeGhostText(longest, 5);
    EXPECT_LE(game::encodeRacerData(longest).size(), game::kMaxRacerDataLength);
    EXPECT_LE(game::encodePathData(longest, 5).size(), game::kMaxPathDataLength);
    const auto parts = game::splitGhostText(ghost);
    ASSERT_TRUE(parts);
    PlayerAttributes& copy = racer();
    // Staying within the limits is half of the matter: the decoder checks the same limits, so the
    // longest text must also be readable again.
    ASSERT_TRUE(game::decodeRacer(parts->racerData, parts->pathData, 5, std::nullopt, copy));
    EXPECT_EQ(copy.racerName, text);
    EXPECT_EQ(copy.pathLength, PlayerAttributes::DEFAULT_PATH_LENGTH);
    EXPECT_EQ(copy.velMagPath->size(), 9500U);
}

/// Everything a decode could change in a record, the recording's arrays included.
std::string snapshot(const PlayerAttributes& r) {
    // Encoding for a hurdle event brings the hurdle inputs into the comparison; a flat event would
    // leave them out.
    std::string s = game::encodeGhostText(r, 4);
    // These materials are absent from the encoded text, so a change to them would go unseen unless
    // they were added here.
    for (const Integer field : kUnstoredMaterials) {
        s += "|" + std::to_string(r.*field);
    }
    s += "|" + std::to_string(r.personalBests.size());
    // The addresses reveal an array that was replaced by another with equal contents, which the
    // text alone could not show.
    for (const void* path : {static_cast<const void*>(r.velMagPath.get()),
                             static_cast<const void*>(r.hurdleInputPath.get())}) {
        s += "|" + std::to_string(reinterpret_cast<std::uintptr_t>(path));
    }
    return s;
}

TEST_F(RacerDataFormatTest, MalformedTextsAreRefusedAndLeaveTheRecordAsItWas) {
    engine::Random random(9);
    const PlayerAttributes& source = randomRacer(random, 3);
    const std::string racerData = game::encodeRacerData(source);
    const std::string pathData = game::encodePathData(source, 4);
    struct Case {
        const char* what;
        std::string racerData;
        std::string pathData;
        // The default suits pathData, which is encoded for event 4. The last rows override it to
        // test bad events with good texts.
        RaceEvent event = 4;
    };
    // The rows start from a valid pair and damage one thing. Field counts are tried around both
    // accepted forms, 64 and 66 around 65, 79 and 81 around 80. Numbers sit just past their
    // limits: flag 239 where 238 is the highest, length 9001 where 9000 fits, and 2147483648, one
    // more than a 32-bit integer holds. The rows with very long texts exceed the length limits.
    const Case cases[] = {
        {"64 fields", firstFields(racerData, 64), pathData},
        {"66 fields", firstFields(racerData, 66), pathData},
        {"79 fields", firstFields(racerData, 79), pathData},
        {"81 fields", racerData + ":0", pathData},
        {"empty racer data", "", pathData},
        {"flag is a word", withField(racerData, 2, "x"), pathData},
        {"flag is a real", withField(racerData, 2, "1.5"), pathData},
        {"flag 239", withField(racerData, 2, "239"), pathData},
        {"flag -2", withField(racerData, 2, "-2"), pathData},
        {"finish time is a word", withField(racerData, 3, "abc"), pathData},
        {"finish time NaN", withField(racerData, 3, "nan"), pathData},
        {"finish time infinite", withField(racerData, 3, "inf"), pathData},
        {"best beyond float", withField(racerData, 4, "1E+39"), pathData},
        {"stat with a blank", withField(racerData, 9, " 1"), pathData},
        {"stat with a comma", withField(racerData, 10, "200,5"), pathData},
        {"negative capped mesh", withField(racerData, 19, "-1"), pathData},
        {"negative material", withField(racerData, 26, "-1"), pathData},
        {"negative full mesh", withField(racerData, 66, "-1"), pathData},
        {"colour of two", withField(racerData, 32, "0.5,0.5,"), pathData},
        {"colour of words", withField(racerData, 33, "a,b,c,"), pathData},
        {"empty colour", withField(racerData, 75, ""), pathData},
        {"scale 0", withField(racerData, 39, "0"), pathData},
        {"negative scale", withField(racerData, 51, "-1"), pathData},
        {"lead leg 2", withField(racerData, 60, "2"), pathData},
        {"hurdle best is a word", withField(racerData, 79, "x"), pathData},
        {"name over its limit",
         withField(racerData, 1, std::string(game::kMaxRacerTextFieldLength + 1, 'a')), pathData},
        {"racer data over its limit",
         withField(racerData, 1, std::string(game::kMaxRacerDataLength, 'a')), pathData},
        {"empty path data", racerData, ""},
        {"path length is a word", racerData, "x:0::::::"},
        {"negative path length", racerData, "-1:0::::::"},
        {"path length over the capacity", racerData, "9001:0::::::"},
        {"path length beyond int", racerData, "2147483648:0::::::"},
        {"seven path fields", racerData, "0:0:::::"},
        {"ten path fields", racerData, "0:0::::::::"},
        {"lean lock tick is a word", racerData, withField(pathData, 1, "x")},
        {"motion list too short", racerData, withField(pathData, 2, "1,2,")},
        {"motion list without entries", racerData, withField(pathData, 5, "")},
        {"motion entry NaN", racerData, withField(pathData, 3, "1,nan,2,")},
        {"input 2", racerData, withField(pathData, 6, "1,2,0,")},
        {"input is a word", racerData, withField(pathData, 7, "0,x,1,")},
        {"hurdle list too short", racerData, withField(pathData, 8, "1,1,")},
        {"path data over its limit", racerData,
         "0:0:" + std::string(game::kMaxPathDataLength, ',') + ":::::"},
        {"ten megabytes of commas", racerData, "9000:0:" + std::string(10 << 20, ',') + ":::::"},
        {"event 6", racerData, pathData, 6},
        {"event -1", racerData, pathData, -1},
        {"total score event", racerData, pathData, game::RaceVocabulary::TOTAL_SCORE_EVENT},
    };

    // The target already has data and a recording of five ticks, so a decode that wrote some
    // fields before failing would leave a visible trace.
    PlayerAttributes& target = randomRacer(random, 5);
    const std::string before = snapshot(target);
    // Without this check the refusals below could come from a fault in the shared texts rather
    // than from the damage in the row.
    ASSERT_TRUE(game::decodeRacer(racerData, pathData, 4, std::nullopt, racer()))
        << "the unaltered texts must decode";
    engine::Log::setEcho(false);
    for (const Case& c : cases) {
        // Emptying the log for each row makes the count below mean one error for this call, not a
        // running total.
        engine::Log::clear();
        const game::DecodeStatus status =
            game::decodeRacer(c.racerData, c.pathData, c.event, std::nullopt, target);
        EXPECT_FALSE(status) << c.what;
        EXPECT_FALSE(status.reason().empty()) << c.what;
        EXPECT_EQ(engine::Log::count("ERROR: decodeRacer() -> "), 1) << c.what;
        // The same target serves all rows, so a text has to be checked to its end before the first
        // field is written.
        EXPECT_EQ(snapshot(target), before) << c.what;
    }
    engine::Log::setEcho(true);
}

}  // namespace
