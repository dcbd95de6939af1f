// A living world of simulated players on the real service: their ghosts race as their board
// times say, the same seed gives the same world on any number of threads, a world is seeded
// once, and a race against it is filled with its ghosts and the one the player picked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/core/GhostText.h"
#include "game/core/RacerFields.h"
#include "game/flow/HeadlessRace.h"
#include "game/online/BoardText.h"
#include "game/online/LeaderboardEntryButtonController.h"
#include "game/online/ScoreEncoding.h"
#include "game/online/world/WorldSeeder.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using game::RaceVocabulary;
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;
/// A ghost crosses within one tick of its recorded run; the board keeps tenths of a
/// millisecond.
constexpr float kCrossingTolerance = 0.01f + 1e-4f;

class LocalWorldTest : public OnlineTest {
  protected:
    // Seeds the service under test with a world of this many players. The fixed date keeps the run
    // independent of the clock, and two calls with the same arguments describe the same world.
    game::WorldSeedResult seed(int players, std::vector<game::RaceEvent> events = {k100m}) {
        game::WorldSeedSettings settings;
        settings.url = url();
        settings.world.players = players;
        settings.world.events = std::move(events);
        settings.world.today = "3/14/2026";
        return game::seedWorld(settings);
    }
    std::unique_ptr<Installation> loggedInGame(const std::string& name) {
        auto game = startGame(name);
        EXPECT_TRUE(game->runUntil([&] { return game->tallyhub().loggedIn; }));
        game->runFrames(30);
        return game;
    }
};

TEST_P(LocalWorldTest, DownloadedGhostsCrossWhenTheirBoardEntriesSay) {
    const game::WorldSeedResult seeded = seed(24);
    ASSERT_TRUE(seeded.ok()) << seeded.error;
    EXPECT_EQ(seeded.playersUploaded, 24);
    auto game = loggedInGame("me");
    game::TallyhubManager& tallyhub = game->tallyhub();

    // Seven is the number of ghosts that fit beside the player in a race of eight.
    const auto page = tallyhub.getLeaderboard(k100m, 0, 7, false);
    ASSERT_TRUE(game->runUntil([&] { return page->done(); }));
    const std::vector<game::PageEntry> entries = game::parsePageString(page->leaderboardString);
    ASSERT_EQ(entries.size(), 7u);
    game::HeadlessRaceSettings race;
    // No bots, so the field is made up of the downloaded ghosts.
    race.bots = 0;
    // Keyed by the racer id inside the ghost text, not by the account id, because the race results
    // know racers by that id.
    std::map<std::string, float> boardTimes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto entry = tallyhub.getLeaderboardEntryInfo(k100m, entries[i].accountId,
                                                            static_cast<int>(i), false);
        ASSERT_TRUE(game->runUntil([&] { return entry->done(); }));
        ASSERT_TRUE(entry->succeeded) << entries[i].accountId;
        // The ghost text is split first, then its racer part is decoded to get the id. Both steps
        // can come back empty, hence an assertion before each is used.
        const auto parts = game::splitGhostText(entry->userRacerData);
        ASSERT_TRUE(parts);
        const auto fields = game::decodeRacerFields(parts->racerData);
        ASSERT_TRUE(fields);
        // Turns the board's negated value back into seconds, the unit of crossingTime: -100000
        // becomes 10 s.
        boardTimes[fields->id] = game::ScoreEncoding::decodeTime(entry->userScore);
        race.ghostTexts.push_back(entry->userRacerData);
    }

    const game::HeadlessRaceResult result = game::runHeadlessRace(race);
    // A refused ghost would be absent from the results and so escape the comparison below.
    EXPECT_TRUE(result.refusedGhosts.empty());
    int ghosts = 0;
    for (const game::HeadlessRacerResult& racer : result.racers) {
        if (racer.kind != "Ghost") {
            continue;
        }
        ++ghosts;
        // Asserted before the lookup, since operator[] on a map would insert an unknown id with
        // time 0 and hide the real fault.
        ASSERT_EQ(boardTimes.count(racer.id), 1u) << racer.id;
        EXPECT_LE(std::abs(racer.crossingTime - boardTimes[racer.id]), kCrossingTolerance)
            << racer.name << " crossed at " << racer.crossingTime << ", its board time is "
            << boardTimes[racer.id];
    }
    // Without this count the loop would also pass if no ghost had raced.
    EXPECT_EQ(ghosts, 7);
}

