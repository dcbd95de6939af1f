// libFuzzer target for the reader of ghost texts, which come from other players. Besides the
// sanitizers' findings it checks that whatever the reader accepts, the writer writes back in a
// form the reader accepts again, within the same limits, with every text and integer kept.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/core/GhostText.h"
#include "game/core/PathFields.h"
#include "game/core/RacerFields.h"

namespace {

// The abort turns a broken rule into a crash that libFuzzer records with its input.
void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "racer text invariant broken: %s\n", what);
        std::abort();
    }
}

// Compares texts and integers exactly. Reals are left out, so nothing is claimed here about their
// exact value after a rewrite. A text or integer field added to the racer needs a line here to be
// covered.
bool sameTextsAndIntegers(const game::RacerFields& a, const game::RacerFields& b) {
    return a.id == b.id && a.racerName == b.racerName && a.resultString == b.resultString &&
           a.flagNumber == b.flagNumber && a.dummyMeshNumber == b.dummyMeshNumber &&
           a.topMeshNumber == b.topMeshNumber && a.bottomsMeshNumber == b.bottomsMeshNumber &&
           a.shoesMeshNumber == b.shoesMeshNumber && a.socksMeshNumber == b.socksMeshNumber &&
           a.headbandMeshNumber == b.headbandMeshNumber &&
           a.sleeveMeshNumber == b.sleeveMeshNumber && a.wristMeshNumber == b.wristMeshNumber &&
           a.faceMeshNumber == b.faceMeshNumber && a.leggingsMeshNumber == b.leggingsMeshNumber &&
           a.dummyMaterialNumber == b.dummyMaterialNumber &&
           a.topMaterialNumber == b.topMaterialNumber &&
           a.bottomsMaterialNumber == b.bottomsMaterialNumber &&
           a.shoesMaterialNumber == b.shoesMaterialNumber &&
           a.socksMaterialNumber == b.socksMaterialNumber &&
           a.headbandMaterialNumber == b.headbandMaterialNumber &&
           a.sleeveMaterialNumber == b.sleeveMaterialNumber && a.animatorNum == b.animatorNum &&
           a.leadLeg == b.leadLeg;
}

// Decodes, encodes and decodes again, then compares the two decoded racers rather than the two
// texts, because the same number can be spelled in more than one way.
void checkRacerData(std::string_view text) {
    const game::Decoded<game::RacerFields> fields = game::decodeRacerFields(text);
    if (!fields) {
        // Being refused is a normal outcome for fuzzed text; only a refusal without a reason
        // counts as a failure.
        require(!fields.reason().empty(), "a refusal gives its reason");
        return;
    }
    const std::string written = game::encodeRacerFields(*fields);
    // The rewrite may differ in length from the input, so an accepted input does not by itself
    // prove that this limit holds.
    require(written.size() <= game::kMaxRacerDataLength, "written racer data within its limit");
    const game::Decoded<game::RacerFields> again = game::decodeRacerFields(written);
    // This must come before the comparison, which reads the decoded value.
    require(again.ok(), "written racer data reads back");
    require(sameTextsAndIntegers(*fields, *again), "texts and integers survive a rewrite");
}

void checkPathData(std::string_view text) {
    const game::Decoded<game::PathFields> paths = game::decodePathFields(text);
    if (!paths) {
        require(!paths.reason().empty(), "a refusal gives its reason");
        return;
    }
    // A negative length would turn into a huge number here, but the range check that follows
    // aborts before it is used.
    const std::size_t n = static_cast<std::size_t>(paths->pathLength);
    require(paths->pathLength >= 0 && paths->pathLength <= game::kMaxPathLength,
            "path length within the capacity");
    for (const auto* list :
         {&paths->velMagPath, &paths->velPathY, &paths->posPathY, &paths->posPathZ}) {
        // The lists are longer than the recording: a path length of 12 gives 12 values plus the
        // slack.
        require(list->size() == n + game::kPathCapacitySlack, "motion list capacity");
    }
    for (const auto* list :
         {&paths->rightInputPath, &paths->leftInputPath, &paths->hurdleInputPath}) {
        require(list->size() == n + game::kPathCapacitySlack, "input list capacity");
        for (std::size_t i = 0; i < list->size(); ++i) {
            // With a length of 12, index 11 may hold a 1 but index 12 and the rest of the slack
            // must hold 0.
            require((*list)[i] == 0 || ((*list)[i] == 1 && i < n), "inputs are 0 or 1, 0 after n");
        }
    }
    // The hurdle form is written whatever form the input had, since the hurdle inputs are compared
    // below.
    const std::string written = game::encodePathFields(game::viewOf(*paths), true);
    require(written.size() <= game::kMaxPathDataLength, "written path data within its limit");
    const game::Decoded<game::PathFields> again = game::decodePathFields(written);
    require(again.ok(), "written path data reads back");
    // The input lists are compared whole, slack included. The motion lists hold reals and are not
    // compared.
    require(again->pathLength == paths->pathLength && again->leanLockTick == paths->leanLockTick &&
                again->rightInputPath == paths->rightInputPath &&
                again->leftInputPath == paths->leftInputPath &&
                again->hurdleInputPath == paths->hurdleInputPath,
            "length, lean lock tick and inputs survive a rewrite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::Decoded<game::GhostTextParts> parts = game::splitGhostText(text);
    // Text that does not split is passed over. Otherwise both halves are checked, so refused racer
    // data does not keep the path data from being tested.
    if (parts) {
        checkRacerData(parts->racerData);
        checkPathData(parts->pathData);
    }
    return 0;
}
