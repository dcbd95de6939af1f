/*
 * Runs the LoadOpponents routine against a real preference store and a fake online service, then
 * reads which racers ended up in racers_backEnd. Each test first writes records, ghosts and search
 * results to the store and sets the opponent type and ghost choice, because the loader works from
 * those. It then lets the routine run for a few frames and counts the list by tag. The list is
 * shared with whatever was put there beforehand, so players already present take up places in a
 * field of eight.
 */
#include <algorithm>
#include <array>

#include "FlowFixture.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/race/RaceManager.h"
#include "game/race/UserRecords.h"

namespace {

using game::GlobalController;
using game::RaceVocabulary;
using game::SetupManager;
namespace keys = game::keys;

constexpr std::array<std::string_view, 1> kPlayable{GlobalController::PLAYABLE_RACER_MEMORY};
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;

/// The opponent loader on its own: a test fills the store and the choices, runs the loader to
/// its end and reads the back-end list.
class OpponentTest : public flow_test::FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        setup->selectedRaceEvent = k100m;
        // The player's own ghosts are named after the base id in slot 0. Here that base is "base",
        // so the 100 m ghost, event number 1, is "base-1", the id ownGhostId returns.
        ASSERT_TRUE(store->setString("custom_racer_slot0", "base-custom_racer_slot0"));
    }

    /// Runs the loader; a search it starts ends in the next frame (the fake's is done).
    void load() {
        // The flag is cleared first because the loop below stops on it. A true left by an earlier
        // load would end the loop before any frame ran and satisfy the assertion for the wrong
        // run.
        gc->opponentsLoaded = false;
        gc->startRoutine("LoadOpponents", gc->LoadOpponents());
        // The flag is tested before each frame, so a loader that ends inside startRoutine costs no
        // frame, and one that needs more than two fails the assertion.
        for (int frame = 0; frame < 2 && !gc->opponentsLoaded; ++frame) {
            scene->runFrame(engine::Time::kHeadlessFrameTime);
        }
        ASSERT_TRUE(gc->opponentsLoaded);
    }
    /// A stored racer whose best of the 100 m is `best` (-1: none).
    void storeGhost(const std::string& id, float best) {
        engine::GameObject& racer = recordedRacer(id, k100m);
        // The best is set before the save because the stored text is encoded from the component as
        // it stands at that moment.
        racer.getComponent<game::PlayerAttributes>()->personalBests[k100m] = best;
        ASSERT_TRUE(gc->saveRacer(racer, k100m, kPlayable, false, false, "", false));
        // The live object goes and only its texts stay, so a ghost found later must have come from
        // the store.
        scene->destroy(racer);
    }
    int count(std::string_view tag) const {
        return static_cast<int>(
            std::count_if(gc->racers_backEnd.begin(), gc->racers_backEnd.end(),
                          [tag](const engine::GameObject* r) { return r->tag == tag; }));
    }
    std::string ownGhostId() const { return "base-1"; }
};

// Bots bring the field up to eight: one player leaves room for seven bots, and eight racers leave
// room for none. In the first case the missing own ghost must not cost a place.
TEST_F(OpponentTest, BotsFillTheFieldBesideThePlayer) {
    struct Case {
        const char* what;
        std::int32_t type;
        bool includeGhost;
        int alreadyThere;
        int bots;
    };
    for (const Case& c : {
             Case{"bots, own ghost wanted but none stored", SetupManager::BOTS, true, 1, 7},
             Case{"bots beside a full list", SetupManager::BOTS, false, 8, 0},
             Case{"no opponents and no ghost", SetupManager::NONE, false, 1, 0},
         }) {
        SCOPED_TRACE(c.what);
        openStore();
        setup->selectedRaceEvent = k100m;
        setup->SetOpponentType(c.type);
        gc->includePlayerGhost = c.includeGhost;
        // The players enter the list before the loader starts, since it has to count them when it
        // works out how many places are free.
        for (int i = 0; i < c.alreadyThere; ++i) {
            gc->racers_backEnd.push_back(&recordedRacer("player" + std::to_string(i), k100m));
            gc->racers_backEnd.back()->tag = RaceVocabulary::PLAYER_BACK_END_TAG;
        }
        load();
        EXPECT_EQ(count(RaceVocabulary::BOT_BACK_END_TAG), c.bots);
        // The total is checked beside the bot count so that a racer with some other tag, such as a
        // stray ghost, would show: 1 + 7, 8 + 0 and 1 + 0.
        EXPECT_EQ(gc->racers_backEnd.size(), static_cast<std::size_t>(c.alreadyThere + c.bots));
    }
}

