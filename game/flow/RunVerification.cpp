/*
 * Checks a claimed run by racing it again. verifyRun first refuses what the texts alone disprove,
 * then builds a private race session, picks the lane from the recording's first z and races the
 * racer there from its recording. Each frame, MotionComparison sets the new motion against the
 * recorded one, and the loop ends at a false start, a stray, a late run or the finish. The
 * crossing tick and time are compared last. The verdict is filled in along the way, so a refused
 * one still holds the figures known by then, which describeVerdict turns into a line of text.
 */
#include "game/flow/RunVerification.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "game/core/PathFields.h"
#include "game/core/RacerDataFormat.h"
#include "game/core/RacerFields.h"
#include "game/core/RacerLimits.h"
#include "game/flow/DailyChallengeRacer.h"
#include "game/flow/FixedClock.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RaceSession.h"
#include "game/flow/RacerTexts.h"
#include "game/flow/SetupManager.h"
#include "game/race/RaceManager.h"
#include "game/race/UserRecords.h"
#include "game/scene/RacerTemplate.h"
#include "game/sim/InputRecording.h"

namespace game {
namespace {

/// How far the recording's first z may lie from the start of the lane it is raced in.
constexpr float kLaneStartTolerance = 0.5f;
/// The crossing may come this many ticks after the recording's end: raced on, a run stops
/// being compared once it is this late.
constexpr std::int32_t kLateTicks = 1;
/// Frames a race may take before its gun (marks, set) and after its recording's end before
/// the rerun gives up.
constexpr int kFramesBeyondRecording = 60 * 10;
/// The rerun's own records of every event, in seconds.
constexpr float kUnbeatenRecord = 0.01f;

/// The values of a racer data string that change a run: a daily-challenge racer must carry
/// exactly the generated ones.
constexpr std::array kRunFields{
    &RacerFields::POWER,
    &RacerFields::TRANSITION_PIVOT_SPEED,
    &RacerFields::QUICKNESS,
    &RacerFields::KNEE_DOMINANCE,
    &RacerFields::TURNOVER,
    &RacerFields::FITNESS,
    &RacerFields::LAUNCH_POWER,
    &RacerFields::CURVE_POWER,
    &RacerFields::CRUISE,
    &RacerFields::headX,
    &RacerFields::headY,
    &RacerFields::headZ,
    &RacerFields::neckX,
    &RacerFields::neckY,
    &RacerFields::neckZ,
    &RacerFields::torsoX,
    &RacerFields::torsoY,
    &RacerFields::torsoZ,
    &RacerFields::armX,
    &RacerFields::armY,
    &RacerFields::armZ,
    &RacerFields::legX,
    &RacerFields::legY,
    &RacerFields::legZ,
    &RacerFields::feetX,
    &RacerFields::feetY,
    &RacerFields::feetZ,
    &RacerFields::armSpeedFlexL,
    &RacerFields::armSpeedExtendL,
    &RacerFields::armSpeedFlexR,
    &RacerFields::armSpeedExtendR,
};

// Three decimals, so 12.3456 reads "12.346 s".
std::string seconds(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(value));
    return text;
}

/// What no player's recording holds; empty when the recording could be a player's.
std::string refusedRecording(const PathFields& paths, const RunClaim& claim) {
    if (paths.pathLength < 1) {
        return "the recording is empty";
    }
    if (!RaceVocabulary::IsHurdleEvent(claim.raceEvent)) {
        // Only the first pathLength entries belong to the run, so the search stops there. It
        // relies on hurdleInputPath being at least that long.
        const auto end = paths.hurdleInputPath.begin() + paths.pathLength;
        if (std::find(paths.hurdleInputPath.begin(), end, 1) != end) {
            return "the recording holds hurdle inputs in a flat event";
        }
    }
    if (claim.racer == RecordedRacer::Player && paths.leanLockTick != 0) {
        return "the recording locks the lean, which only a bot does";
    }
    return {};
}

/// The lane whose start the recording's first z lies at: on a bend the lanes start apart; on
/// the straight they start side by side and lane 5 stands for every one.
std::optional<int> laneOfStart(const RaceManager& rm, RaceEvent event, float firstZ) {
    std::optional<int> best;
    float bestDistance = kLaneStartTolerance;
    for (int lane : RaceManager::GetNewLanesList()) {
        const std::optional<engine::Vec3> start = rm.startingPosition(event, lane);
        if (!start) {
            continue;
        }
        const float distance = std::abs(start->z - firstZ);
        // The strict comparison keeps the first of equally near lanes, so on a straight the first
        // lane of GetNewLanesList wins. The second half lets in a lane exactly 0.5 away while none
        // is chosen: distances 0.5, 0.5 and 0.2 pick the first lane, then the third. A z that is
        // not a number matches no lane.
        if (distance < bestDistance || (!best && distance <= bestDistance)) {
            best = lane;
            bestDistance = distance;
        }
    }
    return best;
}

/// The largest difference between the recorded motion and the rerun's, tick by tick.
class MotionComparison {
  public:
    // Keeps a reference, so the recording must outlive the comparison.
    explicit MotionComparison(const PathFields& recorded) : recorded_(recorded) {}

