/*
 * Writes a racer's values as one line of separated text and reads such a line back into a
 * RacerFields. Two visit functions list the fields in text order and hand each value to a visitor:
 * FieldWriter appends it, FieldReader parses, checks and stores it. The place of a call in that
 * list is the format itself, so moving one would make texts already written be misread. The
 * decoder checks length and field count before the walk, and hands out values only when no field
 * was refused.
 */
#include "game/core/RacerFields.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>

#include "game/core/FieldCursor.h"

namespace game {
namespace {

/// The values an integer field may hold.
struct IntRange {
    std::int32_t lowest;
    std::int32_t highest;
};
constexpr IntRange kAnyInteger{std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
constexpr IntRange kFlagNumbers{-1, PlayerAttributes::FLAG_COUNT - 1};
/// Mesh and material numbers index lists of the racer template.
constexpr IntRange kListIndices{0, std::numeric_limits<std::int32_t>::max()};
constexpr IntRange kLeadLegs{0, 1};

// The field order is written once, here, and both the writer and the reader walk it: they
// cannot disagree. `Fields` is const for the writer.

/// Fields 0 to 64, which both forms hold.
template <class Fields, class Visitor>
void visitSharedFields(Fields& f, Visitor& v) {
    v.text(f.id);
    v.text(f.racerName);
    v.integer(f.flagNumber, kFlagNumbers);
    v.real(f.finishTime);
    // Only four bests stand here: the two hurdle bests come last in the current form, since the
    // older form has no place for them.
    for (int event = RaceVocabulary::RACE_EVENT_60M; event <= RaceVocabulary::RACE_EVENT_400M;
         ++event) {
        v.real(f.personalBests[event]);
    }
    v.text(f.resultString);
    for (auto* stat : {&f.POWER, &f.TRANSITION_PIVOT_SPEED, &f.QUICKNESS, &f.KNEE_DOMINANCE,
                       &f.TURNOVER, &f.FITNESS, &f.LAUNCH_POWER, &f.CURVE_POWER, &f.CRUISE}) {
        v.real(*stat);
    }
    // The writer lowers these seven to the given cap, and the full numbers follow from field 65
    // on. A top mesh of 5 is written as 1 in field 19 and as 5 in field 66; reading fills
    // topMeshNumber twice and the later 5 stays.
    v.cappedMesh(f.dummyMeshNumber, 0);
    v.cappedMesh(f.topMeshNumber, 1);
    v.cappedMesh(f.bottomsMeshNumber, 1);
    v.cappedMesh(f.shoesMeshNumber, 1);
    v.cappedMesh(f.socksMeshNumber, 2);
    v.cappedMesh(f.headbandMeshNumber, 2);
    v.cappedMesh(f.sleeveMeshNumber, 2);
    for (auto* material : {&f.dummyMaterialNumber, &f.topMaterialNumber, &f.bottomsMaterialNumber,
                           &f.shoesMaterialNumber, &f.socksMaterialNumber,
                           &f.headbandMaterialNumber, &f.sleeveMaterialNumber}) {
        v.integer(*material, kListIndices);
    }
    for (auto* color : {&f.dummyRGB, &f.topRGB, &f.bottomsRGB, &f.shoesRGB, &f.socksRGB,
                        &f.headbandRGB, &f.sleeveRGB}) {
        v.color(*color);
    }
    for (auto* scale : {&f.headX, &f.headY, &f.headZ, &f.neckX, &f.neckY, &f.neckZ, &f.torsoX,
                        &f.torsoY, &f.torsoZ, &f.armX, &f.armY, &f.armZ, &f.legX, &f.legY, &f.legZ,
                        &f.feetX, &f.feetY, &f.feetZ}) {
        v.scale(*scale);
    }
    v.real(f.height);
    v.real(f.weight);
    v.integer(f.animatorNum, kAnyInteger);
    v.integer(f.leadLeg, kLeadLegs);
    for (auto* factor :
         {&f.armSpeedFlexL, &f.armSpeedExtendL, &f.armSpeedFlexR, &f.armSpeedExtendR}) {
        v.real(*factor);
    }
}

/// Fields 65 to 79, which only the current form holds.
template <class Fields, class Visitor>
void visitCurrentFormFields(Fields& f, Visitor& v) {
    for (auto* mesh :
         {&f.dummyMeshNumber, &f.topMeshNumber, &f.bottomsMeshNumber, &f.shoesMeshNumber,
          &f.socksMeshNumber, &f.headbandMeshNumber, &f.sleeveMeshNumber, &f.wristMeshNumber,
          &f.faceMeshNumber, &f.leggingsMeshNumber}) {
        v.integer(*mesh, kListIndices);
    }
    v.color(f.wristRGB);
    v.color(f.faceRGB);
    v.color(f.leggingsRGB);
    v.real(f.personalBests[RaceVocabulary::RACE_EVENT_110MH]);
    v.real(f.personalBests[RaceVocabulary::RACE_EVENT_400MH]);
}

// Appends fields to a string it does not own. Its methods carry the same names and parameter order
// as FieldReader's, because the visit templates call either; a new kind of field needs a method in
// both.
class FieldWriter {
  public:
    explicit FieldWriter(std::string& out) : out_(out) {}

    void text(const std::string& value) {
        separate();
        out_ += value;
    }
    void integer(std::int32_t value, IntRange) {
        separate();
        appendInteger(out_, value);
    }
    void cappedMesh(std::int32_t mesh, std::int32_t cap) { integer(std::min(mesh, cap), {}); }
    void real(float value) {
        separate();
        appendReal(out_, value);
    }
    void scale(float value) { real(value); }
    void color(const TintColor& value) {
        separate();
        appendColor(out_, value);
    }

  private:
    void separate() {
        // The separator goes before each field but the first, so 80 fields get 79 of them and an
        // empty text still keeps its place.
        if (!first_) {
            out_ += kFieldSeparator;
        }
        first_ = false;
    }

    std::string& out_;
    bool first_ = true;
};

/// Reads fields in visiting order; the first refusal is kept and every later call does nothing.
class FieldReader {
  public:
    // take() does not test for the end, so the span must hold at least as many fields as the
    // visits ask for: 65 for the shared ones, 15 more for the rest.
    explicit FieldReader(std::span<const std::string_view> fields) : fields_(fields) {}

    void text(std::string& value) {
        if (const auto field = take()) {
            if (field->size() > kMaxRacerTextFieldLength) {
                refuse("is a text over the length limit");
            } else {
                value.assign(*field);
            }
        }
    }
    void integer(std::int32_t& value, IntRange range) {
        if (const auto field = take()) {
            const std::optional<std::int32_t> parsed = parseInteger(*field);
            if (!parsed) {
                refuse("is not an integer");
            } else if (*parsed < range.lowest || *parsed > range.highest) {
                refuse("is out of range");
            } else {
                value = *parsed;
            }
        }
    }
    // The cap binds the writer alone. A larger number in an older text is taken as it stands, with
    // no later field to replace it.
    void cappedMesh(std::int32_t& mesh, std::int32_t) { integer(mesh, kListIndices); }
    void real(float& value) {
        if (const auto field = take()) {
            if (const std::optional<float> parsed = parseReal(*field)) {
                value = *parsed;
            } else {
                refuse("is not a finite real");
            }
        }
    }
    void scale(float& value) {
        real(value);
        // ok() comes first because after a refusal `value` was not read from this field, and a
        // second refuse() would overwrite the first reason.
        if (ok() && value <= 0.0f) {
            refuse("is a scale factor that is not above 0");
        }
    }
    /// The first three entries; a writer's colour has an empty fourth after the last ",".
    void color(TintColor& value) {
        if (const auto field = take()) {
            // Only three entries are asked for, so whatever follows the third is ignored:
            // "1,0,0.5," gives 1, 0 and 0.5. A refusal at the second entry leaves the first one
            // stored, which never gets out because the decoder then drops the whole RacerFields.
            FieldCursor entries(*field, kListSeparator);
            for (float& component : value) {
                const std::optional<std::string_view> entry = entries.next();
                const std::optional<float> parsed = entry ? parseReal(*entry) : std::nullopt;
                if (!parsed) {
                    refuse("is not a colour of three finite reals");
                    return;
                }
                component = *parsed;
            }
        }
    }

    // An empty reason means success, which works because refuse() always writes at least its
    // prefix.
    bool ok() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }

  private:
    std::optional<std::string_view> take() {
        if (!ok()) {
            return std::nullopt;
        }
        // The index moves on with the read, so refuse() names the field with next_ - 1: a bad flag
        // number is taken at 2, leaves next_ at 3 and is reported as field 2.
        return fields_[next_++];
    }
    void refuse(std::string_view why) {
        failure_ = "racer data field " + std::to_string(next_ - 1) + " " + std::string(why);
    }

    std::span<const std::string_view> fields_;
    std::size_t next_ = 0;
    std::string failure_;
};

}  // namespace

std::string encodeRacerFields(const RacerFields& fields) {
    std::string out;
    out.reserve(kMaxRacerDataLength);
    // One writer serves both visits, so that field 65 still gets its separator.
    FieldWriter writer(out);
    visitSharedFields(fields, writer);
    visitCurrentFormFields(fields, writer);
    return out;
}

Decoded<RacerFields> decodeRacerFields(std::string_view racerData) {
    if (racerData.size() > kMaxRacerDataLength) {
        return Decoded<RacerFields>::refused("racer data is longer than " +
                                             std::to_string(kMaxRacerDataLength) + " bytes");
    }
    std::array<std::string_view, kRacerDataFieldCount> texts;
    const std::optional<std::size_t> count = splitFields(racerData, kFieldSeparator, texts);
    if (!count || (*count != kRacerDataFieldCount && *count != kOlderRacerDataFieldCount)) {
        return Decoded<RacerFields>::refused("racer data has " +
                                             (count ? std::to_string(*count) : "more than 80") +
                                             " fields, not 65 or 80");
    }

    RacerFields fields;
    // The span is cut to the count: with 65 fields the last 15 views in `texts` are empty and must
    // not be read.
    FieldReader reader(std::span(texts.data(), *count));
    visitSharedFields(fields, reader);
    if (*count == kRacerDataFieldCount) {
        visitCurrentFormFields(fields, reader);
    } else {
        // The older form predates these articles and the hurdle events.
        fields.wristMeshNumber = fields.faceMeshNumber = fields.leggingsMeshNumber = 0;
        fields.wristRGB = fields.faceRGB = fields.leggingsRGB = TintColor{0.0f, 0.0f, 0.0f};
        fields.personalBests[RaceVocabulary::RACE_EVENT_110MH] =
            PlayerAttributes::NO_OLD_FORMAT_TIME;
        fields.personalBests[RaceVocabulary::RACE_EVENT_400MH] =
            PlayerAttributes::NO_OLD_FORMAT_TIME;
    }
    // One test after the walk is enough, since the reader skips all work after its first refusal
    // and `fields` is still local.
    if (!reader.ok()) {
        return Decoded<RacerFields>::refused(reader.failure());
    }
    return fields;
}

}  // namespace game
