/*
 * Exercises saving, loading and forgetting racers through GlobalController and checks the exact
 * keys and texts left in the store. A racer is spread over one text under its id, one recording
 * text for each event, and entries in id lists that are also mirrored in memory. A listed id is a
 * promise that its racer can be loaded, so saving writes the list entry last and forgetting
 * removes it first. The final tests cut the writing off after each possible count of writes to
 * prove that this order holds.
 */
#include <array>

#include "FlowFixture.h"
#include "game/core/RacerDataFormat.h"
#include "game/flow/KeyCatalogue.h"
#include "game/race/RaceManager.h"
#include "game/race/UserRecords.h"

namespace {

using flow_test::FlowFixture;
using game::GlobalController;
using game::PlayerAttributes;
using game::RaceVocabulary;
namespace keys = game::keys;

constexpr std::array<std::string_view, 1> kPlayable{GlobalController::PLAYABLE_RACER_MEMORY};
constexpr std::array<std::string_view, 1> kSaved{GlobalController::SAVED_RACER_MEMORY};
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;
constexpr game::RaceEvent k400m = RaceVocabulary::RACE_EVENT_400M;

// Splits the text at each separator and keeps empty pieces, so the result has one more entry than
// there are separators: "a#" gives "a" and an empty string.
std::vector<std::string> fieldsOf(const std::string& text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + 1) {
        fields.push_back(text.substr(start, end - start));
    }
    fields.push_back(text.substr(start));
    return fields;
}

using RacerStoreTest = FlowFixture;

// One id goes through four saves, over two events and two memories. The lists name it once each,
// the racer text is shared, and only the recordings are kept by event, under number 1 for the 100
// m and 3 for the 400 m.
TEST_F(RacerStoreTest, SavingTwiceListsTheIdOnce) {
    engine::GameObject& racer = recordedRacer("r1", k100m);
    ASSERT_TRUE(gc->saveRacer(racer, k100m, kPlayable, false, false, "", false));
    ASSERT_TRUE(gc->saveRacer(racer, k400m, kPlayable, false, false, "", false));
    ASSERT_TRUE(gc->saveRacer(racer, k100m, kSaved, false, false, "", false));
    ASSERT_TRUE(gc->saveRacer(racer, k100m, kSaved, false, false, "", false));

    EXPECT_EQ(store->getString("PLAYABLE_RACER_IDS"), "r1:");
    // The saved list carries the event's number in its key, while the playable list above has a
    // single key without one.
    EXPECT_EQ(store->getString("SAVED_RACER_IDS_1"), "r1:");
    EXPECT_EQ(gc->playableRacerIDs, std::vector<std::string>{"r1"});
    EXPECT_EQ(gc->savedRacerIDs, std::vector<std::string>{"r1"});
    EXPECT_EQ(store->getString("r1"),
              game::encodeRacerData(*racer.getComponent<PlayerAttributes>()));
    EXPECT_TRUE(store->hasKey("r1_pathsForEvent 1"));
    EXPECT_TRUE(store->hasKey("r1_pathsForEvent 3"));
    EXPECT_TRUE(services.submissions.empty());
}

// A replay copy lives under its own "_REPLAY" keys and is found by asking for it by id, so it
// neither enters a list nor touches the racer's normal text.
TEST_F(RacerStoreTest, ReplayCopiesLeaveTheListsAlone) {
    engine::GameObject& racer = recordedRacer("r1", k100m);
    ASSERT_TRUE(gc->saveRacer(racer, k100m, kPlayable, false, true, "", false));
    EXPECT_TRUE(store->hasKey("r1_REPLAY"));
    EXPECT_TRUE(store->hasKey("r1_REPLAY_pathsForEvent 1"));
    EXPECT_FALSE(store->hasKey("r1"));
    EXPECT_FALSE(store->hasKey("PLAYABLE_RACER_IDS"));
    EXPECT_TRUE(gc->playableRacerIDs.empty());

    // The caller passes the plain id and the replay flag; the suffix is added inside loadRacer, as
    // it was on saving.
    engine::GameObject* back = gc->loadRacer("r1", k100m, "Ghost (Back End)", false, true);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->tag, "Ghost (Back End)");
    EXPECT_EQ(back->getComponent<PlayerAttributes>()->pathLength, 3);
    ASSERT_TRUE(gc->forgetRacer("r1", kPlayable, true));
    EXPECT_FALSE(store->hasKey("r1_REPLAY"));
    EXPECT_TRUE(store->hasKey("r1_REPLAY_pathsForEvent 1")) << "path texts are kept";
}

