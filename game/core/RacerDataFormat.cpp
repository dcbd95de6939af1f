/*
 * Converts a racer record to and from its text forms: racer data, path data, the two joined as
 * ghost text, and the score package that wraps a ghost text. Encoding first gathers the record
 * into plain field structures or views, which the field encoders turn into text. Decoding runs the
 * other way: both texts are decoded into temporaries, and the record is written only after both
 * have succeeded. A field that is to survive the round trip through the racer data must therefore
 * be copied both in racerFieldsOf and in commit.
 */
#include "game/core/RacerDataFormat.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

#include "engine/log/Log.h"
#include "game/core/GhostText.h"
#include "game/core/NumberForms.h"
#include "game/core/PathFields.h"
#include "game/core/RacerFields.h"

namespace game {
namespace {

// Gives -1, the value a record starts with, when the id is no race event or the list is too short.
// With four stored bests, event 4 yields -1 instead of a read past the end; so does the
// total-score id 100.
float bestOf(const PlayerAttributes& racer, RaceEvent raceEvent) {
    const bool known = RaceVocabulary::IsRaceEvent(raceEvent) &&
                       static_cast<std::size_t>(raceEvent) < racer.personalBests.size();
    return known ? racer.personalBests[static_cast<std::size_t>(raceEvent)] : -1.0f;
}

RacerFields racerFieldsOf(const PlayerAttributes& r) {
    RacerFields f;
    f.id = r.id;
    f.racerName = r.racerName;
    f.flagNumber = r.flagNumber;
    f.finishTime = r.finishTime;
    // Going through bestOf fills a slot for each race event even when the record's own list is
    // shorter.
    for (RaceEvent event : RaceVocabulary::GetAllRaceEventsArray()) {
        f.personalBests[static_cast<std::size_t>(event)] = bestOf(r, event);
    }
    f.resultString = r.resultString;

    f.POWER = r.POWER;
    f.TRANSITION_PIVOT_SPEED = r.TRANSITION_PIVOT_SPEED;
    f.QUICKNESS = r.QUICKNESS;
    f.KNEE_DOMINANCE = r.KNEE_DOMINANCE;
    f.TURNOVER = r.TURNOVER;
    f.FITNESS = r.FITNESS;
    f.LAUNCH_POWER = r.LAUNCH_POWER;
    f.CURVE_POWER = r.CURVE_POWER;
    f.CRUISE = r.CRUISE;

    f.dummyMeshNumber = r.dummyMeshNumber;
    f.topMeshNumber = r.topMeshNumber;
    f.bottomsMeshNumber = r.bottomsMeshNumber;
    f.shoesMeshNumber = r.shoesMeshNumber;
    f.socksMeshNumber = r.socksMeshNumber;
    f.headbandMeshNumber = r.headbandMeshNumber;
    f.sleeveMeshNumber = r.sleeveMeshNumber;
    f.wristMeshNumber = r.wristMeshNumber;
    f.faceMeshNumber = r.faceMeshNumber;
    f.leggingsMeshNumber = r.leggingsMeshNumber;

    f.dummyMaterialNumber = r.dummyMaterialNumber;
    f.topMaterialNumber = r.topMaterialNumber;
    f.bottomsMaterialNumber = r.bottomsMaterialNumber;
    f.shoesMaterialNumber = r.shoesMaterialNumber;
    f.socksMaterialNumber = r.socksMaterialNumber;
    f.headbandMaterialNumber = r.headbandMaterialNumber;
    f.sleeveMaterialNumber = r.sleeveMaterialNumber;

    f.dummyRGB = r.dummyRGB;
    f.topRGB = r.topRGB;
    f.bottomsRGB = r.bottomsRGB;
    f.shoesRGB = r.shoesRGB;
    f.socksRGB = r.socksRGB;
    f.headbandRGB = r.headbandRGB;
    f.sleeveRGB = r.sleeveRGB;
    f.wristRGB = r.wristRGB;
    f.faceRGB = r.faceRGB;
    f.leggingsRGB = r.leggingsRGB;

    f.headX = r.headX, f.headY = r.headY, f.headZ = r.headZ;
    f.neckX = r.neckX, f.neckY = r.neckY, f.neckZ = r.neckZ;
    f.torsoX = r.torsoX, f.torsoY = r.torsoY, f.torsoZ = r.torsoZ;
    f.armX = r.armX, f.armY = r.armY, f.armZ = r.armZ;
    f.legX = r.legX, f.legY = r.legY, f.legZ = r.legZ;
    f.feetX = r.feetX, f.feetY = r.feetY, f.feetZ = r.feetZ;
    f.height = r.height;
    f.weight = r.weight;

    f.animatorNum = r.animatorNum;
    f.leadLeg = r.leadLeg;
    f.armSpeedFlexL = r.armSpeedFlexL;
    f.armSpeedExtendL = r.armSpeedExtendL;
    f.armSpeedFlexR = r.armSpeedFlexR;
    f.armSpeedExtendR = r.armSpeedExtendR;
    return f;
}

// A path that was never allocated becomes an empty span. The span owns nothing, so the record has
// to keep its array alive and unresized while the view is in use.
template <class T>
std::span<const T> spanOf(const PathArray<T>& path) {
    return path ? std::span<const T>(*path) : std::span<const T>();
}

PathView pathViewOf(const PlayerAttributes& r) {
    // Filled by position. Several neighbours have the same type, so swapping two of them would
    // still compile but would mix up the recorded paths.
    return {r.pathLength,
            r.leanLockTick,
            spanOf(r.velMagPath),
            spanOf(r.velPathY),
            spanOf(r.posPathY),
            spanOf(r.posPathZ),
            spanOf(r.rightInputPath),
            spanOf(r.leftInputPath),
            spanOf(r.hurdleInputPath)};
}

// Checks that each path to be written holds at least pathLength entries; longer arrays pass, since
// entries beyond that length mean nothing. With pathLength 300, arrays of 9000 entries pass and
// one of 299 fails.
bool coversPathLength(const PathView& paths, bool withHurdleInputs) {
    // The clamp comes before the cast because a negative length would turn into a huge unsigned
    // number; -1 counts as 0 here, which any array covers.
    const std::size_t n = static_cast<std::size_t>(std::max(paths.pathLength, 0));
    for (std::size_t size :
         {paths.velMagPath.size(), paths.velPathY.size(), paths.posPathY.size(),
          paths.posPathZ.size(), paths.rightInputPath.size(), paths.leftInputPath.size()}) {
        if (size < n) {
            return false;
        }
    }
    // The hurdle inputs matter only when they will be written, so a flat race passes with that
    // path missing.
    return !withHurdleInputs || paths.hurdleInputPath.size() >= n;
}

// Moves the decoded list into a newly allocated array. The record thus stops sharing its old
// arrays, and other records that still point to them keep their contents.
template <class T>
PathArray<T> share(std::vector<T>&& list) {
    return std::make_shared<std::vector<T>>(std::move(list));
}

/// Writes decoded values into the record. Everything that allocates comes before the first
/// assignment, so not even a failed allocation can leave the record half filled.
void commit(RacerFields&& f, PathFields&& p, std::optional<std::string_view> replacementId,
            PlayerAttributes& r) {
    // The replacement id is copied into a string of its own before the record changes, so it may
    // even be a view of the record's current id.
    std::string id = replacementId ? std::string(*replacementId) : std::move(f.id);
    // Starts from the record's present list, padded to one entry per race event, so that the copy
    // on the next line has room. Entries beyond the decoded ones keep their values.
    std::vector<float> bests = PlayerAttributes::CopyPersonalBestsFromOther(r.personalBests);
    std::copy(f.personalBests.begin(), f.personalBests.end(), bests.begin());
    PathArray<float> velMagPath = share(std::move(p.velMagPath));
    PathArray<float> velPathY = share(std::move(p.velPathY));
    PathArray<float> posPathY = share(std::move(p.posPathY));
    PathArray<float> posPathZ = share(std::move(p.posPathZ));
    PathArray<std::int32_t> rightInputPath = share(std::move(p.rightInputPath));
    PathArray<std::int32_t> leftInputPath = share(std::move(p.leftInputPath));
    PathArray<std::int32_t> hurdleInputPath = share(std::move(p.hurdleInputPath));

    // From here on only fields of the record are assigned. Renderers, bones and the animator are
    // not touched, so new clothing numbers or scale factors show only once they are applied
    // separately. Fields outside the two texts, such as lane, totalScore and resultColor, keep
    // their values.
    r.id = std::move(id);
    r.racerName = std::move(f.racerName);
    r.flagNumber = f.flagNumber;
    r.finishTime = f.finishTime;
    r.personalBests = std::move(bests);
    r.resultString = std::move(f.resultString);

    r.POWER = f.POWER;
    r.TRANSITION_PIVOT_SPEED = f.TRANSITION_PIVOT_SPEED;
    r.QUICKNESS = f.QUICKNESS;
    r.KNEE_DOMINANCE = f.KNEE_DOMINANCE;
    r.TURNOVER = f.TURNOVER;
    r.FITNESS = f.FITNESS;
    r.LAUNCH_POWER = f.LAUNCH_POWER;
    r.CURVE_POWER = f.CURVE_POWER;
    r.CRUISE = f.CRUISE;

    r.dummyMeshNumber = f.dummyMeshNumber;
    r.topMeshNumber = f.topMeshNumber;
    r.bottomsMeshNumber = f.bottomsMeshNumber;
    r.shoesMeshNumber = f.shoesMeshNumber;
    r.socksMeshNumber = f.socksMeshNumber;
    r.headbandMeshNumber = f.headbandMeshNumber;
    r.sleeveMeshNumber = f.sleeveMeshNumber;
    r.wristMeshNumber = f.wristMeshNumber;
    r.faceMeshNumber = f.faceMeshNumber;
    r.leggingsMeshNumber = f.leggingsMeshNumber;

    r.dummyMaterialNumber = f.dummyMaterialNumber;
    r.topMaterialNumber = f.topMaterialNumber;
    r.bottomsMaterialNumber = f.bottomsMaterialNumber;
    r.shoesMaterialNumber = f.shoesMaterialNumber;
    r.socksMaterialNumber = f.socksMaterialNumber;
    r.headbandMaterialNumber = f.headbandMaterialNumber;
    r.sleeveMaterialNumber = f.sleeveMaterialNumber;
    // Not in the text: the record gets the first material of these articles.
    r.wristMaterialNumber = r.faceMaterialNumber = r.leggingsMaterialNumber = 0;

    r.dummyRGB = f.dummyRGB;
    r.topRGB = f.topRGB;
    r.bottomsRGB = f.bottomsRGB;
    r.shoesRGB = f.shoesRGB;
    r.socksRGB = f.socksRGB;
    r.headbandRGB = f.headbandRGB;
    r.sleeveRGB = f.sleeveRGB;
    r.wristRGB = f.wristRGB;
    r.faceRGB = f.faceRGB;
    r.leggingsRGB = f.leggingsRGB;

    r.headX = f.headX, r.headY = f.headY, r.headZ = f.headZ;
    r.neckX = f.neckX, r.neckY = f.neckY, r.neckZ = f.neckZ;
    r.torsoX = f.torsoX, r.torsoY = f.torsoY, r.torsoZ = f.torsoZ;
    r.armX = f.armX, r.armY = f.armY, r.armZ = f.armZ;
    r.legX = f.legX, r.legY = f.legY, r.legZ = f.legZ;
    r.feetX = f.feetX, r.feetY = f.feetY, r.feetZ = f.feetZ;
    // Taken as stored, not worked out again from the scale factors above.
    r.height = f.height;
    r.weight = f.weight;

    r.animatorNum = f.animatorNum;
    r.leadLeg = f.leadLeg;
    r.armSpeedFlexL = f.armSpeedFlexL;
    r.armSpeedExtendL = f.armSpeedExtendL;
    r.armSpeedFlexR = f.armSpeedFlexR;
    r.armSpeedExtendR = f.armSpeedExtendR;

    r.pathLength = p.pathLength;
    r.leanLockTick = p.leanLockTick;
    r.velMagPath = std::move(velMagPath);
    r.velPathY = std::move(velPathY);
    r.posPathY = std::move(posPathY);
    r.posPathZ = std::move(posPathZ);
    r.rightInputPath = std::move(rightInputPath);
    r.leftInputPath = std::move(leftInputPath);
    r.hurdleInputPath = std::move(hurdleInputPath);
}

// Logs the reason and hands the same text back in the status, so the log and the caller agree on
// why the decoding stopped.
DecodeStatus refuse(const std::string& reason) {
    engine::log("ERROR: decodeRacer() -> " + reason);
    return DecodeStatus::refused(reason);
}

}  // namespace

std::string encodeRacerData(const PlayerAttributes& racer) {
    return encodeRacerFields(racerFieldsOf(racer));
}

// The event decides only whether hurdle inputs are included. A path shorter than pathLength is
// logged with the racer's id, but encoding still goes ahead: the log line is a report, not a
// refusal.
std::string encodePathData(const PlayerAttributes& racer, RaceEvent raceEvent) {
    const bool withHurdleInputs = RaceVocabulary::IsHurdleEvent(raceEvent);
    const PathView paths = pathViewOf(racer);
    if (!coversPathLength(paths, withHurdleInputs)) {
        engine::log("ERROR: encodePathData() -> \"" + racer.id + "\" has paths shorter than " +
                    std::to_string(racer.pathLength) + " ticks");
    }
    return encodePathFields(paths, withHurdleInputs);
}

// The event affects only the path half; the racer half is the same for every event.
std::string encodeGhostText(const PlayerAttributes& racer, RaceEvent raceEvent) {
    return joinGhostText(encodeRacerData(racer), encodePathData(racer, raceEvent));
}

// Places exactly one separator between the halves and does not look inside either of them.
std::string joinGhostText(std::string_view racerData, std::string_view pathData) {
    std::string text(racerData);
    text += kGhostTextSeparator;
    text += pathData;
    return text;
}

// Builds the ghost text from the racer's current state and leaves the rest to the overload below.
std::string encodeScorePackage(const PlayerAttributes& racer, RaceEvent raceEvent,
                               std::int32_t newTotalScore) {
    return encodeScorePackage(racer, raceEvent, newTotalScore, encodeGhostText(racer, raceEvent));
}

// Field order is event id, best for that event, name, flag number, ghost text, total score. The
// ghost text is inserted as given, so a caller that already has one avoids encoding the paths
// again; nothing here checks that it belongs to this racer or event.
std::string encodeScorePackage(const PlayerAttributes& racer, RaceEvent raceEvent,
                               std::int32_t newTotalScore, std::string_view ghostText) {
    std::string package = formatInteger(raceEvent);
    package += kScorePackageSeparator;
    // An event without a stored best is still written, as -1, so the number of fields stays the
    // same.
    appendReal(package, bestOf(racer, raceEvent));
    package += kScorePackageSeparator;
    package += racer.racerName;
    package += kScorePackageSeparator;
    appendInteger(package, racer.flagNumber);
    package += kScorePackageSeparator;
    package += ghostText;
    package += kScorePackageSeparator;
    // Uses the total passed in, not racer.totalScore, which this function neither reads nor
    // updates.
    appendInteger(package, newTotalScore);
    return package;
}

// Checks the event, then the racer data, then the path data, and stops at the first failure with
// the record unchanged. The event is only validated: it does not steer the decoding of either
// text. Without a replacement id the record takes the id found in the racer data.
DecodeStatus decodeRacer(std::string_view racerData, std::string_view pathData, RaceEvent raceEvent,
                         std::optional<std::string_view> replacementId, PlayerAttributes& racer) {
    if (!RaceVocabulary::IsRaceEvent(raceEvent)) {
        return refuse(std::to_string(raceEvent) + " is not a race event");
    }
    Decoded<RacerFields> fields = decodeRacerFields(racerData);
    if (!fields) {
        return refuse(fields.reason());
    }
    Decoded<PathFields> paths = decodePathFields(pathData);
    if (!paths) {
        return refuse(paths.reason());
    }
    // Both results are known to hold values here, and their contents are moved out, so neither may
    // be read afterwards.
    commit(std::move(*fields), std::move(*paths), replacementId, racer);
    return DecodeStatus::success();
}

}  // namespace game
