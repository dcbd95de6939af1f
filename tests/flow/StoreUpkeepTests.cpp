/*
 * Runs the start-up upkeep of the preference store and checks what it leaves behind: on an empty
 * store, on one set up but not yet migrated, with one racer slot missing, and after writes that
 * fail part-way. The tests prepare the store, call upkeepStoreAtStartUp, in some cases reopen the
 * store and call it again, then read keys and load racers. The upkeep must be repeatable: a later
 * start fills in what is missing and leaves the rest alone. The last test needs no start-up and
 * pins key names and defaults.
 */
#include <set>

#include "FlowFixture.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/race/UserRecords.h"

namespace {

using flow_test::FlowFixture;
using game::RacerIds;
using game::RaceVocabulary;
namespace keys = game::keys;

class StoreUpkeepTest : public FlowFixture {
  protected:
    // Reads the slot keys in the order of CUSTOM_PLAYER_SLOT_KEYS, so index 7 of the result
    // belongs to custom_racer_slot7. The tests compare these lists by index, so the order must
    // stay.
    std::vector<std::string> slotIds() const {
        std::vector<std::string> ids;
        for (const std::string& slot : RacerIds::CUSTOM_PLAYER_SLOT_KEYS) {
            ids.push_back(store->getString(slot));
        }
        return ids;
    }
    // An open event has the time 99999, which stands for no record yet. The unlock key is checked
    // for the other events but not for the 100 m.
    void expectEventOpen(game::RaceEvent e) const {
        EXPECT_FLOAT_EQ(game::UserRecords(*store).getUserRecordTime(e), 99999.0f) << e;
        EXPECT_EQ(game::UserRecords(*store).getUserRecordDate(e), "3/14/2024") << e;
        if (e != RaceVocabulary::RACE_EVENT_100M) {
            EXPECT_EQ(readKey(*store, keys::unlockedEvent(e)), 1) << e;
        }
    }
};

TEST_F(StoreUpkeepTest, AFreshInstallEndsStartUpComplete) {
    ASSERT_TRUE(gc->upkeepStoreAtStartUp());

    EXPECT_EQ(store->getInt("hasInitialSetup"), 1);
    EXPECT_EQ(store->getInt("setup_2.0"), 1);
    for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        expectEventOpen(e);
    }
    EXPECT_FLOAT_EQ(store->getFloat("wr_local_daily"), 99999.0f);
    // Only the kind is checked: the key must have been written, and as an integer, while its value
    // is left open.
    EXPECT_EQ(store->kindOf("Total Score"), engine::PreferenceStore::Kind::Integer);
    // Set-up writes 0.04, whereas the key's default is 0.6, so a skipped write can't pass for this
    // value.
    EXPECT_FLOAT_EQ(store->getFloat("Audio Volume"), 0.04f);
    EXPECT_EQ(store->getInt("Camera Gameplay Mode"), 2);
    EXPECT_EQ(store->getInt("Camera Replay Mode"), 5);
    EXPECT_FLOAT_EQ(store->getFloat("Camera Distance"), 0.6f);
    EXPECT_EQ(store->getInt("include_player_ghost"), 1);
    EXPECT_EQ(store->kindOf("Theme"), engine::PreferenceStore::Kind::Integer);
    EXPECT_EQ(store->kindOf("preferred_opponent_type"), engine::PreferenceStore::Kind::Integer);
    EXPECT_EQ(engine::Log::count("setup 2.0"), 1);

    const std::vector<std::string> ids = slotIds();
    // Slots filled in the same start share one base. An id is that base, a hyphen and the slot
    // key, and BareId gives the base back.
    const std::string base(RacerIds::BareId(ids[0]));
    EXPECT_TRUE(base.starts_with("CustomRacer_LOGIN42_"));
    for (std::size_t slot = 0; slot < ids.size(); ++slot) {
        EXPECT_EQ(ids[slot], base + "-" + RacerIds::CUSTOM_PLAYER_SLOT_KEYS[slot]);
        EXPECT_TRUE(store->hasKey(ids[slot]));
        for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            EXPECT_TRUE(store->hasKey(keys::racerPaths(ids[slot], e).name)) << ids[slot] << e;
        }
        // The keys being present isn't enough: the racer must also load from them.
        EXPECT_NE(
            gc->loadRacer(ids[slot], RaceVocabulary::RACE_EVENT_110MH, "Player", false, false),
            nullptr);
    }
    // The empty entry after the last ":" is kept, as the lists are read at start-up.
    EXPECT_EQ(gc->playableRacerIDs.size(), ids.size() + 1);

    openStore();
    ASSERT_TRUE(gc->upkeepStoreAtStartUp());
    EXPECT_EQ(slotIds(), ids) << "a second start changes no slot";
    EXPECT_EQ(engine::Log::count("setup 2.0"), 1) << "the migration runs once";
}

