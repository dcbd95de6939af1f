// The service's side of verified runs, with a verifier the test scripts: which times need a
// run, what a refusal leaves, where runs are kept, and that racing runs again never holds up
// other calls while a flood is bounded.
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "backend/protocol/ApiError.h"
#include "backend/protocol/Routes.h"
#include "backend/server/RunVerifier.h"
#include "tests/backend/ServerFixture.h"

namespace backend::test {
namespace {

using namespace std::chrono_literals;

/// Reproduces a run whose text begins "honest", refuses any other; while held, every
/// verification waits until released.
class ScriptedVerifier : public RunVerifier {
  public:
    RunCheck verify(const SubmittedRun& run) const override {
        std::unique_lock lock(mutex_);
        seen_.push_back(run);
        changed_.notify_all();
        changed_.wait(lock, [this] { return !held_; });
        return run.ghostText.starts_with("honest") ? RunCheck{true, ""}
                                                   : RunCheck{false, "it crosses 0.5 s later"};
    }
    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    /// Waits until `count` runs have reached the verifier.
    bool awaitRuns(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return seen_.size() >= count; });
    }
    std::vector<SubmittedRun> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::vector<SubmittedRun> seen_;
    bool held_ = false;
};

class RunVerificationServiceTests : public ServerFixture {
  protected:
    void startVerifying(int threads = 2, std::size_t queueLimit = 64,
                        RateLimit runRate = RateLimit{100.0, 1.0}) {
        EmbeddedServerSettings settings = defaultSettings();
        settings.runVerifier = verifier;
        settings.verificationThreads = threads;
        settings.verificationQueueLimit = queueLimit;
        settings.runRateLimit = runRate;
        start(std::move(settings));
    }
    Reply sendTime(const Player& player, const std::string& board, std::int32_t value,
                   const std::optional<std::string>& run) {
        json update{{"name", board}, {"value", value}};
        if (run) {
            update["run"] = *run;
        }
        return post(routes::kStatisticsUpdate, {{"statistics", {update}}}, player.ticket);
    }

    std::shared_ptr<ScriptedVerifier> verifier = std::make_shared<ScriptedVerifier>();
};

// A time on a board of race times counts only with a run raced again to it, which the
// service then keeps as the board's ghost beside that best (never beside a slower time); a
// time without its run, or with a run that does not give it, gets 422 and stores nothing;
// no player writes a board's ghost key itself; other statistics need no run.
TEST_F(RunVerificationServiceTests, ATimeCountsOnlyWithItsReproducedRunWhichIsKeptBesideIt) {
    startVerifying();
    const Player player = login("device-a");
    for (const std::optional<std::string>& refused :
         {std::optional<std::string>(), std::optional<std::string>("forged run")}) {
        const Reply reply = sendTime(player, "100m", -105000, refused);
        EXPECT_EQ(reply.status, 422) << reply.body;
        EXPECT_EQ(errorCode(reply.body), errc::kRunNotReproduced);
    }
    EXPECT_TRUE(board("100m").empty());
    EXPECT_TRUE(playerData(player.id).empty());

    EXPECT_EQ(sendTime(player, "100m", -105000, "honest run 1").status, 200);
    EXPECT_EQ(board("100m"),
              (std::vector<std::pair<std::string, std::int32_t>>{{player.id, -105000}}));
    EXPECT_EQ(playerData(player.id)["RacerData_100m"]["value"], "honest run 1");
    EXPECT_EQ(sendTime(player, "100m", -110000, "honest run 2").status, 200);
    EXPECT_EQ(playerData(player.id)["RacerData_100m"]["value"], "honest run 1")
        << "a slower run does not replace the best's";
    EXPECT_EQ(sendTime(player, "100m", -101000, "honest run 3").status, 200);
    EXPECT_EQ(board("100m")[0].second, -101000);
    EXPECT_EQ(playerData(player.id)["RacerData_100m"]["value"], "honest run 3");

    const Reply ownWrite = post(routes::kPlayerDataWrite,
                                {{"data", {{"RacerData_100m", "forged run"}}}}, player.ticket);
    EXPECT_EQ(ownWrite.status, 403) << ownWrite.body;
    EXPECT_EQ(playerData(player.id)["RacerData_100m"]["value"], "honest run 3");

    EXPECT_EQ(sendTime(player, "Total Score", 1200, std::nullopt).status, 200);
    EXPECT_EQ(verifier->seen().size(), 4u) << "every run sent was raced, no other";
}

// A daily-challenge run is raced for the iteration whose board it is on: the current one, or
// the one before it when the board has just rotated.
TEST_F(RunVerificationServiceTests, ADailyRunIsRacedForTheIterationOfItsBoard) {
    startVerifying();
    const Player player = login("device-a");
    ASSERT_EQ(
        admin(routes::kAdminTitleDataSet, {{"key", "DailyChallengeIteration"}, {"value", "8"}})
            .status,
        200);
    EXPECT_EQ(sendTime(player, "DailyChallengeEven", -120000, "honest daily").status, 200);
    EXPECT_EQ(sendTime(player, "DailyChallengeOdd", -120000, "honest daily").status, 200);
    const std::vector<SubmittedRun> seen = verifier->seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].dailyChallengeIteration, 8);
    EXPECT_EQ(seen[1].dailyChallengeIteration, 7);
    EXPECT_EQ(playerData(player.id)["RacerData_DC"]["value"], "honest daily");
}

// While runs are being raced, every other call is answered; a run past the queue gets 503 at
// once, runs past an account's run limit 429, and neither changes a board.
TEST_F(RunVerificationServiceTests, RacingRunsHoldsUpNoOtherCallAndAFloodIsBounded) {
    startVerifying(1, 1, RateLimit{2.0, 0.001});
    const Player a = login("device-a");
    const Player b = login("device-b");
    const Player c = login("device-c");
    verifier->hold();
    auto racing = std::async(std::launch::async,
                             [&] { return sendTime(a, "100m", -105000, "honest a").status; });
    ASSERT_TRUE(verifier->awaitRuns(1));
    // One thread races a's run; of b's and c's, one waits in the queue and one is refused.
    std::vector<std::future<int>> more;
    more.push_back(std::async(std::launch::async,
                              [&] { return sendTime(b, "100m", -104000, "honest b").status; }));
    more.push_back(std::async(std::launch::async,
                              [&] { return sendTime(c, "100m", -103000, "honest c").status; }));
    const auto answered = [&more] {
        for (;;) {
            for (std::future<int>& f : more) {
                if (f.wait_for(10ms) == std::future_status::ready) {
                    return f.get();
                }
            }
        }
    };
    EXPECT_EQ(answered(), 503) << "answered while a run is still being raced";
    // Reads and logins are answered while the verifier still holds every run.
    EXPECT_EQ(
        post(routes::kLeaderboard, {{"statistic", "100m"}, {"start", 0}, {"max", 10}}, b.ticket)
            .status,
        200);
    EXPECT_FALSE(login("device-d").ticket.empty());
    EXPECT_TRUE(board("100m").empty());

    verifier->release();
    EXPECT_EQ(racing.get(), 200);
    for (std::future<int>& f : more) {
        if (f.valid()) {
            EXPECT_EQ(f.get(), 200);
        }
    }
    EXPECT_EQ(board("100m").size(), 2u);

    EXPECT_EQ(sendTime(a, "100m", -102000, "honest a2").status, 200);
    const Reply limited = sendTime(a, "100m", -101000, "honest a3");
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(board("100m")[0], (std::pair<std::string, std::int32_t>{a.id, -102000}));
}

}  // namespace
}  // namespace backend::test