    /// Compares the ticks from the last one compared up to `end` (exclusive).
    void upTo(const PlayerAttributes& rerun, std::int32_t end) {
        // Ticks past the recording's end have nothing to be compared with, so a rerun that
        // finishes later is judged on its tick count instead.
        end = std::min(end, recorded_.pathLength);
        const std::array<std::pair<const std::vector<float>*, const PathArray<float>*>, 4> channels{
            {{&recorded_.velMagPath, &rerun.velMagPath},
             {&recorded_.velPathY, &rerun.velPathY},
             {&recorded_.posPathY, &rerun.posPathY},
             {&recorded_.posPathZ, &rerun.posPathZ}}};
        // compared_ carries over between calls, so each tick is compared once, however many frames
        // ask. It also means a tick must have its final values before `end` passes it.
        for (; compared_ < end; ++compared_) {
            const auto at = static_cast<std::size_t>(compared_);
            for (const auto& [recorded, raced] : channels) {
                // A missing path array, or one too short for this tick, counts as 0, so the
                // recorded value itself becomes the error.
                const float value = *raced && at < (*raced)->size() ? (**raced)[at] : 0.0f;
                const float error = std::abs((*recorded)[at] - value);
                // Only a larger error moves worstTick_, so among equal errors it names the
                // earliest. Recorded 9.5 against a raced 9 gives 0.5; another 0.5 later changes
                // nothing.
                if (error > error_) {
                    error_ = error;
                    worstTick_ = compared_;
                }
            }
        }
    }
    float error() const { return error_; }
    std::int32_t worstTick() const { return worstTick_; }

  private:
    const PathFields& recorded_;
    std::int32_t compared_ = 0;
    float error_ = 0.0f;
    std::int32_t worstTick_ = 0;
};

/// A race session of its own with no tips, no online parts and a fixed clock.
class Rerun {
  public:
    Rerun() : store_(":memory:"), clock_(0) {
        // Marks the first-time events as already seen. This has to be in the store before
        // readFirstTimeFlags runs at the end of the constructor.
        for (const IntKey* seen :
             {&keys::hasFirstRace, &keys::hasFirstRace400m, &keys::hasFirstRaceHurdles,
              &keys::hasFirstRaceDailyChallenge, &keys::finishedFirstRace}) {
            static_cast<void>(writeKey(store_, *seen, 1));
        }
        // Records no run beats: the finish saves nothing and sends nothing.
        UserRecords records(store_);
        for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            static_cast<void>(records.setUserRecord(e, kUnbeatenRecord, clock_.dateText()));
        }
        RaceSessionSettings settings;
        settings.store = &store_;
        settings.clock = &clock_;
        // A constant seed, so that checking the same claim twice starts from the same generator
        // state.
        settings.seed = 1;
        settings.coverTransitions = false;
        settings.showTips = false;
        settings.readTexts = false;
        session_ = std::make_unique<RaceSession>(settings);
        session_->setup().SetOpponentType(SetupManager::BOTS);
        session_->gc().readFirstTimeFlags();
    }

    RaceSession& session() { return *session_; }

    /// A hidden template racer, ready for a field.
    engine::GameObject& makeTemplate(const std::string& tag) {
        engine::GameObject& racer = makeRacerFromTemplate(session_->scene(), "Rerun", tag);
        racer.setParent(session_->gc().racersBackEndHolder);
        racer.setActive(false);
        return racer;
    }

  private:
    // Declared before session_, which is given the addresses of the store and the clock: members
    // are destroyed in reverse order, so the session goes first.
    engine::PreferenceStore store_;
    FixedClock clock_;
    std::unique_ptr<RaceSession> session_;
};

