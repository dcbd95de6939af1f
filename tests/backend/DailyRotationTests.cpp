/*
 * Checks how the service seeds its title data and moves the daily challenge on at UTC midnight.
 * Each rotation raises the iteration by one, stores the new date and clears the board the new
 * iteration will use, chosen by whether it is even or odd. Tests set the service's clock and then
 * either call advance() to look at once, restart the service, or let its own thread notice.
 * Results are read back through the same routes a game uses, so stored state and replies are
 * checked together.
 */
#include "backend/server/DailyRotation.h"

#include <chrono>
#include <thread>

#include "backend/protocol/Routes.h"
#include "tests/backend/ServerFixture.h"

namespace backend::test {
namespace {

// The fixture's clock starts at 2026-03-14T12:00:00Z.
constexpr std::int64_t kMidnightOf15th = 1773532800;  // 2026-03-15T00:00:00Z
// In seconds, the unit setTime() takes.
constexpr std::int64_t kDay = 24 * 60 * 60;
/// 1773489600 / 86400: UTC days from 1970-01-01 to 2026-03-14.
constexpr const char* kFirstIteration = "20526";

/// The service's world on a clock the tests move: the seeded title data and the daily
/// challenge's rotation, looked at on demand (the rotation's own thread looks only hourly
/// here, except where a test says otherwise).
class DailyRotationTests : public ServerFixture {
  protected:
    void SetUp() override {
        // Set before the base class starts the service, which reads it then. The hour between
        // looks keeps the rotation's thread from advancing ahead of a test.
        world_ = WorldSettings{"2.12", std::chrono::hours(1)};
        ServerFixture::SetUp();
    }

