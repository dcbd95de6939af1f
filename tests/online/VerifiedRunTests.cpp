// The game against a service that races every best's run again before it counts: the local
// world as the app runs it, and sprintline-server as its own process.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/store/PreferenceStore.h"
#include "game/core/GhostText.h"
#include "game/flow/HeadlessRace.h"
#include "game/online/ScoreEncoding.h"
#include "game/race/UserRecords.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using game::RaceVocabulary;
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;

/// A run of the default racer, as a player of the game runs it.
const game::HeadlessRacerResult& honestRun() {
    static const game::HeadlessRacerResult run = [] {
        engine::PreferenceStore store(":memory:");
        game::HeadlessRaceSettings settings;
        settings.bots = 0;
        settings.store = &store;
        return game::runHeadlessRace(settings).racers.front();
    }();
    return run;
}

class VerifiedRunTest : public OnlineTest {
  protected:
    void SetUp() override {
        verifiedRuns_ = true;
        OnlineTest::SetUp();
    }
    static int refusals() {
        return engine::Log::count("The time was not accepted by the leaderboard");
    }
};

// An honest best enters the board with its run as the board's ghost. A forged best (the same
// run claimed 0.5 s faster) gets 422: the board and the player's data on the service stay as
// they were, the game keeps its record, tells the player, drops the package instead of
// keeping it to send again, and sends nothing more on its next start.
TEST_P(VerifiedRunTest, AnHonestBestEntersTheBoardAndAForgedOneIsRefusedAndNotSentAgain) {
    const game::HeadlessRacerResult& run = honestRun();
    ASSERT_GT(run.time, 0.0f);
    auto ada = startGame("ada");
    ASSERT_TRUE(ada->runUntil([&] { return ada->tallyhub().loggedIn; }));
    const std::string adaAccount = ada->tallyhub().thisUserTallyhubId;
    ASSERT_TRUE(ada->finishRun(k100m, run.ghostText, run.time));
    const Board honest{{adaAccount, game::ScoreEncoding::encodeTime(run.time)}};
    EXPECT_EQ(reader().board("100m"), honest);
    const auto adaData = reader().playerData(adaAccount);
    ASSERT_EQ(adaData.count("RacerData_100m"), 1u);
    EXPECT_EQ(game::splitGhostText(adaData.at("RacerData_100m"))->pathData,
              game::splitGhostText(run.ghostText)->pathData);
    EXPECT_EQ(adaData.count("RacerName_100m"), 1u);
    EXPECT_EQ(refusals(), 0);

    const float forged = run.time - 0.5f;
    {
        auto bob = startGame("bob");
        ASSERT_TRUE(bob->runUntil([&] { return bob->tallyhub().loggedIn; }));
        const std::string bobAccount = bob->tallyhub().thisUserTallyhubId;
        ASSERT_TRUE(bob->finishRun(k100m, run.ghostText, forged));
        EXPECT_EQ(refusals(), 1);
        EXPECT_GE(engine::Log::count("422 run_not_reproduced"), 1);
        EXPECT_EQ(engine::Log::count(std::string("notification: ") +
                                     game::OnlineServices::RUN_NOT_ACCEPTED),
                  1);
        EXPECT_EQ(reader().board("100m"), honest) << "the board is unchanged";
        EXPECT_TRUE(reader().playerData(bobAccount).count("RacerData_100m") == 0 &&
                    reader().playerData(bobAccount).count("RacerName_100m") == 0)
            << "nothing of the refused run is stored";
        EXPECT_NEAR(game::UserRecords(bob->store()).getUserRecordTime(k100m), forged, 1e-4f)
            << "the record stays the player's own";
        EXPECT_EQ(game::readKey(bob->store(), game::keys::unsentScore(k100m)), "NA")
            << "a refused package is not kept to be sent again";
        EXPECT_TRUE(bob->tallyhub().loggedIn) << "a refusal is not a lost session";
    }
    // The next start logs in, sends what is unsent (nothing) and checks for deleted scores,
    // which must not take the refused best for one the operator removed.
    auto again = startGame("bob");
    ASSERT_TRUE(again->runUntil([&] { return again->tallyhub().loggedIn; }));
    again->runFrames(120);
    EXPECT_EQ(refusals(), 1) << "the refused package is not sent again";
    EXPECT_NEAR(game::UserRecords(again->store()).getUserRecordTime(k100m), forged, 1e-4f);
    EXPECT_EQ(reader().board("100m"), honest);
}

INSTANTIATE_TEST_SUITE_P(RealService, VerifiedRunTest,
                         testing::Values(ServiceKind::Embedded, ServiceKind::Process),
                         [](const testing::TestParamInfo<ServiceKind>& info) {
                             return info.param == ServiceKind::Embedded ? "LocalWorld"
                                                                        : "ServerProcess";
                         });

// The operator's command races a ghost file again and says what came of it: its exit status
// tells a reproduced run from a refused one, and a file that is not there is an error, not a
// verdict.
TEST(ServerVerifyCommandTest, PrintsTheVerdictOfAGhostFile) {
    const game::HeadlessRacerResult& run = honestRun();
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / "sprintline-verify-command";
    std::filesystem::create_directories(dir);
    const std::filesystem::path ghost = dir / "honest.ghost";
    std::ofstream(ghost) << run.ghostText;
    char faster[32];
    std::snprintf(faster, sizeof faster, "%.3f", static_cast<double>(run.time - 0.05f));

    struct Case {
        std::string arguments;
        int exitStatus;
        std::string outputStart;
    };
    const std::vector<Case> cases{
        {"--event 100m " + ghost.string(), 0, "reproduced (lane 5; sent"},
        {"--event 100m --time " + std::string(faster) + " " + ghost.string(), 1,
         "not reproduced: the racer's best"},
        {"--event 200m " + ghost.string(), 1, "not reproduced:"},
        {"--event 100m " + (dir / "missing.ghost").string(), 1, "sprintline-server: "},
        {"--event 50m " + ghost.string(), 2, "Usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string command =
            std::string(SPRINTLINE_SERVER) + " verify " + c.arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            output.append(buffer, n);
        }
        const int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), c.exitStatus) << output;
        EXPECT_EQ(output.rfind(c.outputStart, 0), 0u) << output;
    }
}

}  // namespace
}  // namespace online_test