/// Why the daily-challenge racer differs from the one generated for its iteration; empty
/// when it does not.
std::string refusedDailyRacer(const RacerFields& sent, const PlayerAttributes& generated) {
    // The generated racer goes through the same encoding and decoding as the one sent. Whatever
    // the text form does to a float then happens on both sides, and the values can be compared
    // exactly.
    const Decoded<RacerFields> expected = decodeRacerFields(encodeRacerData(generated));
    if (!expected) {
        return "the daily challenge's racer does not encode: " + expected.reason();
    }
    for (float RacerFields::*field : kRunFields) {
        if (sent.*field != (*expected).*field) {
            return "the racer is not the daily challenge's";
        }
    }
    // leadLeg is not in kRunFields, so it needs a comparison of its own.
    if (sent.leadLeg != expected->leadLeg) {
        return "the racer is not the daily challenge's";
    }
    return {};
}

}  // namespace

// The checks run from cheap to costly, and the first that fails decides the reason. `reproduced`
// is set only after all of them have passed.
RunVerdict verifyRun(const RunClaim& claim) {
    RunVerdict verdict;
    // Returns a copy of the verdict as filled so far, so a refusal keeps the ticks, lane and times
    // already found.
    const auto refuse = [&verdict](std::string reason) {
        verdict.reason = std::move(reason);
        return verdict;
    };
    const RaceEvent event = claim.raceEvent;
    // Must come before the event is used as an index into personalBests below.
    if (!RaceVocabulary::IsRaceEvent(event)) {
        return refuse("not a race event");
    }
    const Decoded<RacerFields> racer = decodeRacerFields(claim.racerData);
    if (!racer) {
        return refuse("the racer data does not read: " + racer.reason());
    }
    const Decoded<PathFields> recorded = decodePathFields(claim.pathData);
    if (!recorded) {
        return refuse("the path data does not read: " + recorded.reason());
    }
    const PathFields& paths = *recorded;
    verdict.recordedTicks = paths.pathLength;
    if (std::string why = refusedRecording(paths, claim); !why.empty()) {
        return refuse(why);
    }
    const bool daily = claim.dailyChallengeIteration.has_value();
    if (daily &&
        event != RaceVocabulary::GetRaceEventFromRandomSeed(*claim.dailyChallengeIteration)) {
        return refuse("the event is not the daily challenge's");
    }
    // A daily-challenge racer is compared with the generated one further down instead, and a bot
    // is not held to what a player can make.
    if (!daily && claim.racer == RecordedRacer::Player) {
        if (const DecodeStatus made = checkRacerCanBeMade(*racer); !made) {
            return refuse(made.reason());
        }
    }
    const float best = racer->personalBests[static_cast<std::size_t>(event)];
    // Without a time in the claim the racer's own best stands in, and the comparison of the two
    // below then passes with a difference of 0.
    verdict.claimedTime = claim.claimedTime.value_or(best);
    // Written as a negated "greater than" so that a time that is not a number is refused along
    // with zero and the -1 of an event without a time.
    if (!(verdict.claimedTime > 0.0f)) {
        return refuse("the run comes with no time");
    }
    if (std::abs(best - verdict.claimedTime) > kCrossingTimeTolerance) {
        return refuse("the racer's best, " + seconds(best) + ", is not the time sent, " +
                      seconds(verdict.claimedTime));
    }

    // Built only now, so a claim that its texts already disprove costs no race session.
    Rerun rerun;
    RaceSession& session = rerun.session();
    RaceManager& rm = session.raceManager();
    const std::optional<int> lane = laneOfStart(rm, event, paths.posPathZ.front());
    if (!lane) {
        return refuse("the recording does not start on a starting line of the event");
    }
    verdict.lane = *lane;

    const bool bot = claim.racer == RecordedRacer::Bot;
    engine::GameObject& racerTemplate = rerun.makeTemplate(
        std::string(bot ? RaceVocabulary::BOT_BACK_END_TAG : RaceVocabulary::PLAYER_BACK_END_TAG));
    if (daily) {
        // Raced with the generated values themselves, as the player's game raced them.
        auto& att = *racerTemplate.getComponent<PlayerAttributes>();
        applyDailyChallengeRacer(att, *claim.dailyChallengeIteration);
        if (std::string why = refusedDailyRacer(*racer, att); !why.empty()) {
            return refuse(why);
        }
        // No recording is loaded into a daily-challenge racer, so its paths are made here; for the
        // others applyRacerTexts fills the record from both texts.
        att.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    } else if (const DecodeStatus applied = applyRacerTexts(racerTemplate, claim.racerData,
                                                            claim.pathData, event, std::nullopt);
               !applied) {
        return refuse("the racer does not load: " + applied.reason());
    }

    const InputRecording inputs{paths.rightInputPath, paths.leftInputPath, paths.hurdleInputPath};
    rm.fixedFirstLane = *lane;
    // A player is driven by the recorded inputs, while a bot runs from its recording through
    // botsFromRecordings. These settings go in before raceField sets up the race.
    rm.recordedPlayerInputs = bot ? nullptr : &inputs;
    rm.botsFromRecordings = bot;
    session.gc().raceField({&racerTemplate}, event);

    verdict.raced = true;
    MotionComparison motion(paths);
    // Allows 60 frames for every 100 recorded ticks plus the fixed reserve: a 1000-tick recording
    // gives 600 + 600 = 1200 frames. The limit ends the loop even if the race never starts.
    const int maxFrames = static_cast<int>(static_cast<float>(paths.pathLength) / 100.0f * 60.0f) +
                          kFramesBeyondRecording;
    const PlayerAttributes* att = nullptr;
    const PlayerAnimationV2* anim = nullptr;
    for (int frame = 0; frame < maxFrames; ++frame) {
        session.runFrame(engine::Time::kHeadlessFrameTime);
        // The field may not exist in the first frames. Until it does there is nothing to compare,
        // and the frames still count towards the limit.
        if (att == nullptr && !rm.racers.empty()) {
            att = rm.racers.front()->getComponent<PlayerAttributes>();
            anim = rm.racers.front()->getComponent<PlayerAnimationV2>();
        }
        if (att == nullptr) {
            continue;
        }
        if (rm.fStart) {
            verdict.reason = "the recording moves before the gun (a false start)";
            break;
        }
        const bool finished = anim->finished;
        // The end is exclusive. While racing, the ticks before raceTick are compared; at the
        // finish the rerun's own path length takes over, so that its last ticks are covered as
        // well.
        motion.upTo(*att, finished ? att->pathLength : rm.raceTick);
        // Tested before the finish, so a run that strays in its last ticks is refused even though
        // it crosses the line.
        if (motion.error() > kMotionTolerance) {
            verdict.reason = "the motion strays from the recording at tick " +
                             std::to_string(motion.worstTick());
            break;
        }
        if (finished) {
            verdict.simulatedTime = att->finishTime;
            verdict.simulatedTicks = att->pathLength;
            break;
        }
        // For a 1000-tick recording the race goes on through tick 1001 and stops at 1002.
        if (rm.raceTick > paths.pathLength + kLateTicks) {
            verdict.reason = "the run does not cross the line by the recording's end";
            break;
        }
    }
    verdict.motionError = motion.error();
    // A reason set inside the loop is final; the checks below are for runs that finished or ran
    // out of frames.
    if (!verdict.reason.empty()) {
        return verdict;
    }
    // simulatedTicks is filled in only at the finish, so 0 here means the frames ran out first.
    if (verdict.simulatedTicks == 0) {
        return refuse("the run does not cross the line");
    }
    // One tick either way is accepted: a 1000-tick recording may cross on 999, 1000 or 1001. The
    // loop only stops late runs, so an early crossing is caught here.
    if (std::abs(verdict.simulatedTicks - paths.pathLength) > kLateTicks) {
        return refuse("the run crosses on tick " + std::to_string(verdict.simulatedTicks) +
                      ", its recording ends on tick " + std::to_string(paths.pathLength));
    }
    if (std::abs(verdict.simulatedTime - verdict.claimedTime) > kCrossingTimeTolerance) {
        return refuse("the run crosses at " + seconds(verdict.simulatedTime) + ", not at " +
                      seconds(verdict.claimedTime));
    }
    verdict.reproduced = true;
    return verdict;
}

std::string describeVerdict(const RunVerdict& verdict) {
    std::string line = verdict.reproduced ? "reproduced" : "not reproduced: " + verdict.reason;
    // A claim refused before the race has no raced figures, so its line holds the reason alone.
    if (verdict.raced) {
        char figures[256];
        std::snprintf(figures, sizeof figures,
                      " (lane %d; sent %.3f s, raced %.3f s; crossing tick %d of a %d-tick "
                      "recording; motion within %.3f)",
                      verdict.lane, static_cast<double>(verdict.claimedTime),
                      static_cast<double>(verdict.simulatedTime), verdict.simulatedTicks,
                      verdict.recordedTicks, static_cast<double>(verdict.motionError));
        line += figures;
    }
    return line;
}

}  // namespace game