TEST_F(RacerStoreTest, LoadRestoresTheRecordAndItsRecording) {
    engine::GameObject& racer = recordedRacer("r1", k100m, 40);
    auto& saved = *racer.getComponent<PlayerAttributes>();
    saved.topMeshNumber = 4;
    saved.legX = 1.1f;
    ASSERT_TRUE(gc->saveRacer(racer, k100m, kPlayable, false, false, "", false));

    engine::GameObject* back = gc->loadRacer("r1", k100m, "Player (Back End)", false, false);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->activeSelf());
    const auto& att = *back->getComponent<PlayerAttributes>();
    EXPECT_EQ(att.id, "r1");
    EXPECT_EQ(att.racerName, "Ada");
    EXPECT_EQ(att.topMeshNumber, 4);
    EXPECT_EQ(att.pathLength, 40);
    // The arrays hold 500 entries beyond the 40 recorded ones, so pathLength, not the array's
    // size, tells where the recording ends. Index 39 below is its last recorded tick.
    EXPECT_EQ(att.posPathZ->size(), 540U);
    EXPECT_FLOAT_EQ((*att.posPathZ)[39], 19.5f);
    EXPECT_FLOAT_EQ(att.personalBests[1], 11.25f);
    EXPECT_FLOAT_EQ(att.legX, 1.1f);
    EXPECT_FLOAT_EQ(att.POWER, saved.POWER) << "stats are applied from the record";
}

// The ghost's text comes from the online service and names its racer "theirs", but the loaded
// racer must carry the id it was asked for by.
TEST_F(RacerStoreTest, ALeaderboardGhostTakesTheGivenId) {
    engine::GameObject& racer = recordedRacer("theirs", k100m);
    services.ghostText = game::encodeGhostText(*racer.getComponent<PlayerAttributes>(), k100m);
    engine::GameObject* ghost = gc->loadRacer("board_7", k100m, "Ghost (Back End)", true, 0, false);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getComponent<PlayerAttributes>()->id, "board_7");

    // A text that cannot be split into its racer and path halves gives a null result, logged under
    // the requested id.
    services.ghostText = "no separator here";
    EXPECT_EQ(gc->loadRacer("board_8", k100m, "Ghost (Back End)", true, 1, false), nullptr);
    EXPECT_EQ(engine::Log::count("error loading racer: board_8"), 1);
}

// The racer text is present but holds a recording for the 60 m only, so asking for the 400 m fails
// halfway, after the object has been made.
TEST_F(RacerStoreTest, AMissingRecordingGivesNothingAndIsLogged) {
    engine::GameObject& racer = recordedRacer("r1", k100m);
    ASSERT_TRUE(
        gc->saveRacer(racer, RaceVocabulary::RACE_EVENT_60M, kPlayable, false, false, "", false));
    const std::size_t before = scene->objects().size();
    EXPECT_EQ(gc->loadRacer("r1", k400m, "Player (Back End)", false, false), nullptr);
    EXPECT_EQ(engine::Log::count("error loading racer: r1"), 1);
    // A frame runs before the objects are counted, which gives a deferred destroy time to take
    // effect.
    scene->runFrame(engine::Time::kHeadlessFrameTime);
    EXPECT_EQ(scene->objects().size(), before) << "the half-made racer is destroyed";
    EXPECT_EQ(gc->loadRacer("nobody", k100m, "Player (Back End)", false, true), nullptr);
    // The log names the key that was looked up, so a missing replay shows with its suffix.
    EXPECT_EQ(engine::Log::count("error loading racer: nobody_REPLAY"), 1);
}