TEST_F(StoreUpkeepTest, TheHurdleMigrationKeepsOtherRecords) {
    // hasInitialSetup without setup_2.0 stands for a store that was set up earlier but has not
    // been through the migration.
    ASSERT_TRUE(store->setInt("hasInitialSetup", 1));
    ASSERT_TRUE(game::UserRecords(*store).setUserRecord(RaceVocabulary::RACE_EVENT_100M, 10.5f,
                                                        "2/2/2023"));
    ASSERT_TRUE(game::UserRecords(*store).setUserRecord(RaceVocabulary::RACE_EVENT_110MH, 14.0f,
                                                        "2/2/2023"));
    ASSERT_TRUE(gc->upkeepStoreAtStartUp());

    // The 110 m hurdles time of 14.0 goes back to 99999, and the 400 m hurdles, which had no
    // record, end in the same state. The 100 m time of 10.5 stays.
    expectEventOpen(RaceVocabulary::RACE_EVENT_110MH);
    expectEventOpen(RaceVocabulary::RACE_EVENT_400MH);
    EXPECT_FLOAT_EQ(game::UserRecords(*store).getUserRecordTime(RaceVocabulary::RACE_EVENT_100M),
                    10.5f);
    EXPECT_FALSE(store->hasKey("wr_local_60m")) << "no first-time operations";
    EXPECT_FALSE(store->hasKey("unlocked_event_200m"));
    EXPECT_FALSE(store->hasKey("Audio Volume"));
    EXPECT_EQ(store->getInt("setup_2.0"), 1);
}

TEST_F(StoreUpkeepTest, OnlyTheMissingSlotGetsANewRacer) {
    ASSERT_TRUE(gc->upkeepStoreAtStartUp());
    const std::vector<std::string> before = slotIds();
    // This removes the key that names the racer, not the racer's own data.
    ASSERT_TRUE(store->deleteKey("custom_racer_slot7"));

    openStore();
    ASSERT_TRUE(gc->upkeepStoreAtStartUp());
    const std::vector<std::string> after = slotIds();
    for (std::size_t slot = 0; slot < after.size(); ++slot) {
        if (slot == 7) {
            // The replacement gets a new base, so slot 7 no longer shares one with the other
            // slots.
            EXPECT_NE(RacerIds::BareId(after[slot]), RacerIds::BareId(before[slot]));
            EXPECT_EQ(after[slot],
                      std::string(RacerIds::BareId(after[slot])) + "-custom_racer_slot7");
            EXPECT_TRUE(store->hasKey(keys::racerPaths(after[slot], 5).name));
        } else {
            EXPECT_EQ(after[slot], before[slot]) << slot;
        }
    }
}

TEST_F(StoreUpkeepTest, AStartUpCutShortIsFinishedByTheNext) {
    // Budget 0 fails the first write and the others cut in later. Upkeep has to return false at 70
    // too, so a fresh start must need more than 70 writes; if it came to need fewer, that budget
    // would cut nothing short and the test would fail.
    for (int budget : {0, 5, 20, 60, 70}) {
        SCOPED_TRACE("writes allowed: " + std::to_string(budget));
        openStore();
        // The store is emptied before failAfter, because the deletion would otherwise count
        // against the budget.
        ASSERT_TRUE(store->deleteAll());
        flow_test::FailingStoreFile file(storePath());
        file.failAfter(budget);
        EXPECT_FALSE(gc->upkeepStoreAtStartUp());
        file.heal();

        openStore();
        ASSERT_TRUE(gc->upkeepStoreAtStartUp());
        EXPECT_EQ(store->getInt("setup_2.0"), 1);
        for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            expectEventOpen(e);
        }
        for (const std::string& id : slotIds()) {
            ASSERT_FALSE(id.empty());
            EXPECT_NE(gc->loadRacer(id, RaceVocabulary::RACE_EVENT_400MH, "Player", false, false),
                      nullptr);
        }
        // Follows the list back to the racers: a list saved without its racers would name ids that
        // have no key.
        for (const std::string& id : gc->playableRacerIDs) {
            if (!id.empty()) {
                EXPECT_TRUE(store->hasKey(id)) << "the list names a missing racer: " << id;
            }
        }
    }
}

TEST_F(StoreUpkeepTest, AbsentKeysReadAsTheirDefaults) {
    EXPECT_EQ(readKey(*store, keys::lastDailyChallengeIteration), -1);
    for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        EXPECT_EQ(readKey(*store, keys::unsentScore(e)), "NA");
        EXPECT_EQ(readKey(*store, keys::newGhostsNeeded(e)), 0);
    }
    EXPECT_EQ(keys::unsentScore(4).name, "UnsentScore 4");
    EXPECT_EQ(keys::racerPaths("x", 4).name, "x_pathsForEvent 4");
    EXPECT_EQ(keys::savedRacerIdsOfEvent(2).name, "SAVED_RACER_IDS_2");
    EXPECT_EQ(keys::unlockedEvent(5).name, "unlocked_event_400mH");
    EXPECT_EQ(keys::localRecord(4).name, "wr_local_110mH");
    EXPECT_EQ(readKey(*store, keys::appVersion), "1.1");
    // An absent daily record reads as the largest float, not as the 99999 that set-up writes.
    EXPECT_FLOAT_EQ(readKey(*store, keys::localDailyRecord), 3.4028235e38f);
    EXPECT_FLOAT_EQ(readKey(*store, keys::audioVolume), 0.6f);
    EXPECT_FLOAT_EQ(readKey(*store, keys::cameraDistance), 0.6f);
    EXPECT_FLOAT_EQ(readKey(*store, keys::screenStretch), 1.0f);
    EXPECT_EQ(readKey(*store, keys::screenResolutionDivisor), 1);
    EXPECT_FLOAT_EQ(readKey(*store, keys::opponentDifficulty), 1.0f);
    EXPECT_EQ(readKey(*store, keys::displayName), "");

    // A key written with another kind reads as its default.
    ASSERT_TRUE(store->setInt("Audio Volume", 1));
    EXPECT_FLOAT_EQ(readKey(*store, keys::audioVolume), 0.6f);
}

}  // namespace
