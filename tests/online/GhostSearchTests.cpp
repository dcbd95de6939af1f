// The search for other players' ghosts before a race: near the player's rank on an event's
// board, on the daily board, with the player's own entry left out, and every way it cannot
// go on ending it as a failure that changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "game/core/RacerDataFormat.h"
#include "game/flow/HeadlessRace.h"
#include "game/flow/RacerIds.h"
#include "game/online/world/WorldSeeder.h"
#include "tests/online/FakeServiceTest.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using game::RaceVocabulary;
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;
// What a failed search leaves in the log; the failure test expects it exactly once.
constexpr const char* kNoOpponents = "notification: Couldn't get opponents, lost connection";

/// Ghost texts of finished runs: a 100 m of `count` bots.
std::vector<std::string> ghostTexts(int count, game::RaceEvent event = k100m) {
    // A race is really run, without a player, so the texts are ones the game can decode. Callers
    // index the result up to count - 1.
    game::HeadlessRaceSettings settings;
    settings.raceEvent = event;
    settings.withPlayer = false;
    settings.bots = count;
    settings.botDifficulty = 0.9f;
    std::vector<std::string> texts;
    for (const game::HeadlessRacerResult& racer : game::runHeadlessRace(settings).racers) {
        texts.push_back(racer.ghostText);
    }
    return texts;
}

/// The ids a search stored for the opponent loader.
std::vector<std::string> foundIds(Installation& game, game::RaceEvent event) {
    std::vector<std::string> ids;
    // Works on a copy, so the store keeps its list. "a*b*" gives a and b and leaves nothing; a
    // last id without its * would stay behind and fail the check below.
    std::string text = game::readKey(game.store(), game::keys::foundOnlineRacers(event));
    for (std::size_t at = text.find('*'); at != std::string::npos; at = text.find('*')) {
        ids.push_back(text.substr(0, at));
        text.erase(0, at + 1);
    }
    EXPECT_TRUE(text.empty()) << "every id is followed by *";
    return ids;
}

// True says that the search ended, not that it found anyone; ghostSearchFailed() tells the two
// apart.
bool fetch(Installation& game, game::RaceEvent event, bool daily) {
    game.services().FetchNewGhosts(event, daily);
    return game.runUntil([&] { return game.services().ghostFetchFinished(); });
}

// Runs against the service kind given as the test parameter, with real boards, unlike the fake
// further down.
class GhostSearchTest : public OnlineTest {
  protected:
    std::unique_ptr<Installation> loggedInGame(const std::string& name,
                                               const std::string& serviceUrl = "") {
        auto game = startGame(name, serviceUrl);
        // EXPECT, because ASSERT does not compile in a function that returns a value. The frames
        // after the login give start-up work time to run.
        EXPECT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
        game->runFrames(30);
        return game;
    }
    // Fills the boards of `events` with generated players through the service's own url, so a
    // search has others to find.
    void seedBoard(int players, std::vector<game::RaceEvent> events = {k100m}) {
        game::WorldSeedSettings settings;
        settings.url = url();
        settings.world.players = players;
        settings.world.events = std::move(events);
        const game::WorldSeedResult seeded = game::seedWorld(settings);
        ASSERT_TRUE(seeded.ok()) << seeded.error;
    }
};

TEST_P(GhostSearchTest, ASearchNearThePlayerDownloadsOthersAsSavedRacersOfTheEvent) {
    seedBoard(40);
    auto game = loggedInGame("me");
    // The finished race puts the player on the board, which gives the search a rank to look around
    // and an own entry to leave out.
    ASSERT_TRUE(game->finishRace(k100m, 11.2f));
    ASSERT_EQ(game::readKey(game->store(), game::keys::newGhostsNeeded(k100m)), 1)
        << "start-up asks for new ghosts";
    ASSERT_TRUE(fetch(*game, k100m, false));
    EXPECT_FALSE(game->services().ghostSearchFailed(k100m));

    const std::vector<std::string> ids = foundIds(*game, k100m);
    ASSERT_EQ(ids.size(), 7u);
    const std::string saved = game::readKey(game->store(), game::keys::savedRacerIdsOfEvent(k100m));
    for (const std::string& id : ids) {
        // The prefix stands twice in a stored id, and the check pins it in that form.
        EXPECT_TRUE(id.starts_with("FoundOnlineRacer_FoundOnlineRacer_")) << id;
        // A found id also has to be in the event's saved list, beside the list for the opponent
        // loader.
        EXPECT_TRUE(game::RacerIds::listContains(saved, id)) << id;
        engine::GameObject* racer =
            game->gc().loadRacer(id, k100m, RaceVocabulary::GHOST_BACK_END_TAG, false, false);
        ASSERT_NE(racer, nullptr) << id;
        const auto& att = *racer->getComponent<game::PlayerAttributes>();
        EXPECT_NE(att.racerName, "Ada") << "never the player's own racer";
        for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            // A downloaded racer has a best time for the searched event and zero for the others.
            EXPECT_EQ(att.personalBests[static_cast<std::size_t>(e)] > 0.0f, e == k100m);
        }
    }
    // Success clears the request for new ghosts and stamps the download with the device clock. The
    // failure test below checks that neither happens there.
    EXPECT_EQ(game::readKey(game->store(), game::keys::newGhostsNeeded(k100m)), 0);
    EXPECT_EQ(game::readKey(game->store(), game::keys::lastGhostDownload(k100m)),
              game->gc().deviceClock->currentSecond());
    EXPECT_EQ(engine::Log::count("Started all 7 downloads."), 1);
    EXPECT_EQ(engine::Log::count("Ghosts downloaded!"), 1);
}

