/*
 * Plays one long session through the real screens and offline services, then starts the game a
 * second time over the same file to see what lasted. The first part types a name, races the 100 m
 * twice, replays the second race and runs a 200 m, with each step relying on the records, ghost
 * and lanes left by the one before. The harness presses buttons and runs frames until a condition
 * holds, while its recorder notes who crosses the line and when. Only the ghost's id and the best
 * time are carried in memory to the second part; everything else must come from the store.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "GameHarness.h"
#include "engine/text/RichText.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/flow/TaskManager.h"
#include "game/race/UserRecords.h"

namespace {

using flow_test::GameHarness;
using game::RaceVocabulary;
namespace names = game::screen_names;
namespace fs = std::filesystem;

constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;
constexpr game::RaceEvent k200m = RaceVocabulary::RACE_EVENT_200M;

class GameSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("game_session_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path storeFile() const { return dir / "preferences.sqlite"; }

    // The kind is worked out from the tag, since racers of one kind may carry different tags.
    // Being a set, the result counts distinct ids, so the size checks below would also notice a
    // racer entered twice.
    static std::set<std::string> idsOf(const std::vector<engine::GameObject*>& racers,
                                       std::string_view kind) {
        std::set<std::string> ids;
        for (const engine::GameObject* r : racers) {
            if (RaceVocabulary::RacerKindOfTag(r->tag) == kind) {
                ids.insert(r->getComponent<game::PlayerAttributes>()->id);
            }
        }
        return ids;
    }
    static int laneOf(const engine::GameObject* racer) {
        return racer->getComponent<game::PlayerAttributes>()->lane;
    }
    /// The end of the race has recorded the best and saved the ghost (the camera modes may
    /// still wait for the next run of the tasks).
    static bool bestSaved(GameHarness& game) {
        const std::vector<int>& tasks = game.gc().taskManager->tasks;
        return std::none_of(tasks.begin(), tasks.end(), [](int task) {
            return task == game::TaskIds::SET_USER_RECORD || task == game::TaskIds::SAVE_PLAYER;
        });
    }

    fs::path dir;
};

// A new player's evening, start to finish, through the screens alone; then the game is
// closed and started again over the same file.
TEST_F(GameSessionTest, WholeSessionsThroughTheScreensOutliveTheStore) {
    // Declared outside the block because they are compared again after the first game is gone.
    std::string ghostId;
    float best100 = 0.0f;
    {
        // The block ends the first game: its session and store are destroyed at the closing brace,
        // before the second harness opens the same file.
        GameHarness game(storeFile());
        // Bots at the floor of their strength, so some are still running when the scripted
        // player asks for the replay.
        ASSERT_TRUE(game.store.setFloat("Opponent Difficulty", 0.0f));
        game.session->startGame();
        const game::ScreenSet& s = game.screens();
        EXPECT_EQ(game.store.getInt("hasInitialSetup"), 1) << "the first start's upkeep";
        EXPECT_TRUE(game.store.hasKey("custom_racer_slot10"));
        ASSERT_TRUE(game.runUntil([&] { return game.gc().allowInput; }));
        EXPECT_TRUE(GameHarness::shows(s.nameInputWindow));
        EXPECT_TRUE(GameHarness::shows(s.EmptyScreen));
        // A new player cannot step back out of the creator until a name is confirmed; the button
        // appears once that is done.
        EXPECT_FALSE(s.creatorBackButton->activeSelf());
        EXPECT_FALSE(s.nameWindow.confirm->interactable) << "no name typed yet";

        // The hyphen and the exclamation mark are dropped, so the name stored and shown on the
        // results sheet is AdaLovelace.
        game.type("Ada-Lovelace!");
        ASSERT_TRUE(game.tap(names::CONFIRM_NAME_BUTTON));
        ASSERT_TRUE(game.runUntil([&] {
            return GameHarness::shows(s.CharacterCreatorScreen) &&
                   s.creatorBackButton->activeSelf();
        }));
        EXPECT_EQ(game.store.getString("display_name"), "AdaLovelace");
        EXPECT_EQ(game.store.getInt("player_flag_number"), 73);
        ASSERT_TRUE(game.tap(names::CREATOR_BACK_BUTTON));
        ASSERT_TRUE(game.runUntil([&] { return GameHarness::shows(s.SetupScreen); }));
        ASSERT_TRUE(game.tap(std::string(names::OPPONENT_BUTTON_PREFIX) + "Bots"));
        EXPECT_EQ(game.store.getInt("preferred_opponent_type"), 1);

        // A 100 m, the first: a personal best.
        ASSERT_TRUE(game.tap(std::string(names::EVENT_BUTTON_PREFIX) + "100m"));
        ASSERT_TRUE(game.runRace());
        EXPECT_TRUE(game.rm().userPB);
        const float firstTime = game.rm().playerAtt->finishTime;
        for (const engine::Button* b :
             {s.finish.raceAgain, s.finish.watchReplay, s.finish.leaderboard, s.finish.exit}) {
            EXPECT_TRUE(b->acceptsInput()) << b->gameObject().name;
        }
        const std::string sheet = engine::stripTags(s.finish.results->text);
        EXPECT_NE(sheet.find("AdaLovelace"), std::string::npos) << sheet;
        EXPECT_NE(sheet.find("PB"), std::string::npos) << sheet;
        // The finish screen can show before the save has ended, so the store is read only once
        // those tasks have left the queue.
        ASSERT_TRUE(game.runUntil([&] { return bestSaved(game); }));
        // Stored with 7 significant digits.
        EXPECT_NEAR(game::UserRecords(game.store).getUserRecordTime(k100m), firstTime, 1e-4);
        EXPECT_EQ(game::UserRecords(game.store).getUserRecordDate(k100m), "3/14/2024");
        // The id is built from the racer in the first slot and the event, so each event has a
        // ghost of its own. The second start uses this same id to load it.
        ghostId = game::RacerIds::playerGhostId(game.store.getString("custom_racer_slot0"), k100m);
        EXPECT_TRUE(game.store.hasKey(ghostId)) << "the best run kept as the player's ghost";
        const std::set<std::string> firstBots = idsOf(game.rm().racers, "Bot");
        const int firstLane = laneOf(game.rm().player);
        EXPECT_EQ(firstLane, 8) << "a first race puts the player in the outermost lane";

        // Race again after a best: a new field in new lanes.
        game.clock.second = 42;
        ASSERT_TRUE(game.tap(names::RACE_AGAIN_BUTTON));
        ASSERT_TRUE(game.runUntil([&] {
            return game.rm().raceStatus == RaceVocabulary::STATUS_MARKS &&
                   GameHarness::shows(s.CountdownScreen);
        }));
        const std::set<std::string> secondBots = idsOf(game.rm().racers, "Bot");
        // The own ghost, on from the first start, races from the first best on.
        EXPECT_EQ(idsOf(game.rm().racers, "Ghost").size(), 1U);
        // Six bots, the ghost and the player make up the field of eight.
        EXPECT_EQ(secondBots.size(), 6U);
        for (const std::string& id : secondBots) {
            EXPECT_EQ(firstBots.count(id), 0U) << "new bots, not the last field's";
        }
        EXPECT_NE(laneOf(game.rm().player), firstLane);
        ASSERT_TRUE(game.runRace());

        // The replay, asked for while bots still run: every racer that had finished when it
        // was set up becomes a ghost crossing when it did, the others stay out.
        ASSERT_TRUE(game.tap(names::WATCH_REPLAY_BUTTON));
        std::map<std::string, std::int32_t> liveTicks;
        std::size_t stillRunning = 0;
        // The condition also takes notes. On each frame in which the live field is still present
        // it rebuilds the map from scratch, so what remains at the end is the state just before
        // the replay replaced that field. Bots that finish after the button press but before the
        // swap are thereby counted too.
        ASSERT_TRUE(game.runUntil([&] {
            const auto& racers = game.rm().racers;
            // The live race already contains the player's own ghost, so finding a ghost does not
            // mean the replay has begun. Only a field with nothing but ghosts does.
            const bool live = std::any_of(racers.begin(), racers.end(), [](const auto* r) {
                return RaceVocabulary::RacerKindOfTag(r->tag) != "Ghost";
            });
            if (live) {
                liveTicks.clear();
                stillRunning = 0;
                for (const engine::GameObject* racer : racers) {
                    const auto& att = *racer->getComponent<game::PlayerAttributes>();
                    // A finish time of -1 marks a racer still running. For the others the length
                    // of the recorded path is the number of ticks they ran, which is compared with
                    // the replay's crossings.
                    if (att.finishTime != -1.0f) {
                        liveTicks[att.id] = att.pathLength;
                    } else {
                        ++stillRunning;
                    }
                }
            }
            return !live && game.rm().raceStatus == RaceVocabulary::STATUS_MARKS;
        }));
        // The recorder still holds crossings from the live races and skips an id it has already
        // noted. It must be emptied while the field waits at its marks, before anyone can cross
        // again.
        game.recorder->crossings.clear();
        EXPECT_GT(stillRunning, 0U) << "the replay was asked for before the field was home";
        EXPECT_EQ(game.rm().racers.size(), liveTicks.size());
        EXPECT_EQ(game.rm().raceMode, RaceVocabulary::RACE_MODE_REPLAY);
        ASSERT_TRUE(game.runUntil(
            [&] { return game.recorder->crossings.size() == game.rm().racers.size(); }));
        for (const auto& crossing : game.recorder->crossings) {
            // Checked first because indexing the map with an unknown id would insert a zero and
            // hide the real cause.
            ASSERT_EQ(liveTicks.count(crossing.id), 1U) << crossing.id;
            // Within one tick (0.01 s) of the run it replays.
            EXPECT_NEAR(crossing.tick, liveTicks[crossing.id], 1) << crossing.id;
        }
        ASSERT_TRUE(game.runUntil([&] { return GameHarness::shows(s.FinishScreen); }));

        // Back to the setup screen, and a 200 m.
        ASSERT_TRUE(game.tap(names::EXIT_RACE_BUTTON));
        ASSERT_TRUE(game.runUntil([&] { return GameHarness::shows(s.SetupScreen); }));
        ASSERT_TRUE(game.tap(std::string(names::EVENT_BUTTON_PREFIX) + "200m"));
        ASSERT_TRUE(game.runRace());
        EXPECT_EQ(game.rm().raceEvent, k200m);
        EXPECT_TRUE(game.rm().userPB);
        ASSERT_TRUE(game.runUntil([&] { return bestSaved(game); }));
        // Read again here rather than taken from the first race, since the second 100 m may have
        // improved it.
        best100 = game::UserRecords(game.store).getUserRecordTime(k100m);
    }

    // Another seed, so the second game does not simply repeat the draws of the first.
    GameHarness again(storeFile(), nullptr, 6);
    again.session->startGame();
    const game::ScreenSet& s = again.screens();
    ASSERT_TRUE(again.runUntil([&] { return GameHarness::shows(s.SetupScreen); }));
    EXPECT_FALSE(GameHarness::shows(s.nameInputWindow)) << "the name is asked once";
    EXPECT_EQ(again.store.getInt("finishedFirstRace"), 1);
    EXPECT_TRUE(again.gc().finishedFirstRace);
    EXPECT_FLOAT_EQ(game::UserRecords(again.store).getUserRecordTime(k100m), best100);
    EXPECT_LT(game::UserRecords(again.store).getUserRecordTime(k200m),
              game::UserRecords::DEFAULT_RECORD_TIME);
    // Loads the ghost straight from the store by the id kept from the first game, showing that the
    // recording survived along with the record. Its best for the event must equal the stored
    // record.
    engine::GameObject* ghost =
        again.gc().loadRacer(ghostId, k100m, RaceVocabulary::GHOST_BACK_END_TAG, false, false);
    ASSERT_NE(ghost, nullptr) << "the saved ghost loads";
    EXPECT_FLOAT_EQ(ghost->getComponent<game::PlayerAttributes>()->personalBests[k100m], best100);

    // The own ghost is on by default; with bots chosen the next 100 m races it too.
    EXPECT_TRUE(again.gc().includePlayerGhost);
    // No opponent button is pressed in this game; the choice of bots comes from the preference
    // stored in the first. One ghost, six bots and the player again make eight.
    ASSERT_TRUE(again.tap(std::string(names::EVENT_BUTTON_PREFIX) + "100m"));
    ASSERT_TRUE(
        again.runUntil([&] { return again.rm().raceStatus == RaceVocabulary::STATUS_MARKS; }));
    EXPECT_EQ(idsOf(again.rm().racers, "Ghost"), std::set<std::string>{ghostId});
    EXPECT_EQ(idsOf(again.rm().racers, "Bot").size(), 6U);
    EXPECT_EQ(again.rm().racers.size(), 8U);
}

}  // namespace
