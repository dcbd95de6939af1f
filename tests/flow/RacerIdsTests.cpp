/*
 * Pins down the text rules for racer ids: how a base id grows its slot, event, replay and daily
 * forms, how the base is recovered, and how lists with a colon after each id are split and edited.
 * No store or scene is involved, only strings going in and out.
 */
#include <gtest/gtest.h>

#include "game/flow/RacerIds.h"

namespace {

using game::RacerIds;

// Only the first dash counts, so "a-b-c" gives "a", and a base id with a dash of its own could not
// be recovered whole. Underscores are free to use.
TEST(RacerIdsTest, BareIdIsTheTextBeforeTheFirstDash) {
    struct Case {
        const char* id;
        const char* bare;
    };
    for (const Case& c : {
             Case{"CustomRacer_L_123456789-custom_racer_slot3", "CustomRacer_L_123456789"},
             Case{"CustomRacer_L_123456789-3", "CustomRacer_L_123456789"},
             Case{"a-b-c", "a"},
             Case{"NoDash_42", "NoDash_42"},
             Case{"-leading", ""},
             Case{"", ""},
         }) {
        EXPECT_EQ(RacerIds::BareId(c.id), c.bare) << c.id;
    }
}

TEST(RacerIdsTest, IdForms) {
    EXPECT_EQ(RacerIds::slotRacerId("base", "custom_racer_slot3"), "base-custom_racer_slot3");
    // The slot part is dropped before the event number is added: "base-custom_racer_slot0" becomes
    // "base", then "base-3".
    EXPECT_EQ(RacerIds::playerGhostId("base-custom_racer_slot0", 3), "base-3");
    EXPECT_EQ(RacerIds::replayId("x"), "x_REPLAY");
    EXPECT_EQ(RacerIds::dailyChallengeId("L7"), "DC_L7");
    const std::string base = RacerIds::baseId("ACC");
    ASSERT_EQ(base.size(), std::string("CustomRacer_ACC_").size() + 9);
    EXPECT_TRUE(base.starts_with("CustomRacer_ACC_"));
    // The prefix "CustomRacer_ACC_" is 16 characters long, so the search covers exactly the nine
    // that follow, which must be digits.
    EXPECT_EQ(base.find_first_not_of("0123456789", 16), std::string::npos);
    EXPECT_EQ(RacerIds::CUSTOM_PLAYER_SLOT_KEYS.front(), "custom_racer_slot0");
    EXPECT_EQ(RacerIds::CUSTOM_PLAYER_SLOT_KEYS.back(), "custom_racer_slot10");
}

TEST(RacerIdsTest, ListsSplitKeepingTheLastEmptyEntry) {
    using List = std::vector<std::string>;
    // Even an empty list yields one entry, the empty string, so code that walks the entries has to
    // pass over empty ids.
    EXPECT_EQ(RacerIds::splitList(""), List{""});
    EXPECT_EQ(RacerIds::splitList("a:"), (List{"a", ""}));
    EXPECT_EQ(RacerIds::splitList("a:b:"), (List{"a", "b", ""}));
}

// Removal compares entries, not substrings, and takes each copy: "a:b:a:" less "a" leaves "b:",
// while "ba:" stays whole although it ends in "a:".
TEST(RacerIdsTest, RemovingAnIdTakesWholeEntriesOnly) {
    struct Case {
        const char* list;
        const char* id;
        const char* after;
    };
    for (const Case& c : {
             Case{"a:b:a:", "a", "b:"},
             Case{"ba:a:", "a", "ba:"},
             Case{"ab:", "a", "ab:"},
             Case{"", "a", ""},
             Case{"x:", "x", ""},
         }) {
        EXPECT_EQ(RacerIds::removeFromList(c.list, c.id), c.after) << c.list << " - " << c.id;
        EXPECT_FALSE(RacerIds::listContains(RacerIds::removeFromList(c.list, c.id), c.id));
    }
    EXPECT_TRUE(RacerIds::listContains("ba:a:", "a"));
    EXPECT_FALSE(RacerIds::listContains("ba:", "a"));
}

}  // namespace
