/*
 * Turns a submitted board entry into a claim, has the game replay it and passes the verdict back.
 * The ghost text supplies the racer and path data, the board value supplies the time, and the
 * board's name decides which event is raced. Each failure before the replay returns early with a
 * reason of its own.
 */
#include "backend/verifier/GameRunVerifier.h"

#include <optional>

#include "backend/server/TimeBoards.h"
#include "game/core/GhostText.h"
#include "game/core/RaceVocabulary.h"
#include "game/flow/RunVerification.h"

namespace backend {
namespace {

/// Board values are times in seconds times -10000, truncated.
constexpr float kValuePerSecond = -10000.0f;

// The name must match an event's text exactly; nullopt tells verify that the board holds no race
// times.
std::optional<game::RaceEvent> eventOfBoard(std::string_view statistic) {
    for (game::RaceEvent e : game::RaceVocabulary::GetAllRaceEventsArray()) {
        if (game::RaceVocabulary::RaceEventToString(e) == statistic) {
            return e;
        }
    }
    return std::nullopt;
}

}  // namespace

RunCheck GameRunVerifier::verify(const SubmittedRun& run) const {
    const game::Decoded<game::GhostTextParts> parts = game::splitGhostText(run.ghostText);
    if (!parts) {
        return {false, "the run does not read: " + parts.reason()};
    }
    game::RunClaim claim;
    claim.racerData = parts->racerData;
    claim.pathData = parts->pathData;
    // Dividing by the negative factor turns the value back into positive seconds: -123456 becomes
    // 12.3456 s.
    claim.claimedTime = static_cast<float>(run.value) / kValuePerSecond;
    if (isDailyBoard(run.statistic)) {
        if (!run.dailyChallengeIteration) {
            return {false, "no daily challenge is running"};
        }
        // One 32-bit iteration both goes into the claim and seeds the event, so the two cannot
        // disagree.
        const auto iteration = static_cast<std::int32_t>(*run.dailyChallengeIteration);
        claim.dailyChallengeIteration = iteration;
        claim.raceEvent = game::RaceVocabulary::GetRaceEventFromRandomSeed(iteration);
    } else if (const std::optional<game::RaceEvent> event = eventOfBoard(run.statistic)) {
        claim.raceEvent = *event;
    } else {
        return {false, run.statistic + " is not a board of race times"};
    }
    const game::RunVerdict verdict = game::verifyRun(claim);
    return {verdict.reproduced,
            verdict.reproduced ? std::string() : game::describeVerdict(verdict)};
}

}  // namespace backend