TEST_P(GhostSearchTest, TheDailyPageOfSevenLeavesThePlayerOut) {
    const ServiceReader service = reader();
    // Iteration 9 goes with the DailyChallengeOdd board filled below, and it is the number later
    // passed to setLastParticipatedIteration().
    service.setTitle("DailyChallengeIteration", "9");
    // Seven ghosts serve nine players: i % 7 gives players 7 and 8 the ghosts of 0 and 1.
    const std::vector<std::string> ghosts = ghostTexts(7);
    for (int i = 0; i < 9; ++i) {
        const auto other =
            service.login("daily-" + std::to_string(i), "Daily " + std::to_string(i));
        service.writeData(other,
                          {{"RacerName_DC", "Dee " + std::to_string(i)}, {"FlagNumber", "4"}});
        // 10.0 s, 10.1 s, ...: the player's 10.25 s comes fourth (position 3).
        service.submit(other, "DailyChallengeOdd", -100000 - i * (i < 3 ? 1000 : 5000),
                       ghosts[static_cast<std::size_t>(i % 7)]);
    }
    auto game = loggedInGame("me");
    // The daily event is known only after this information has arrived, so it has to be fetched
    // before the race is run.
    game->tallyhub().UpdateDailyChallengeInfo();
    ASSERT_TRUE(game->runUntil([&] { return game->tallyhub().dailyChallengeInfoRetrieveSuccess; }));
    const game::RaceEvent daily = game->tallyhub().dailyChallengeRaceEvent;
    game->services().setLastParticipatedIteration(9);
    ASSERT_TRUE(game->finishRace(daily, 10.25f, true));
    // The position is confirmed before the search. If the player's entry were not among the first
    // seven, the count of six below would mean something else.
    const auto own = game->tallyhub().getThisUserLeaderboardInfo(daily, true);
    ASSERT_TRUE(game->runUntil([&] { return own->done(); }));
    ASSERT_EQ(own->thisUserPosition, 3);

    ASSERT_TRUE(fetch(*game, daily, true));
    EXPECT_EQ(foundIds(*game, daily).size(), 6u) << "positions 0 to 6 less the player's own";
    // The daily challenge has a flag of its own, apart from the one kept per event.
    EXPECT_EQ(game::readKey(game->store(), game::keys::newGhostsNeededDailyChallenge), 0);
    const auto pages = game->tallyhub().getLeaderboard(daily, 0, 7, true);
    ASSERT_TRUE(game->runUntil([&] { return pages->done(); }));
    // The page carries the racer name from the player data, "Dee 0", and not only the login name
    // "Daily 0".
    EXPECT_NE(pages->leaderboardString.find("*Dee 0*"), std::string::npos);
}

// The TEST_P bodies above run only through this line, here once each.
INSTANTIATE_TEST_SUITE_P(EmbeddedService, GhostSearchTest,
                         ::testing::Values(ServiceKind::Embedded));