// Two conditions guard the own ghost: the player needs a record in the event, and the stored ghost
// needs a best. The last two cases each break one of them while the other holds.
TEST_F(OpponentTest, TheOwnGhostRacesOnlyWithARecordAndABest) {
    struct Case {
        const char* what;
        float record;
        float ghostBest;
        int ghosts;
    };
    for (const Case& c :
         {Case{"a ghost with its best", 11.2f, 11.2f, 1},
          Case{"a ghost without a best is destroyed", 11.2f, -1.0f, 0},
          Case{"no record: no ghost", game::UserRecords::DEFAULT_RECORD_TIME, 11.2f, 0}}) {
        SCOPED_TRACE(c.what);
        openStore();
        setup->selectedRaceEvent = k100m;
        ASSERT_TRUE(store->setString("custom_racer_slot0", "base-custom_racer_slot0"));
        // Storing DEFAULT_RECORD_TIME counts as having no record, so the third case needs no
        // separate path.
        ASSERT_TRUE(game::UserRecords(*store).setUserRecord(k100m, c.record, "1/1/2024"));
        storeGhost(ownGhostId(), c.ghostBest);
        setup->SetOpponentType(SetupManager::BOTS);
        gc->includePlayerGhost = true;
        load();
        EXPECT_EQ(count(RaceVocabulary::GHOST_BACK_END_TAG), c.ghosts);
        // The list starts without a player here, and the opponents still add up to seven: one
        // ghost and six bots, or seven bots.
        EXPECT_EQ(count(RaceVocabulary::BOT_BACK_END_TAG), 7 - c.ghosts)
            << "a slot the ghost did not take goes to a bot";
        EXPECT_TRUE(gc->includePlayerGhost) << "the player's choice stays for the next race";
    }
}

TEST_F(OpponentTest, OnlineGhostsComeFromTheFoundListSortedByTheirBests) {
    // The record matters even though no time is compared with it: without one the loader would
    // start a search, and the fetch count below would not stay at 0.
    ASSERT_TRUE(game::UserRecords(*store).setUserRecord(k100m, 11.5f, "1/1/2024"));
    storeGhost("slow", 11.2f);
    storeGhost("fast", 10.5f);
    // A star follows each id, so the doubled star makes an empty entry between the two. The slower
    // ghost is listed first, so finding 10.5 ahead of 11.2 at the end proves a sort took place.
    ASSERT_TRUE(store->setString(keys::foundOnlineRacers(k100m).name, "slow**fast*"));
    services.onlineOpponents = true;
    gc->finishedFirstRace = true;
    setup->SetOpponentType(SetupManager::ONLINE);
    gc->includePlayerGhost = false;
    gc->racers_backEnd.push_back(&game::makeRacerFromTemplate(*scene, "bot", "Bot (Back End)"));
    load();
    EXPECT_EQ(services.ghostFetches, 0) << "a record and a recent download: no new search";
    ASSERT_EQ(gc->racers_backEnd.size(), 3U) << "the empty entry is skipped";
    EXPECT_EQ(gc->racers_backEnd[0]->tag, "Bot (Back End)") << "bots, at -1, come first";
    EXPECT_EQ(gc->racers_backEnd[1]->getComponent<game::PlayerAttributes>()->id, "fast");
    EXPECT_EQ(gc->racers_backEnd[2]->getComponent<game::PlayerAttributes>()->id, "slow");
}

// Either a missing record or a raised newGhostsNeeded is enough to start a search. The cases use
// them one at a time, and the last repeats the second with a search that fails.
TEST_F(OpponentTest, OnlineSearchesRunWhenDueAndAFailureFallsBackToBots) {
    struct Case {
        const char* what;
        float record;
        int newGhostsNeeded;
        bool searchFails;
        int fetches;
        int bots;
    };
    for (const Case& c : {
             Case{"no record always searches", game::UserRecords::DEFAULT_RECORD_TIME, 0, false, 1,
                  0},
             Case{"a flagged event searches", 11.5f, 1, false, 1, 0},
             Case{"a failed search gives bots", 11.5f, 1, true, 1, 7},
         }) {
        SCOPED_TRACE(c.what);
        openStore();
        setup->selectedRaceEvent = k100m;
        ASSERT_TRUE(game::UserRecords(*store).setUserRecord(k100m, c.record, "1/1/2024"));
        ASSERT_TRUE(store->setInt(keys::newGhostsNeeded(k100m).name, c.newGhostsNeeded));
        storeGhost("found", 10.9f);
        ASSERT_TRUE(store->setString(keys::foundOnlineRacers(k100m).name, "found*"));
        // The fake is reset so that ghostFetches counts this case alone. The switches come after
        // the reset, which would otherwise wipe them.
        services = {};
        services.onlineOpponents = true;
        services.searchFailed = c.searchFails;
        gc->finishedFirstRace = true;
        setup->SetOpponentType(SetupManager::ONLINE);
        gc->includePlayerGhost = false;
        load();
        EXPECT_EQ(services.ghostFetches, c.fetches);
        EXPECT_EQ(count(RaceVocabulary::BOT_BACK_END_TAG), c.bots);
        // After a failed search the racer already in the found list is not used either: the field
        // is seven bots and no ghost.
        EXPECT_EQ(count(RaceVocabulary::GHOST_BACK_END_TAG), c.searchFails ? 0 : 1);
    }
}