// The playable list reads "a:ba:kept:" before anything is forgotten. Cutting out "a:" as a plain
// substring could damage "ba:", which is why these ids were chosen.
TEST_F(RacerStoreTest, ForgettingDropsTheListEntryThenTheText) {
    ASSERT_TRUE(
        gc->saveRacer(recordedRacer("a", k100m), k100m, kPlayable, false, false, "", false));
    ASSERT_TRUE(
        gc->saveRacer(recordedRacer("ba", k100m), k100m, kPlayable, false, false, "", false));
    ASSERT_TRUE(
        gc->saveRacer(recordedRacer("kept", k100m), k100m, kPlayable, false, false, "", false));
    // This second list names "kept", so forgetting it as a playable racer may remove the playable
    // entry but not the text that both lists rely on.
    ASSERT_TRUE(store->setString("SAVED_RACER_IDS", "kept:"));

    ASSERT_TRUE(gc->forgetRacer("a", kPlayable, false));
    ASSERT_TRUE(gc->forgetRacer("kept", kPlayable, false));
    EXPECT_EQ(store->getString("PLAYABLE_RACER_IDS"), "ba:");
    EXPECT_EQ(gc->playableRacerIDs, std::vector<std::string>{"ba"});
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_TRUE(store->hasKey("a_pathsForEvent 1"));
    EXPECT_TRUE(store->hasKey("ba"));
    EXPECT_TRUE(store->hasKey("kept")) << "a racer a saved list names keeps its text";
}

// Adds what saving the player needs: a slot 0 id, from which the ghost's base id is taken, and the
// session's race manager, whose player the test sets. The pointer is fetched after the base SetUp,
// since the session has to exist first.
class PlayerStoreTest : public FlowFixture {
  protected:
    void SetUp() override {
        FlowFixture::SetUp();
        ASSERT_TRUE(store->setString("custom_racer_slot0", "base-custom_racer_slot0"));
        rm = &session->raceManager();
    }
    game::RaceManager* rm = nullptr;
};

// The player comes from slot 4 and races the 400 m, yet the ghost is stored as "base-3": the base
// id with the event number in place of the slot. A later best in that event therefore lands on the
// same key.
TEST_F(PlayerStoreTest, SavePlayerStoresTheEventGhostUnderTheSlotZeroBaseId) {
    engine::GameObject& player = recordedRacer("base-custom_racer_slot4", k400m);
    rm->player = &player;
    setup->selectedRaceEvent = k400m;
    ASSERT_TRUE(gc->savePlayer(false, false));

    EXPECT_TRUE(store->hasKey("base-3"));
    EXPECT_TRUE(store->hasKey("base-3_pathsForEvent 3"));
    EXPECT_EQ(store->getString("PLAYABLE_RACER_IDS"), "base-3:");
    // The ghost id is for the stored copy only; the live player must come out with its slot id
    // unchanged.
    EXPECT_EQ(player.getComponent<PlayerAttributes>()->id, "base-custom_racer_slot4");

    player.getComponent<PlayerAttributes>()->id = "DC_LOGIN42";
    ASSERT_TRUE(gc->savePlayer(false, true));
    EXPECT_TRUE(store->hasKey("DC_LOGIN42_pathsForEvent 3")) << "the daily racer keeps its id";
}

// Sending goes by a strict rise. From 0 the total becomes 1206, which is sent and stored; an equal
// 1206 or a higher 5000 stays as it is, and the package carries "-1" in place of a total.
TEST_F(PlayerStoreTest, TheTotalScoreIsSentOnlyWhenItRises) {
    engine::GameObject& player = recordedRacer("base-custom_racer_slot0", k100m);
    rm->player = &player;
    ASSERT_TRUE(game::UserRecords(*store).setUserRecord(k100m, 10.0f, "1/1/2024"));
    const std::int32_t total = 1206;  // 24.63 × (17 − 10)², truncated

    struct Case {
        std::int32_t stored;
        std::int32_t storedAfter;
        std::string field5;
    };
    for (const Case& c : {Case{0, total, std::to_string(total)}, Case{total, total, "-1"},
                          Case{5000, 5000, "-1"}}) {
        // Cleared for each case so that the entry at index 0 is the one this save made.
        services.submissions.clear();
        ASSERT_TRUE(store->setInt("Total Score", c.stored));
        ASSERT_TRUE(gc->savePlayer(true, false));
        // The run itself is submitted in each case; only the total in its last field depends on
        // the stored score.
        ASSERT_EQ(services.submissions.size(), 1U);
        const auto fields = fieldsOf(services.submissions[0].package, '#');
        ASSERT_EQ(fields.size(), 6U);
        EXPECT_EQ(fields[0], "1");
        EXPECT_EQ(fields[2], "Ada");
        EXPECT_EQ(fields[5], c.field5) << "stored " << c.stored;
        EXPECT_EQ(store->getInt("Total Score"), c.storedAfter);
        EXPECT_EQ(services.submissions[0].raceEvent, k100m);
    }
}

