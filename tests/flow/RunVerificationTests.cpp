#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "game/core/GhostText.h"
#include "game/core/NumberForms.h"
#include "game/core/PathFields.h"
#include "game/core/RacerFields.h"
#include "game/flow/DailyChallengeRacer.h"
#include "game/flow/HeadlessRace.h"
#include "game/flow/RunVerification.h"
#include "game/sim/OrientationController.h"
#include "tests/scene/FieldRaces.h"

namespace {

using game::RaceVocabulary;
using game::RecordedRacer;
using game::RunClaim;
using game::RunVerdict;

/// A finisher's run as the game sends it: its ghost text, whose run it is and its time.
struct SentRun {
    std::string ghostText;
    RecordedRacer racer = RecordedRacer::Player;
    float time = 0.0f;
    int lane = 0;
};

std::vector<SentRun> finishersOf(const game::HeadlessRaceResult& result) {
    std::vector<SentRun> runs;
    for (const game::HeadlessRacerResult& r : result.racers) {
        if (!r.ghostText.empty()) {
            runs.push_back({r.ghostText,
                            r.kind == "Bot" ? RecordedRacer::Bot : RecordedRacer::Player, r.time,
                            r.lane});
        }
    }
    return runs;
}

RunVerdict verify(const SentRun& run, game::RaceEvent event) {
    const game::Decoded<game::GhostTextParts> parts = game::splitGhostText(run.ghostText);
    EXPECT_TRUE(parts.ok());
    RunClaim claim;
    claim.raceEvent = event;
    claim.racerData = parts->racerData;
    claim.pathData = parts->pathData;
    claim.claimedTime = run.time;
    claim.racer = run.racer;
    return game::verifyRun(claim);
}

class RunVerificationTest : public testing::TestWithParam<game::RaceEvent> {};

// Every finisher's run, the scripted player's and each bot's, raced again alone in the lane
// it ran in from nothing but its ghost text, crosses on its own tick at its own time with
// its recorded motion.
TEST_P(RunVerificationTest, EveryFinishersRunRacesAgainToItsTime) {
    const game::RaceEvent event = GetParam();
    const std::vector<SentRun> runs = finishersOf(scene_test::FieldRace(event).withPlayer(3).run());
    ASSERT_EQ(runs.size(), 4u);
    for (const SentRun& run : runs) {
        SCOPED_TRACE("lane " + std::to_string(run.lane));
        const RunVerdict verdict = verify(run, event);
        EXPECT_TRUE(verdict.reproduced) << game::describeVerdict(verdict);
        EXPECT_EQ(verdict.simulatedTicks, verdict.recordedTicks);
        EXPECT_NEAR(verdict.simulatedTime, run.time, 1e-4f);
        EXPECT_LE(verdict.motionError, game::kMotionTolerance);
        if (game::OrientationController::IsBendEvent(event)) {
            EXPECT_EQ(verdict.lane, run.lane) << "a staggered start names its lane";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEvent, RunVerificationTest,
                         testing::ValuesIn(RaceVocabulary::GetAllRaceEventsArray()),
                         [](const testing::TestParamInfo<game::RaceEvent>& info) {
                             return "Event" + RaceVocabulary::RaceEventToString(info.param);
                         });

/// The halves of a ghost text, each edited and joined again.
std::string edited(const std::string& ghostText,
                   const std::function<void(game::RacerFields&)>& racer,
                   const std::function<void(game::PathFields&)>& paths) {
    const game::Decoded<game::GhostTextParts> parts = game::splitGhostText(ghostText);
    game::Decoded<game::RacerFields> fields = game::decodeRacerFields(parts->racerData);
    game::Decoded<game::PathFields> recording = game::decodePathFields(parts->pathData);
    EXPECT_TRUE(fields.ok() && recording.ok());
    if (racer) {
        racer(*fields);
    }
    if (paths) {
        paths(*recording);
    }
    return game::encodeRacerFields(*fields) + "&" +
           game::encodePathFields(game::viewOf(*recording), false);
}

class ForgedRunTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::PreferenceStore store(":memory:");
        game::HeadlessRaceSettings settings;
        settings.bots = 0;
        settings.store = &store;
        hundred = finishersOf(game::runHeadlessRace(settings)).front();
        settings.raceEvent = RaceVocabulary::RACE_EVENT_200M;
        twoHundred = finishersOf(game::runHeadlessRace(settings)).front();
    }
    static inline SentRun hundred;
    static inline SentRun twoHundred;
};

// An honest run is the baseline; every forgery of it is refused, each for its own reason: a
// time claimed 0.05 s faster (with the racer's best edited to match), the inputs of one tick
// edited, the recorded motion edited, inflated stats, the racer of another event's run, the
// run of another event, a recording cut short or cut off in its text, a hurdle input in a
// flat race, a lean lock no player has.
TEST_F(ForgedRunTest, EveryForgeryOfAnHonestRunIsRefused) {
    constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;
    const RunVerdict honest = verify(hundred, k100m);
    ASSERT_TRUE(honest.reproduced) << game::describeVerdict(honest);
    const std::int32_t n = honest.recordedTicks;
    const auto firstPress = [](const game::PathFields& p) {
        const auto right = std::find(p.rightInputPath.begin(), p.rightInputPath.end(), 1);
        const auto left = std::find(p.leftInputPath.begin(), p.leftInputPath.end(), 1);
        return static_cast<std::size_t>(
            std::min(right - p.rightInputPath.begin(), left - p.leftInputPath.begin()));
    };
    const std::string racerOf200 =
        std::string(game::splitGhostText(twoHundred.ghostText)->racerData);
    const std::string pathsOf100 = std::string(game::splitGhostText(hundred.ghostText)->pathData);

    struct Case {
        const char* forgery;
        SentRun run;
        const char* reason;
    };
    const float faster = hundred.time - 0.05f;
    const std::vector<Case> cases{
        {"a time 0.05 s faster",
         {edited(
              hundred.ghostText, [&](game::RacerFields& r) { r.personalBests[k100m] = faster; },
              nullptr),
          RecordedRacer::Player, faster},
         "crosses at"},
        {"the inputs of one tick",
         {edited(hundred.ghostText, nullptr,
                 [&](game::PathFields& p) {
                     const std::size_t t = firstPress(p);
                     p.rightInputPath[t] = p.leftInputPath[t] = 0;
                 }),
          RecordedRacer::Player, hundred.time},
         "strays"},
        {"the recorded motion",
         {edited(hundred.ghostText, nullptr,
                 [&](game::PathFields& p) {
                     for (std::int32_t t = n / 2; t < n / 2 + 50; ++t) {
                         p.velMagPath[static_cast<std::size_t>(t)] *= 1.1f;
                     }
                 }),
          RecordedRacer::Player, hundred.time},
         "strays"},
        {"inflated stats",
         {edited(
              hundred.ghostText, [](game::RacerFields& r) { r.POWER *= 1.05f; }, nullptr),
          RecordedRacer::Player, hundred.time},
         "cannot make"},
        {"the racer of a 200 m run",
         {racerOf200 + "&" + pathsOf100, RecordedRacer::Player, hundred.time},
         "best"},
        {"a 200 m run",
         {edited(
              twoHundred.ghostText,
              [&](game::RacerFields& r) { r.personalBests[k100m] = twoHundred.time; }, nullptr),
          RecordedRacer::Player, twoHundred.time},
         "starting line"},
        {"a recording cut short",
         {edited(hundred.ghostText, nullptr, [&](game::PathFields& p) { p.pathLength = n / 2; }),
          RecordedRacer::Player, hundred.time},
         "does not cross"},
        {"a path cut off in its text",
         {hundred.ghostText.substr(0, hundred.ghostText.size() / 2), RecordedRacer::Player,
          hundred.time},
         "path data"},
        {"a hurdle input in a flat race",
         {std::string(game::splitGhostText(hundred.ghostText)->racerData) + "&" +
              [&] {
                  game::PathFields p = *game::decodePathFields(pathsOf100);
                  p.hurdleInputPath[static_cast<std::size_t>(n / 2)] = 1;
                  return game::encodePathFields(game::viewOf(p), true);
              }(),
          RecordedRacer::Player, hundred.time},
         "hurdle"},
        {"a locked lean",
         {edited(hundred.ghostText, nullptr, [&](game::PathFields& p) { p.leanLockTick = n / 2; }),
          RecordedRacer::Player, hundred.time},
         "lean"},
    };
    for (const Case& c : cases) {
        const RunVerdict verdict = verify(c.run, k100m);
        EXPECT_FALSE(verdict.reproduced) << c.forgery;
        EXPECT_NE(verdict.reason.find(c.reason), std::string::npos)
            << c.forgery << ": " << verdict.reason;
    }
}

// Runs raced again on several threads at once come out as they do one at a time: the races
// share no state (the shared generator, the first-time and session flags are per thread).
TEST_F(ForgedRunTest, RunsRacedAgainSideBySideOnThreadsComeOutAsAlone) {
    const std::vector<SentRun> runs{hundred, twoHundred, hundred, twoHundred};
    const std::vector<game::RaceEvent> events{
        RaceVocabulary::RACE_EVENT_100M, RaceVocabulary::RACE_EVENT_200M,
        RaceVocabulary::RACE_EVENT_100M, RaceVocabulary::RACE_EVENT_200M};
    std::vector<RunVerdict> alone;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        alone.push_back(verify(runs[i], events[i]));
    }
    std::vector<RunVerdict> together(runs.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        threads.emplace_back([&, i] { together[i] = verify(runs[i], events[i]); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_TRUE(together[i].reproduced) << game::describeVerdict(together[i]);
        EXPECT_EQ(game::describeVerdict(together[i]), game::describeVerdict(alone[i]));
    }
}

// A daily-challenge run counts only as a run of its own iteration: raced with the racer
// generated for it, in the iteration's event; claimed for another iteration it is refused.
TEST(DailyChallengeRunTest, RacesAgainWithTheIterationsRacerAndOnlyForItsIteration) {
    constexpr std::int32_t kIteration = 9;
    engine::PreferenceStore store(":memory:");
    game::HeadlessRaceSettings settings;
    settings.bots = 0;
    settings.store = &store;
    settings.raceEvent = RaceVocabulary::GetRaceEventFromRandomSeed(kIteration);
    settings.hurdleInput = game::hurdleScript(settings.raceEvent, 1.6f, 0.4f);
    settings.playerRacer = [](game::PlayerAttributes& att) {
        game::applyDailyChallengeRacer(att, kIteration);
    };
    const SentRun run = finishersOf(game::runHeadlessRace(settings)).front();
    const game::Decoded<game::GhostTextParts> parts = game::splitGhostText(run.ghostText);
    RunClaim claim;
    claim.raceEvent = settings.raceEvent;
    claim.racerData = parts->racerData;
    claim.pathData = parts->pathData;
    claim.claimedTime = run.time;
    claim.dailyChallengeIteration = kIteration;
    const RunVerdict daily = game::verifyRun(claim);
    EXPECT_TRUE(daily.reproduced) << game::describeVerdict(daily);
    EXPECT_EQ(daily.simulatedTicks, daily.recordedTicks);

    // Another iteration of the same event has another racer.
    std::int32_t other = kIteration + 1;
    while (RaceVocabulary::GetRaceEventFromRandomSeed(other) != settings.raceEvent) {
        ++other;
    }
    claim.dailyChallengeIteration = other;
    const RunVerdict otherRacer = game::verifyRun(claim);
    EXPECT_FALSE(otherRacer.reproduced);
    EXPECT_NE(otherRacer.reason.find("not the daily challenge's"), std::string::npos)
        << otherRacer.reason;
}

// The race a player runs does not depend on what the game did before it (menus, earlier
// races, a false start and its rerun): a run after a false start races again to its time.
TEST(RunAfterAFalseStartTest, RacesAgainToItsTime) {
    engine::PreferenceStore store(":memory:");
    game::HeadlessRaceSettings settings;
    settings.bots = 1;
    settings.store = &store;
    settings.framesBefore = 101;
    bool jumped = false;
    settings.input = [&jumped](int sinceGun) {
        if (sinceGun < 0) {
            const bool jump = !jumped && sinceGun == -1;
            return game::ScriptedLegs{jump, false};
        }
        jumped = true;
        return game::scriptedPlayer(sinceGun);
    };
    const game::HeadlessRaceResult result = game::runHeadlessRace(settings);
    ASSERT_EQ(result.falseStarts, 1);
    const std::vector<SentRun> runs = finishersOf(result);
    const auto player = std::find_if(runs.begin(), runs.end(), [](const SentRun& r) {
        return r.racer == RecordedRacer::Player;
    });
    ASSERT_NE(player, runs.end());
    const RunVerdict verdict = verify(*player, settings.raceEvent);
    EXPECT_TRUE(verdict.reproduced) << game::describeVerdict(verdict);
    EXPECT_EQ(verdict.simulatedTicks, verdict.recordedTicks);
}

}  // namespace
