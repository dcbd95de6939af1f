#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/RaceVocabulary.h"

namespace game {

/// Whose run a recording holds.
enum class RecordedRacer {
    /// A player's, as the game sends it with a best: raced again as the live player with its
    /// legs and hurdle drag read from the recording; its racer must be one the game can make
    /// and it never locks its lean.
    Player,
    /// A bot's: raced again as a bot whose generator's inputs come from the recording (the
    /// stats are the ones the generator tuned for the race, the lean locks at its tick).
    Bot,
};

/// A run to verify: a racer and its recording for one event, the two halves of a ghost text.
struct RunClaim {
    RaceEvent raceEvent = RaceVocabulary::RACE_EVENT_100M;
    std::string_view racerData;
    std::string_view pathData;
    /// The time the run is sent with (a board's value read back), in seconds; unset: the
    /// racer data's best of the event.
    std::optional<float> claimedTime;
    /// A daily-challenge run: the challenge's iteration. The racer's stats, body and arm swing
    /// must be the ones generated for it, the event the iteration's, and the race is run with
    /// the generated racer itself.
    std::optional<std::int32_t> dailyChallengeIteration;
    RecordedRacer racer = RecordedRacer::Player;
};

/// How far the raced-again crossing may lie from the time sent and from the recorded tick.
inline constexpr float kCrossingTimeTolerance = 0.01f;
/// How far each recorded motion value (speed, vertical speed, height, z) may lie from the one
/// raced again, in world units (per second): two steps of the recorder's rounding.
inline constexpr float kMotionTolerance = 0.02f;

struct RunVerdict {
    /// The run came out as sent: its crossing within kCrossingTimeTolerance of the time sent
    /// (and of the racer data's best), on the recorded tick or the next, and its motion
    /// within kMotionTolerance of the recording on every tick.
    bool reproduced = false;
    /// Why not, for logs and operators; empty when reproduced.
    std::string reason;
    /// The run was raced again; unset when the texts, the racer or the recording were refused
    /// before (the figures below then stay as they are).
    bool raced = false;
    /// The lane the recording starts in, where it was raced again.
    int lane = 0;
    float claimedTime = -1.0f;
    /// The time of the run raced again, or -1 when it did not cross the line.
    float simulatedTime = -1.0f;
    /// The recording's length and the tick the race again crossed on (0: not at all).
    std::int32_t recordedTicks = 0;
    std::int32_t simulatedTicks = 0;
    /// The largest difference between a recorded motion value and the one raced again, over
    /// the ticks both have.
    float motionError = 0.0f;
};

/// Races the run again alone on the stadium, in the lane its recording starts in, from its
/// own inputs, and compares the crossing and the motion with what the run claims. Everything
/// in the claim is untrusted: texts that do not decode, a racer the game cannot make, a
/// recording no player produces (hurdle inputs in a flat event, a locked lean, no start on
/// the event's line) are refused before anything is raced. Builds a race session of its own
/// and shares nothing with other calls, so calls may run side by side on different threads.
/// Costs about one headless race of the run's length with one racer.
RunVerdict verifyRun(const RunClaim& claim);

/// The verdict in one line: reproduced or not, why, and the figures.
std::string describeVerdict(const RunVerdict& verdict);

}  // namespace game