// Only the 60 m was saved for this racer, so the first attempt at the 400 m fails and is logged
// once. The 60 m recording is then copied under event 3 and the load succeeds from there.
TEST_F(PlayerStoreTest, LoadSelectedPlayerCopiesTheFirstEventsRecordingWhenItsOwnIsMissing) {
    engine::GameObject& racer =
        recordedRacer("base-custom_racer_slot2", RaceVocabulary::RACE_EVENT_60M, 5);
    ASSERT_TRUE(
        gc->saveRacer(racer, RaceVocabulary::RACE_EVENT_60M, kPlayable, false, false, "", false));
    ASSERT_TRUE(game::UserRecords(*store).setUserRecord(k400m, 52.5f, "1/1/2024"));
    setup->selectedRacerId = "base-custom_racer_slot2";
    setup->selectedRaceEvent = k400m;

    engine::GameObject* loaded = gc->loadSelectedPlayer();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(engine::Log::count("error loading racer: base-custom_racer_slot2"), 1);
    EXPECT_TRUE(store->hasKey("base-custom_racer_slot2_pathsForEvent 3"));
    const auto& att = *loaded->getComponent<PlayerAttributes>();
    // The loaded racer drops its slot suffix, and its best for the event comes from the user
    // record of 52.5 rather than from the stored racer text.
    EXPECT_EQ(att.id, "base");
    EXPECT_FLOAT_EQ(att.personalBests[3], 52.5f);
    // The recording copied was 5 long, but the racer about to run gets arrays of the default
    // length to record into.
    EXPECT_EQ(att.posPathZ->size(),
              static_cast<std::size_t>(PlayerAttributes::DEFAULT_PATH_LENGTH));
    EXPECT_FALSE(loaded->activeSelf());
    EXPECT_EQ(loaded->parent(), gc->racersBackEndHolder);
    EXPECT_EQ(gc->racers_backEnd, std::vector<engine::GameObject*>{loaded});
    EXPECT_EQ(loaded->tag, "Player (Back End)");

    // A failed load must leave the list as it was, with the one racer loaded above and no null
    // entry.
    setup->selectedRacerId = "missing";
    EXPECT_EQ(gc->loadSelectedPlayer(), nullptr);
    EXPECT_EQ(gc->racers_backEnd.size(), 1U);
}

TEST_F(PlayerStoreTest, CustomizationsReachEveryFlatEvent) {
    engine::GameObject& racer = recordedRacer("base-custom_racer_slot1", k100m);
    // Each event is saved beforehand because loading needs a recording for the event asked for,
    // and the loop at the end loads them all.
    for (game::RaceEvent e : RaceVocabulary::GetVanillaRaceEventsArray()) {
        ASSERT_TRUE(gc->saveRacer(racer, e, kPlayable, false, false, "", false));
    }
    engine::GameObject& preview = recordedRacer("preview", k100m);
    auto& look = *preview.getComponent<PlayerAttributes>();
    look.topMeshNumber = 3;
    look.legX = 1.2f;
    look.setStats(PlayerAttributes::DEFAULT, -1);
    gc->previewRacer_creation = &preview;
    setup->selectedRacerId = "base-custom_racer_slot1";

    // Look and stats are taken from the preview racer, but the selected racer keeps its id and its
    // recordings.
    ASSERT_TRUE(gc->SavePlayerCustomizations());
    for (game::RaceEvent e : RaceVocabulary::GetVanillaRaceEventsArray()) {
        engine::GameObject* back =
            gc->loadRacer("base-custom_racer_slot1", e, "Player", false, false);
        ASSERT_NE(back, nullptr) << e;
        const auto& att = *back->getComponent<PlayerAttributes>();
        EXPECT_EQ(att.topMeshNumber, 3);
        EXPECT_FLOAT_EQ(att.legX, 1.2f);
        EXPECT_FLOAT_EQ(att.POWER, look.POWER);
        EXPECT_EQ(att.id, "base-custom_racer_slot1");
    }
}