    // A fresh session for every read: the tests move the clock past the tickets' lifetime.
    json titleData() {
        return post(routes::kTitleData, json::object(), login("reader").ticket).body["data"];
    }
    using Board = std::vector<std::pair<std::string, std::int32_t>>;
    Board dailyBoard(const std::string& statistic) {
        const Reply reply =
            post(routes::kLeaderboard, {{"statistic", statistic}, {"start", 0}, {"max", 100}},
                 login("reader").ticket);
        Board entries;
        for (const json& entry : reply.body["entries"]) {
            entries.emplace_back(entry["accountId"], entry["value"]);
        }
        return entries;
    }
    // A missing key reads as an empty string, so a comparison fails instead of throwing.
    std::string iteration() { return titleData().value(DailyRotation::ITERATION_KEY, ""); }
    void setTitle(const std::string& key, const std::string& value) {
        ASSERT_EQ(admin(routes::kAdminTitleDataSet, {{"key", key}, {"value", value}}).status, 200);
    }
    // True only when a rotation took place. An error is recorded as a test failure and reported as
    // false, so it cannot pass for a rotation.
    bool advance() {
        auto advanced = server().dailyRotation()->advanceIfDue();
        EXPECT_TRUE(advanced.ok()) << (advanced.ok() ? "" : advanced.error().report());
        return advanced.ok() && advanced.value();
    }
};

TEST_F(DailyRotationTests, ANewDatabaseGetsWhatAGameReadsAndKeepsWhatAnOperatorSet) {
    // Compares the whole object, so an unexpected extra key fails as well as a missing one.
    EXPECT_EQ(titleData(), json({{"Most Recent Version", "2.12"},
                                 {"DailyChallengeIteration", kFirstIteration},
                                 {"DailyChallengeDate", "2026-03-14"},
                                 {"Player Count 60m", "0"},
                                 {"Player Count 100m", "0"},
                                 {"Player Count 200m", "0"},
                                 {"Player Count 400m", "0"},
                                 {"Player Count 110mH", "0"},
                                 {"Player Count 400mH", "0"},
                                 {"Player Count Total Score", "0"}}));

    setTitle("Most Recent Version", "2.13");
    setTitle("DailyChallengeIteration", "8");
    // Restarts on the same database: seeding may fill in missing keys but must not overwrite the
    // operator's two values.
    start();
    EXPECT_EQ(titleData()["Most Recent Version"], "2.13");
    EXPECT_EQ(iteration(), "8");
}

TEST_F(DailyRotationTests, PlayerCountsAreTheBoardsOfAnOlderDatabase) {
    stop();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Without world settings the service creates its database unseeded, which stands for one made
    // before title data was seeded. The later start with settings has to count the entries already
    // on the boards.
    world_.reset();
    start();
    submit(login("a"), "100m", -105000);
    submit(login("b"), "100m", -110000);
    submit(login("b"), "Total Score", 700);
    world_ = WorldSettings{"2.12", std::chrono::hours(1)};
    start();
    const json title = titleData();
    EXPECT_EQ(title["Player Count 100m"], "2");
    EXPECT_EQ(title["Player Count Total Score"], "1");
    EXPECT_EQ(title["Player Count 60m"], "0");
}

TEST_F(DailyRotationTests, AtMidnightTheIterationMovesOntoItsBoardClearedAndTheOtherBoardStays) {
    // Iteration 8 uses the even board, so c plays the current challenge while a and b are left
    // over on the odd board. Moving to 9 must clear the odd board and keep c's entry.
    setTitle("DailyChallengeIteration", "8");
    const Player a = login("a"), b = login("b"), c = login("c");
    submit(a, "DailyChallengeOdd", -100000);
    submit(b, "DailyChallengeOdd", -110000);
    submit(c, "DailyChallengeEven", -120000);

    // One second before midnight nothing is due; at midnight exactly, below, the rotation is.
    setTime(kMidnightOf15th - 1);
    EXPECT_FALSE(advance());
    EXPECT_EQ(iteration(), "8");

    setTime(kMidnightOf15th);
    EXPECT_TRUE(advance());
    EXPECT_EQ(iteration(), "9");
    EXPECT_EQ(titleData()["DailyChallengeDate"], "2026-03-15");
    EXPECT_EQ(dailyBoard("DailyChallengeOdd"), Board{});
    EXPECT_EQ(dailyBoard("DailyChallengeEven"), (Board{{c.id, -120000}}));

    // What is sent for the new challenge stays for the rest of its day.
    submit(b, "DailyChallengeOdd", -130000);
    setTime(kMidnightOf15th + kDay - 1);
    EXPECT_FALSE(advance());
    EXPECT_EQ(dailyBoard("DailyChallengeOdd"), (Board{{b.id, -130000}}));

    // Iteration 10 returns to the even board, so c's entry goes now, while b's from the day just
    // ended stays readable for one more day.
    setTime(kMidnightOf15th + kDay);
    EXPECT_TRUE(advance());
    EXPECT_EQ(iteration(), "10");
    EXPECT_EQ(dailyBoard("DailyChallengeEven"), Board{});
    EXPECT_EQ(dailyBoard("DailyChallengeOdd"), (Board{{b.id, -130000}}));
}

TEST_F(DailyRotationTests, AServiceDownOverMidnightsAdvancesOnceWhenItStartsAgain) {
    stop();
    // Five seconds into 2026-03-18, with four midnights passed since the first start. The
    // iteration still moves by one, from 20526 to 20527, while the date jumps to the current day.
    setTime(kMidnightOf15th + 3 * kDay + 5);
    start();
    EXPECT_EQ(iteration(), std::to_string(std::stoll(kFirstIteration) + 1));
    EXPECT_EQ(titleData()["DailyChallengeDate"], "2026-03-18");
    // The stored date is already today's, so a second start must not advance again.
    start();
    EXPECT_EQ(iteration(), std::to_string(std::stoll(kFirstIteration) + 1));
}

TEST_F(DailyRotationTests, TheRunningServiceAdvancesWithoutBeingAsked) {
    // Looks every 5 ms of real time, so the service's own thread should notice the moved clock
    // soon; this test never calls advance().
    world_ = WorldSettings{"2.12", std::chrono::milliseconds(5)};
    start();
    setTime(kMidnightOf15th + 1);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (iteration() == kFirstIteration && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(iteration(), std::to_string(std::stoll(kFirstIteration) + 1));
}

TEST_F(DailyRotationTests, WithoutAnOperatorTokenTheWorldStillRunsAndOutsideOperatorsAreRefused) {
    start(std::nullopt);
    // Iteration 20527 is odd, so this entry lies on the board that the coming midnight must clear.
    submit(login("a"), DailyRotation::boardOf(std::stoll(kFirstIteration) + 1), -100000);
    for (const std::string token : {"", "guess"}) {
        const Reply reply = admin(routes::kAdminTitleDataSet,
                                  {{"key", "DailyChallengeIteration"}, {"value", "1"}}, token);
        EXPECT_EQ(reply.status, 401) << token;
    }
    // The rotation works inside the service and needs no operator token, so it goes on although
    // the admin route refuses both callers.
    setTime(kMidnightOf15th);
    EXPECT_TRUE(advance());
    EXPECT_EQ(dailyBoard(DailyRotation::boardOf(std::stoll(kFirstIteration) + 1)), Board{});
}

TEST(DailyRotationBoards, EvenIterationsUseTheEvenBoard) {
    // Compares the text, since boardOf() returns a C string and EXPECT_EQ would compare pointers.
    EXPECT_STREQ(DailyRotation::boardOf(8), "DailyChallengeEven");
    EXPECT_STREQ(DailyRotation::boardOf(9), "DailyChallengeOdd");
}

}  // namespace
}  // namespace backend::test
