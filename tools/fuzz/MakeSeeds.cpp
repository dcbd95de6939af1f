// Writes a few valid ghost texts into the directory given first: the racer text target's
// starting corpus. Both racer data forms, flat and hurdle recordings, and reals in fixed and
// exponent forms. With a second directory, also the downloaded entry target's: a board page and
// players' data as the service sends them, one of them holding such a ghost.

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

#include "game/core/GhostText.h"
#include "game/core/PathFields.h"
#include "game/core/RacerFields.h"

namespace {

/// The racer data string cut after its first `count` fields.
std::string firstFields(const std::string& racerData, std::size_t count) {
    // After each pass this is the index just past the colon found. For "a:b:c" and a count of 2 it
    // goes 0, 2, 4, and the cut at 3 gives "a:b". The count must be at least 1 and the data must
    // hold that many colons, since a failed find plus 1 wraps to 0.
    std::size_t end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        end = racerData.find(':', end) + 1;
    }
    return racerData.substr(0, end - 1);
}

// Builds a made-up run in which each list gets one value per tick. With 0 ticks the lists stay
// empty and the lean lock tick is 0, which gives the shortest recording.
game::PathFields recording(int ticks) {
    game::PathFields paths;
    paths.pathLength = ticks;
    paths.leanLockTick = ticks / 2;
    for (int i = 0; i < ticks; ++i) {
        const float t = static_cast<float>(i);
        paths.velMagPath.push_back(0.37f * t);
        // Every third tick holds a negative zero and the others tiny values, 0.00001 at tick 1, so
        // that the sign of zero and very small reals both reach the writer.
        paths.velPathY.push_back(i % 3 == 0 ? -0.0f : 0.00001f * t);
        paths.posPathY.push_back(1.02f);
        paths.posPathZ.push_back(-118.5f + 0.1f * t);
        // Exactly one of right and left is 1 on each tick, right on the odd ones. In 12 ticks the
        // hurdle input is 1 at ticks 0, 5 and 10.
        paths.rightInputPath.push_back(i % 2);
        paths.leftInputPath.push_back(1 - i % 2);
        paths.hurdleInputPath.push_back(i % 5 == 0 ? 1 : 0);
    }
    return paths;
}

// The values are fixed, so repeated runs describe the same racer. Fields not set here keep the
// defaults of their type.
game::RacerFields racer() {
    game::RacerFields fields;
    fields.id = "Ann_Player_123456789";
    fields.racerName = "Ann";
    fields.flagNumber = 42;
    fields.finishTime = 10.37f;
    // The largest float stands beside ordinary times and negative values, to cover the far end of
    // the range.
    fields.personalBests = {7.01f, 10.37f, -1.0f, 48.2f, std::numeric_limits<float>::max(), -1.0f};
    fields.resultString = "h";
    fields.POWER = 2.846263f;
    fields.TRANSITION_PIVOT_SPEED = 200.0f;
    fields.QUICKNESS = 0.95f;
    fields.KNEE_DOMINANCE = fields.TURNOVER = fields.FITNESS = fields.LAUNCH_POWER = 1.0f;
    fields.CURVE_POWER = 1.0f;
    fields.CRUISE = 0.75f;
    fields.topMeshNumber = 4;
    fields.sleeveMeshNumber = 2;
    fields.faceMeshNumber = 3;
    fields.shoesMaterialNumber = 5;
    fields.dummyRGB = {0.8196079f, 0.7019608f, 0.4823529f};
    fields.wristRGB = {1.0f, 0.0f, 0.5f};
    fields.legX = 1.03f;
    fields.height = 70.0f;
    fields.weight = 71.84f;
    fields.armSpeedFlexL = fields.armSpeedFlexR = 0.9f;
    fields.armSpeedExtendL = fields.armSpeedExtendR = 1.1f;
    return fields;
}

bool write(const std::string& directory, const char* name, const std::string& text) {
    // Binary mode keeps the bytes as they are on platforms that translate line ends. The stream
    // does not create directories: in a missing one the open fails and the result is false.
    std::ofstream file(directory + "/" + name, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s DIRECTORY [ENTRY_DIRECTORY]\n", argv[0]);
        return 2;
    }
    const std::string directory = argv[1];
    const std::string racerData = game::encodeRacerFields(racer());
    // The shorter form is cut from the full one, so both describe the same racer and differ only
    // in the fields at the end.
    const std::string older = firstFields(racerData, game::kOlderRacerDataFieldCount);
    const game::PathFields none = recording(0);
    const game::PathFields some = recording(12);
    // One recording is written in both forms, so the two seeds differ only by what the flag
    // changes.
    const std::string flat = game::encodePathFields(game::viewOf(some), false);
    const std::string hurdles = game::encodePathFields(game::viewOf(some), true);
    const char separator = game::kGhostTextSeparator;

    // The chain stops at the first failed write, and files written before it stay in place.
    const bool written =
        write(directory, "flat-none",
              racerData + separator + game::encodePathFields(game::viewOf(none), false)) &&
        write(directory, "hurdles-none",
              racerData + separator + game::encodePathFields(game::viewOf(none), true)) &&
        write(directory, "flat", racerData + separator + flat) &&
        write(directory, "hurdles", racerData + separator + hurdles) &&
        write(directory, "older-flat", older + separator + flat);
    if (!written) {
        std::fprintf(stderr, "cannot write the seeds into %s\n", directory.c_str());
        return 1;
    }
    if (argc == 3) {
        // Ghost texts hold no quote or backslash: they stand in JSON strings as they are.
        const std::string entries = argv[2];
        const std::string ghost = racerData + separator + flat;
        // The name "Bo*b:" carries both page separators and the 60 m name carries a tag, so the
        // seeds reach the handling of unshowable names from the start. In the page string each
        // entry has seven fields split by stars and ends with a colon.
        const bool entriesWritten =
            write(entries, "page",
                  R"({"entries":[{"accountId":"C71253A9B641E933","displayName":"Ann",)"
                  R"("position":0,"value":-103700},{"accountId":"A1","displayName":"Bo*b:",)"
                  R"("position":1,"value":-110000}]})") &&
            write(entries, "data",
                  R"({"data":{"RacerData_100m":{"value":")" + ghost +
                      R"("},"RacerName_100m":{"value":"Ann"},"Date_100m":{"value":"3/7/2024"},)"
                      R"("FlagNumber":{"value":"42"},"RacerName_60m":{"value":"<i>x</i>"}}})") &&
            write(entries, "page-string",
                  "A1*0*Ann*-103700*Ann*3/7/2024*42:B2*1*Bo*-1*NA*1/1/1*-1:");
        if (!entriesWritten) {
            std::fprintf(stderr, "cannot write the seeds into %s\n", entries.c_str());
            return 1;
        }
    }
    return 0;
}
