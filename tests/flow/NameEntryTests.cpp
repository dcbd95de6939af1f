/*
 * Checks how a typed name becomes the stored display name. legalizeEnteredName is tested on its
 * own first, then through the name window, where it decides when the confirm button is enabled and
 * what is saved and sent. The same save also records whether scores may be sent, and reopening the
 * store shows what the next start makes of it. Flag numbers and their text tags are covered at the
 * end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FlowFixture.h"
#include "engine/scene/Time.h"
#include "game/flow/KeyCatalogue.h"

namespace {

using flow_test::FlowFixture;
using game::GlobalController;

// Characters outside the kept set are removed without a replacement, so "a_b.c,d" closes up to
// "abcd". Spaces are not trimmed, even at the end.
TEST(LegalizeEnteredNameTest, KeepsOnlyAsciiLettersDigitsAndSpacesInPlace) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    for (const Case& c : {
             // A hex escape in a literal takes in every hex digit that follows it. These rows work
             // because the next letter is not one of a to f; a name such as "École" would need its
             // literal split after the escape.
             Case{"Ada Lovelace", "Ada Lovelace"},
             Case{"Jean-Luc O'Neil", "JeanLuc ONeil"},
             Case{"\xC3\x89mile", "mile"},                  // É: the accented initial goes
             Case{"Zo\xC3\xAB", "Zo"},                      // ë
             Case{"\xF0\x9F\x98\x80\xF0\x9F\x8F\x83", ""},  // two emoji
             Case{"\xE5\x90\x8D\xE5\xAD\x97", ""},          // two CJK characters
             Case{"R2 D2 ", "R2 D2 "},
             Case{"a_b.c,d\te!", "abcde"},
             Case{"", ""},
         }) {
        EXPECT_EQ(GlobalController::legalizeEnteredName(c.typed), c.kept) << c.typed;
    }
}

class NameWindowTest : public FlowFixture {
  protected:
    void frame() { session->runFrame(engine::Time::kHeadlessFrameTime); }
    const game::NameWindowWidgets& window() const { return session->screens().nameWindow; }
};

// The minimum applies to what is left after legalizing, not to what was typed: "A!" leaves one
// character, "A-b-c" leaves three. The window stays open for all rows, so "Ab" after "Abc" also
// checks that the button is disabled again.
TEST_F(NameWindowTest, TheConfirmButtonNeedsThreeLegalCharacters) {
    gc->SetNameInputWindowActive(true);
    struct Case {
        const char* typed;
        bool enabled;
    };
    for (const Case& c : {
             Case{"", false},
             Case{"A!", false},
             Case{"Abc", true},
             Case{"Ab", false},
             Case{"A-b-c", true},
             Case{"\xC3\x89l1", false},  // É is left out: two remain
             Case{"  x", true},          // spaces count
             Case{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", false},
             Case{"Bolt", true},
         }) {
        window().field->setText(c.typed);
        // The button is read after a frame has run, so the window has had its update with the new
        // text.
        frame();
        EXPECT_EQ(window().confirm->interactable, c.enabled) << '"' << c.typed << '"';
    }
}

// The stored key has the opposite sense to the toggle: 1 means scores are held back, so sendScores
// true must store 0.
TEST_F(NameWindowTest, TheSendScoresChoiceIsStoredBothWaysAndOutlastsTheRun) {
    struct Case {
        // nullopt stands for a key that is absent, which is a different starting point from a
        // stored 0.
        std::optional<int> storedBefore;
        bool sendScores;
        int storedAfter;
    };
    for (const Case& c : {
             Case{std::nullopt, true, 0},
             Case{std::nullopt, false, 1},
             Case{1, true, 0},  // sending turned back on is kept, not undone at the next start
             Case{0, false, 1},
         }) {
        if (c.storedBefore) {
            ASSERT_TRUE(store->setInt(game::keys::preventLeaderboardSend.name, *c.storedBefore));
        } else {
            ASSERT_TRUE(store->deleteKey(game::keys::preventLeaderboardSend.name));
        }
        // Reopening makes the controller start from the value just prepared, before the player's
        // choice is applied.
        openStore();
        window().field->setText("Ada-Lovelace!");
        // The toggle is set without a notification, so the save below has to read its state
        // itself.
        window().sendScores->setIsOnWithoutNotify(c.sendScores);
        EXPECT_TRUE(gc->SaveDisplayNameFromInputField());
        EXPECT_EQ(store->getString(game::keys::displayName.name), "AdaLovelace");
        EXPECT_EQ(services.namesSent.back(), "AdaLovelace");
        EXPECT_EQ(gc->userChoicePreventLeaderboardSend, !c.sendScores);
        EXPECT_EQ(store->getInt(game::keys::preventLeaderboardSend.name), c.storedAfter);

        openStore();
        EXPECT_EQ(gc->userChoicePreventLeaderboardSend, !c.sendScores)
            << "the choice as the next start reads it";
    }
}

TEST_F(NameWindowTest, TheFlagNumberAndItsTag) {
    EXPECT_EQ(gc->GetFlagNumber(), 0) << "nothing stored";
    ASSERT_TRUE(store->setInt(game::keys::playerFlagNumber.name, 120));
    EXPECT_EQ(gc->GetFlagNumber(), 120);
    // A negative number has no flag and gives a single space, while 0 is a real flag with its own
    // sprite.
    EXPECT_EQ(GlobalController::GetFlagTag(-1), " ");
    EXPECT_EQ(GlobalController::GetFlagTag(0), "<sprite=0>");
    EXPECT_EQ(GlobalController::GetFlagTag(238), "<sprite=238>");
}

}  // namespace