/// A save or a forget cut short after any number of writes leaves every listed racer
/// readable, and each racer text either as it was or as it was meant to become.
class CutShortTest : public FlowFixture {
  protected:
    // The two raw texts of a racer at one moment, compared as strings so that a half-written
    // change would show.
    struct Snapshot {
        std::string data;
        std::string paths;
    };
    Snapshot snapshot(const std::string& id) {
        return {store->getString(id), store->getString(id + "_pathsForEvent 1")};
    }
    // Reads the id lists back from the store first, so the check covers what was really written
    // and not what memory held. The empty entry that a split can leave at the end names no racer
    // and is skipped.
    void expectListedRacersLoad() {
        openStore();
        gc->loadRacerIdLists();
        for (const std::string& id : gc->playableRacerIDs) {
            if (!id.empty()) {
                EXPECT_NE(gc->loadRacer(id, k100m, "Player", false, false), nullptr) << id;
            }
        }
    }
};

// Changing the listed racer takes two writes, its recording and its text; the new racer takes a
// third for the list. So the first save needs a budget of 2 and both together 2 + 3 = 5. With 3 or
// 4 the new racer is partly written but must not be listed yet, or loading the listed racers would
// fail.
TEST_F(CutShortTest, SavesCutShortAtEveryWrite) {
    for (int budget = 0; budget <= 5; ++budget) {
        SCOPED_TRACE("writes allowed: " + std::to_string(budget));
        openStore();
        ASSERT_TRUE(store->deleteAll());
        engine::GameObject& old = recordedRacer("old", k100m, 3);
        ASSERT_TRUE(gc->saveRacer(old, k100m, kPlayable, false, false, "", false));
        const Snapshot before = snapshot("old");
        // The same id with 9 ticks instead of 3 and another name, so that both of its texts differ
        // from the stored ones and old can be told from new.
        engine::GameObject& changed = recordedRacer("old", k100m, 9);
        changed.getComponent<PlayerAttributes>()->racerName = "Bea";
        engine::GameObject& fresh = recordedRacer("fresh", k100m, 4);

        flow_test::FailingStoreFile file(storePath());
        file.failAfter(budget);
        const bool savedChange = gc->saveRacer(changed, k100m, kPlayable, false, false, "", false);
        const bool savedFresh = gc->saveRacer(fresh, k100m, kPlayable, false, false, "", false);
        EXPECT_EQ(savedChange, budget >= 2);
        EXPECT_EQ(savedFresh, budget >= 5);
        EXPECT_EQ(gc->playableRacerIDs.size(), budget >= 5 ? 2U : 1U)
            << "memory lists only what the store holds";
        file.heal();

        const Snapshot after = snapshot("old");
        const Snapshot wanted{
            game::encodeRacerData(*changed.getComponent<PlayerAttributes>()),
            game::encodePathData(*changed.getComponent<PlayerAttributes>(), k100m)};
        // The two texts are judged separately, because a budget of 1 lets one of them be new while
        // the other is still old. Both mixtures have to stay loadable.
        EXPECT_TRUE(after.data == before.data || after.data == wanted.data);
        EXPECT_TRUE(after.paths == before.paths || after.paths == wanted.paths);
        expectListedRacersLoad();
    }
}

// Forgetting takes two writes, the list entry and then the text. A budget of 1 leaves a text that
// no list names, which does no harm to loading; the reverse order would leave a listed id with
// nothing behind it.
TEST_F(CutShortTest, ForgetCutShortNeverLeavesADanglingListEntry) {
    for (int budget = 0; budget <= 2; ++budget) {
        SCOPED_TRACE("writes allowed: " + std::to_string(budget));
        openStore();
        ASSERT_TRUE(store->deleteAll());
        ASSERT_TRUE(
            gc->saveRacer(recordedRacer("gone", k100m), k100m, kPlayable, false, false, "", false));
        flow_test::FailingStoreFile file(storePath());
        file.failAfter(budget);
        EXPECT_EQ(gc->forgetRacer("gone", kPlayable, false), budget >= 2);
        file.heal();
        EXPECT_EQ(store->hasKey("gone"), budget < 2);
        expectListedRacersLoad();
    }
}

}  // namespace