TEST_P(LocalWorldTest, AWorldIsSeededOnceAndTheSameSeedGivesTheSameWorld) {
    ASSERT_TRUE(seed(10).ok());
    // Seeding again succeeds but adds nothing: the result says alreadySeeded, and the board still
    // holds 10 entries rather than 20.
    const game::WorldSeedResult again = seed(10);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_TRUE(again.alreadySeeded);
    EXPECT_EQ(reader().board("100m").size(), 10u);

    // This half simulates players directly, without the service. Between the two calls just the
    // thread count changes, so a difference must come from how the work was shared out.
    game::SimulatedWorldSettings world;
    world.players = 9;
    world.events = {RaceVocabulary::RACE_EVENT_110MH};
    world.threads = 1;
    const std::vector<game::SimulatedPlayer> alone = game::simulatePlayers(world);
    world.threads = 4;
    const std::vector<game::SimulatedPlayer> side = game::simulatePlayers(world);
    ASSERT_EQ(alone.size(), side.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i].racerName, side[i].racerName);
        EXPECT_EQ(alone[i].flagNumber, side[i].flagNumber);
        EXPECT_GE(alone[i].difficulty, 0.65f);
        EXPECT_LE(alone[i].difficulty, 1.0f);
        EXPECT_EQ(alone[i].totalScore, side[i].totalScore);
        for (std::size_t e = 0; e < alone[i].runs.size(); ++e) {
            // A player may have no run for an event. Both worlds must agree on that before either
            // run is read.
            ASSERT_EQ(alone[i].runs[e].has_value(), side[i].runs[e].has_value()) << i << " " << e;
            if (alone[i].runs[e]) {
                // Compared exactly, with no tolerance: the simulation must give the same floats
                // whichever thread ran it.
                EXPECT_EQ(alone[i].runs[e]->time, side[i].runs[e]->time);
                EXPECT_EQ(alone[i].runs[e]->ghostText, side[i].runs[e]->ghostText);
                EXPECT_EQ(alone[i].runs[e]->date, side[i].runs[e]->date);
            }
        }
    }
}

TEST_P(LocalWorldTest, ARaceAgainstTheWorldHoldsItsGhostsAndTheOneThePlayerPicked) {
    ASSERT_TRUE(seed(24).ok());
    auto game = loggedInGame("me");
    game::GlobalController& gc = game->gc();
    // The race draws on downloaded ghosts in this mode, so the test stops here if a new game
    // starts in another.
    ASSERT_EQ(gc.setupManager->opponentType, game::SetupManager::ONLINE);
    gc.finishedFirstRace = true;

    // The player picks the 20th of the board on the leaderboard screen.
    game::LeaderboardManager& lbm = game->leaderboards();
    // Waits for the page routine; needed after each page change, because the rows are filled when
    // it ends.
    const auto pageShown = [&] {
        return game->runUntil([&] { return !lbm.isRoutineRunning("pageRoutine"); });
    };
    lbm.SetLeaderboard(k100m);
    ASSERT_TRUE(pageShown());
    // The second page begins at position 10, so its row 9 is position 19, the 20th place.
    lbm.nextPage();
    ASSERT_TRUE(pageShown());
    ASSERT_TRUE(lbm.widgets.rows[9].button->gameObject().activeSelf());
    const game::LeaderboardEntryButtonController& picked = *lbm.rows[9];
    ASSERT_EQ(picked.position, 19);
    lbm.OnLeaderboardEntryPress(picked);
    // The press starts a download. The notice and the stored choice are read after the routine
    // ends.
    ASSERT_TRUE(game->runUntil([&] { return !lbm.isRoutineRunning("fetchChosenGhost"); }));
    EXPECT_TRUE(lbm.widgets.notice->text.ends_with("races you in your next 100m"))
        << lbm.widgets.notice->text;
    // The choice is stored per event as a racer id, the same id the racer carries on the track.
    const std::string chosen = game::readKey(game->store(), game::keys::chosenOnlineRacer(k100m));
    ASSERT_FALSE(chosen.empty());

    gc.goSetupScreen();
    game->runFrames(40);
    gc.OnButtonPressStartRaceEvent(k100m);
    game::RaceManager& rm = game->session().raceManager();
    // At the marks the field is complete, so racers can be counted.
    ASSERT_TRUE(game->runUntil([&] { return rm.raceStatus == RaceVocabulary::STATUS_MARKS; }));
    int ghosts = 0;
    bool pickedRaces = false;
    for (engine::GameObject* racer : rm.racers) {
        // The tag tells ghosts from the player; the id tells which ghost is the picked one.
        ghosts += racer->tag == RaceVocabulary::GHOST_TAG ? 1 : 0;
        pickedRaces = pickedRaces || racer->getComponent<game::PlayerAttributes>()->id == chosen;
    }
    EXPECT_EQ(rm.racers.size(), 8u);
    // Eight racers less the player leave seven, so no bot had to fill a lane.
    EXPECT_EQ(ghosts, 7) << "downloaded ghosts fill every lane but the player's";
    EXPECT_TRUE(pickedRaces) << "the ghost picked on the leaderboard races";
}

INSTANTIATE_TEST_SUITE_P(EmbeddedService, LocalWorldTest, ::testing::Values(ServiceKind::Embedded));

}  // namespace
}  // namespace online_test