TEST_F(OpponentTest, ASearchStillRunningHoldsTheLoaderUntilItEnds) {
    services.onlineOpponents = true;
    services.fetchFinished = false;
    gc->finishedFirstRace = true;
    setup->SetOpponentType(SetupManager::ONLINE);
    // The routine is started directly because load() fails the test when the loader is not done
    // within two frames, and here it must still be waiting after thirty.
    gc->startRoutine("LoadOpponents", gc->LoadOpponents());
    scene->runFrames(30);
    EXPECT_FALSE(gc->opponentsLoaded);
    EXPECT_EQ(gc->statusMessage, GlobalController::SEARCHING_OPPONENTS);
    services.fetchFinished = true;
    // The search ends as a failure, which must release the loader and clear the message too.
    services.searchFailed = true;
    scene->runFrames(2);
    EXPECT_TRUE(gc->opponentsLoaded);
    EXPECT_EQ(gc->statusMessage, "");
}

// The picked ghost counts within the field of eight: one player, six bots and the ghost. With no
// opponents wanted the field is just the player and the ghost. The own-ghost choice is off
// throughout, so the one ghost counted is the pick.
TEST_F(OpponentTest, TheGhostPickedOnTheLeaderboardTakesTheLastPlace) {
    struct Case {
        const char* what;
        std::int32_t type;
        bool daily;
        int bots;
    };
    for (const Case& c : {
             Case{"bots fill the field: the last bot makes room", SetupManager::BOTS, false, 6},
             Case{"no opponents: the picked ghost still races", SetupManager::NONE, false, 0},
             Case{"the daily challenge's pick", SetupManager::BOTS, true, 6},
         }) {
        SCOPED_TRACE(c.what);
        openStore();
        setup->selectedRaceEvent = k100m;
        storeGhost("picked", 10.1f);
        // The daily challenge has a single key for its pick, while an ordinary race has one for
        // each event.
        ASSERT_TRUE(store->setString(c.daily ? keys::chosenOnlineRacerDailyChallenge.name
                                             : keys::chosenOnlineRacer(k100m).name,
                                     "picked"));
        RaceVocabulary::SetDailyChallengeStatus(c.daily);
        setup->SetOpponentType(c.type);
        gc->includePlayerGhost = false;
        gc->racers_backEnd.push_back(&recordedRacer("player", k100m));
        gc->racers_backEnd.back()->tag = RaceVocabulary::PLAYER_BACK_END_TAG;
        load();
        // The daily status belongs to the class and outlives the session, so it is put back before
        // the assertions, one of which can leave the test early.
        RaceVocabulary::SetDailyChallengeStatus(false);
        EXPECT_EQ(count(RaceVocabulary::BOT_BACK_END_TAG), c.bots);
        ASSERT_EQ(count(RaceVocabulary::GHOST_BACK_END_TAG), 1);
        EXPECT_LE(gc->racers_backEnd.size(), 8u);
        EXPECT_TRUE(std::any_of(
            gc->racers_backEnd.begin(), gc->racers_backEnd.end(), [](const engine::GameObject* r) {
                return r->getComponent<game::PlayerAttributes>()->id == "picked";
            }));
    }
    // A pick whose racer is gone races nobody.
    openStore();
    setup->selectedRaceEvent = k100m;
    // No racer was saved under this id, so the loader must finish with an empty list instead of
    // holding a null entry.
    ASSERT_TRUE(store->setString(keys::chosenOnlineRacer(k100m).name, "gone"));
    setup->SetOpponentType(SetupManager::NONE);
    gc->includePlayerGhost = false;
    load();
    EXPECT_TRUE(gc->racers_backEnd.empty());
}

}  // namespace