/// Searches against a service whose board the test sets.
class GhostSearchAgainstAFakeTest : public FakeServiceTest {
  protected:
    /// A board of five: the player's own entry (its id in `ownId`) on top, four others with
    /// ghosts, and the count.
    void boardOfFive(const std::string& ownId) {
        // Four ghosts for four others; the player's entry reuses the first. It has to be as
        // downloadable as the rest, or a search that failed to leave it out would still look
        // right.
        const std::vector<std::string> ghosts = ghostTexts(4);
        std::vector<nlohmann::json> entries{FakeService::entry(ownId, 0, -95000, "Me")};
        for (int i = 1; i <= 4; ++i) {
            const std::string id = "OTHER" + std::to_string(i);
            // 10.1 s to 10.4 s, behind the 9.5 s of the top entry, so values and positions agree.
            entries.push_back(FakeService::entry(id, i, -100000 - i * 1000, "Other"));
            fake_->setPlayerData(id, {{"RacerName_100m", "Other " + std::to_string(i)},
                                      {"RacerData_100m", ghosts[static_cast<std::size_t>(i - 1)]},
                                      {"FlagNumber", "9"}});
        }
        fake_->setPlayerData(
            ownId, {{"RacerName_100m", "Me"}, {"RacerData_100m", ghosts[0]}, {"FlagNumber", "9"}});
        fake_->setBoard("100m", entries);
        // Filed under the login account, whose id need not equal `ownId`. The fake compares ids
        // exactly, so when they differ the around-player answer is this entry.
        fake_->setOwnEntry("100m", FakeService::entry(fake_->account, 0, -95000, "Me"));
        // Title values are text, and this one has to match the number of entries on the board.
        fake_->setTitle("Player Count 100m", "5");
    }
};

TEST_F(GhostSearchAgainstAFakeTest, OnABoardOfFiveThePlayersOwnEntryInAnotherCaseIsLeftOut) {
    // Set before start(), because the login reply carries it. The board holds the same id in
    // capitals.
    fake_->account = "abcdef0123456789";
    boardOfFive("ABCDEF0123456789");
    Installation& game = start();
    ASSERT_TRUE(fetch(game, k100m, false));
    EXPECT_FALSE(game.services().ghostSearchFailed(k100m)) << "five draws from four positions end";
    const std::vector<std::string> ids = foundIds(game, k100m);
    // The board has no more than four others, so the search has to settle for fewer than the seven
    // it finds on a large board.
    EXPECT_EQ(ids.size(), 4u);
    std::set<std::string> names;
    // The set drops repeats, so four names mean four different racers, not one downloaded twice.
    for (const std::string& id : ids) {
        engine::GameObject* racer =
            game.gc().loadRacer(id, k100m, RaceVocabulary::GHOST_BACK_END_TAG, false, false);
        ASSERT_NE(racer, nullptr);
        names.insert(racer->getComponent<game::PlayerAttributes>()->racerName);
    }
    EXPECT_EQ(names.size(), 4u) << "each of the four others once, never the player";
}

TEST_F(GhostSearchAgainstAFakeTest, ASearchThatCannotGoOnEndsFailedAndChangesNoKey) {
    struct Case {
        const char* what;
        std::function<void(FakeService&)> breakIt;
    };
    // Each case breaks one thing the search reads: the player's rank, the board's size or the
    // candidates' pages. The last sends valid JSON of the wrong shape with a good status.
    const Case cases[] = {
        {"the player's own entry cannot be read",
         [](FakeService& f) { f.setStatus(backend::routes::kLeaderboardAround, 500); }},
        {"the title data's count does not read",
         [](FakeService& f) { f.setTitle("Player Count 100m", "many"); }},
        {"no candidate's page comes back",
         [](FakeService& f) { f.setStatus(backend::routes::kLeaderboard, 500); }},
        {"the own entry's reply is not a board",
         [](FakeService& f) { f.setRaw(backend::routes::kLeaderboardAround, "{\"entries\":7}"); }},
    };
    for (const Case& c : cases) {
        // The game goes before the service it talks to. A new service also drops the previous
        // case's setting, which has no other way back.
        game_.reset();
        fake_ = std::make_unique<FakeService>();
        boardOfFive("OTHER0");
        Installation& game = start();
        // Broken only after start(), so login and start-up succeed and the search alone meets the
        // fault.
        c.breakIt(*fake_);
        // Cleared after start-up, so the count at the end covers the search alone.
        engine::Log::clear();
        const std::int32_t stamp =
            game::readKey(game.store(), game::keys::lastGhostDownload(k100m));
        // The largest value stands for no download so far. The cases share one install folder, so
        // the check also shows that the case before left no stamp.
        ASSERT_EQ(stamp, std::numeric_limits<std::int32_t>::max());
        ASSERT_TRUE(fetch(game, k100m, false)) << c.what << ": the search must end";
        EXPECT_TRUE(game.services().ghostSearchFailed(k100m)) << c.what;
        EXPECT_EQ(game::readKey(game.store(), game::keys::foundOnlineRacers(k100m)), "") << c.what;
        // Still 1, so new ghosts remain asked for after a failure.
        EXPECT_EQ(game::readKey(game.store(), game::keys::newGhostsNeeded(k100m)), 1) << c.what;
        EXPECT_EQ(game::readKey(game.store(), game::keys::lastGhostDownload(k100m)), stamp)
            << c.what;
        EXPECT_EQ(engine::Log::count(kNoOpponents), 1) << c.what;
    }
}

}  // namespace
}  // namespace online_test
