// A service that sends what no honest one would: names that would break the page strings and
// the rich text, values of 10 MB, times that are not numbers, missing keys, replies larger
// than any reply, ghosts that do not decode. The game shows sane text and never crashes.
#include <gtest/gtest.h>

#include "game/flow/HeadlessRace.h"
#include "game/flow/RacerIds.h"
#include "game/online/BoardText.h"
#include "game/online/LeaderboardEntryButtonController.h"
#include "tests/online/FakeServiceTest.h"
#include "tests/online/OnlineFixture.h"

namespace online_test {
namespace {

using game::RaceVocabulary;
using json = nlohmann::json;
constexpr game::RaceEvent k100m = RaceVocabulary::RACE_EVENT_100M;
// One of these fits in a reply the game accepts, two do not: P0 below, with one, is read, and P4,
// with two and so 20 MB, fails.
const std::string kHuge(10 * 1024 * 1024, 'x');

// Adds what a player would see: a board opened on screen and the names in its rows. Both helpers
// use game_, so start() has to come first.
class HostileServiceTest : public FakeServiceTest {
  protected:
    void showBoard(game::RaceEvent event) {
        game::LeaderboardManager& lbm = game_->leaderboards();
        lbm.SetLeaderboard(event);
        ASSERT_TRUE(game_->runUntil([&] {
            // The page and the player's own entry load in separate routines. Looking before both
            // have ended could catch the board half filled.
            return !lbm.isRoutineRunning("pageRoutine") && !lbm.isRoutineRunning("getThisUserInfo");
        }));
    }
    std::vector<std::string> shownNames() {
        std::vector<std::string> names;
        for (const game::LeaderboardRowWidgets& row : game_->leaderboards().widgets.rows) {
            // Rows are widgets that exist whether used or not, so only the active ones count as
            // shown.
            if (row.button->gameObject().activeSelf()) {
                names.push_back(row.username->text);
            }
        }
        return names;
    }
};

TEST_F(HostileServiceTest, NamesThatWouldBreakThePageOrTheRichTextShowAsPlainNames) {
    // "P:2" contains a separator of the page string and the fourth id is 65 characters long. Both
    // entries are dropped, which leaves three of five.
    fake_->setBoard("100m", {FakeService::entry("P0", 0, -100000, "A*b:c<color=red>"),
                             FakeService::entry("P1", 1, -101000, kHuge),
                             FakeService::entry("P:2", 2, -102000, "Colon id"),
                             FakeService::entry(std::string(65, 'P'), 3, -103000, "Long id"),
                             FakeService::entry("P4", 4, -104000, "Ok")});
    fake_->setPlayerData("P0", {{"RacerName_100m", "<sprite=1>*:" + kHuge},
                                {"Date_100m", "<i>3/7/2024</i>"},
                                {"FlagNumber", "12*3"}});
    // Data larger than any reply: the read fails, and the entry shows what it shows unread.
    fake_->setPlayerData("P4", {{"RacerName_100m", kHuge}, {"Date_100m", kHuge}});
    // A negative flag number reads as an integer but is no flag, so it ends as -1 like the
    // malformed "12*3" above.
    fake_->setPlayerData("P1", {{"RacerName_100m", "Fine"}, {"FlagNumber", "-7"}});
    Installation& game = start();

    const auto page = game.tallyhub().getLeaderboard(k100m, 0, 10, false);
    ASSERT_TRUE(game.runUntil([&] { return page->done(); }));
    // The page succeeds although P4's data cannot be read: one player's failed read does not take
    // the others down.
    ASSERT_TRUE(page->succeeded);
    const std::vector<game::PageEntry> entries = game::parsePageString(page->leaderboardString);
    ASSERT_EQ(entries.size(), 3u) << "an id that cannot stand in a page is left out";
    // The characters *, :, < and > are removed and the rest stays: "A*b:c<color=red>" becomes
    // "Abccolor=red".
    EXPECT_EQ(entries[0].displayName, "Abccolor=red");
    // Cleaning comes before cutting: "<sprite=1>*:" leaves the 8 characters of "sprite=1", and 17
    // of the x fill the name up to 25.
    EXPECT_EQ(entries[0].racerName, "sprite=1" + std::string(17, 'x'));
    // A date with markup in it is replaced as a whole, not stripped down to the date inside.
    EXPECT_EQ(entries[0].date, "1/1/1");
    EXPECT_EQ(entries[0].flagNumber, "-1");
    EXPECT_EQ(entries[1].displayName, std::string(25, 'x'));
    EXPECT_EQ(entries[1].flagNumber, "-1");
    // P4's data was not read, so its racer name and date are placeholders, while its display name
    // still comes from the board.
    EXPECT_EQ(entries[2].racerName, "NoName");
    EXPECT_EQ(entries[2].date, " ");

    // The player's own name as the service reports it goes into the ids of new racers.
    fake_->setOwnEntry("100m", FakeService::entry(fake_->account, 9, -1, "Ev:il-*" + kHuge));
    const auto own = game.tallyhub().getThisUserLeaderboardInfo(k100m, false);
    ASSERT_TRUE(game.runUntil([&] { return own->done(); }));
    // The dash goes here as well as the separators: "Ev:il-*" leaves the 4 characters of "Evil",
    // and 21 of the x make 25.
    EXPECT_EQ(game.tallyhub().thisUserDisplayName, "Evil" + std::string(21, 'x'));

    showBoard(k100m);
    // Rows show display names: P1 appears as the cut row of x, not as "Fine" from its player data.
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Abccolor=red", std::string(25, 'x'), "Ok"}));
    for (const game::LeaderboardRowWidgets& row : game.leaderboards().widgets.rows) {
        // A flag of -1 must not reach the text as a sprite number, where it would form a tag with
        // a negative index.
        EXPECT_EQ(row.flag->text.find("sprite=-"), std::string::npos);
    }
}

TEST_F(HostileServiceTest, RepliesThatDoNotReadFailTheirCallAndShowNoConnection) {
    struct Case {
        const char* what;
        std::string body;
    };
    // The first four are valid JSON with one bad field or a missing one; 1e300, for example, fits
    // no integer type. The last is well formed and too long, at 17 MB.
    const Case cases[] = {
        {"a time that is not a number",
         R"({"entries":[{"accountId":"P0","displayName":"A","position":0,"value":"fast"}]})"},
        {"an entry without its account",
         R"({"entries":[{"displayName":"A","position":0,"value":-100000}]})"},
        {"a position past any board",
         R"({"entries":[{"accountId":"P0","displayName":"A","position":1e300,"value":-1}]})"},
        {"a position before the top",
         R"({"entries":[{"accountId":"P0","displayName":"A","position":-5,"value":-1}]})"},
        {"not JSON at all", "<html>"},
        {"a reply larger than any reply", R"({"entries":[{"accountId":"P0","displayName":")" +
                                              std::string(17 * 1024 * 1024, 'x') +
                                              R"(","position":0,"value":-100000}]})"},
    };
    for (const Case& c : cases) {
        // Set before start(), and each case replaces the body of the one before. The new game has
        // no rows left over that could pass for this case's.
        fake_->setRaw(backend::routes::kLeaderboard, c.body);
        start();
        showBoard(k100m);
        EXPECT_TRUE(game_->leaderboards().widgets.noConnectionIndicator->activeSelf()) << c.what;
        EXPECT_TRUE(shownNames().empty()) << c.what;
        // A failed page must not leave the button disabled, or the player could not use it after
        // the connection comes back.
        EXPECT_TRUE(game_->leaderboards().widgets.totalButton->interactable) << c.what;
    }
}

TEST_F(HostileServiceTest, GhostsThatCannotBeRacedAreNotKeptAndNamesAreCleaned) {
    game::HeadlessRaceSettings settings;
    // Without bots the player is the sole racer, so at(0) is the player's ghost. The name with
    // markup is carried inside the ghost text and comes back at the end of the test.
    settings.bots = 0;
    settings.playerName = "<b>Go*od</b>";
    const std::string good = game::runHeadlessRace(settings).racers.at(0).ghostText;
    ASSERT_FALSE(good.empty());
    struct Candidate {
        const char* id;
        std::map<std::string, std::string> data;
        bool kept;
    };
    // One complete candidate, and four that each differ from it in one point: oversized ghost
    // data, no flag, no name, or a flag that is not a number.
    const Candidate candidates[] = {
        {"GOOD", {{"RacerData_100m", good}, {"RacerName_100m", "Good"}, {"FlagNumber", "1"}}, true},
        {"HUGE",
         {{"RacerData_100m", kHuge}, {"RacerName_100m", "Huge"}, {"FlagNumber", "1"}},
         false},
        {"NOFLAG", {{"RacerData_100m", good}, {"RacerName_100m", "N"}}, false},
        {"NONAME", {{"RacerData_100m", good}, {"FlagNumber", "1"}}, false},
        {"BADFLAG",
         {{"RacerData_100m", good}, {"RacerName_100m", "B"}, {"FlagNumber", "x"}},
         false},
    };
    std::vector<json> entries;
    for (std::size_t i = 0; i < std::size(candidates); ++i) {
        // Values fall by one per place, from -100000 to -100004, so they agree with the positions.
        entries.push_back(FakeService::entry(candidates[i].id, static_cast<std::int64_t>(i),
                                             -100000 - static_cast<std::int32_t>(i)));
        fake_->setPlayerData(candidates[i].id, candidates[i].data);
    }
    fake_->setBoard("100m", entries);
    // No own entry is set, so the around-player answer is an empty list and the search runs for a
    // player who is not on the board.
    fake_->setTitle("Player Count 100m", "5");
    Installation& game = start();
    for (const Candidate& candidate : candidates) {
        const auto entry = game.tallyhub().getLeaderboardEntryInfo(k100m, candidate.id, 0, false);
        ASSERT_TRUE(game.runUntil([&] { return entry->done(); }));
        // Each entry is read by itself here, so one candidate's failure cannot hide another's.
        EXPECT_EQ(entry->succeeded, candidate.kept) << candidate.id;
    }

    // Every entry a decodable ghost now, but one that does not decode: the search keeps the
    // racers it can race, each under a name the game cleans like any other player's.
    for (const Candidate& candidate : candidates) {
        fake_->setPlayerData(
            candidate.id,
            {{"RacerData_100m", good}, {"RacerName_100m", "Any"}, {"FlagNumber", "1"}});
    }
    // Name and flag are good, so nothing but the ghost text can get this one rejected.
    fake_->setPlayerData("BADFLAG", {{"RacerData_100m", "x:y&not a length:0"},
                                     {"RacerName_100m", "Garbled"},
                                     {"FlagNumber", "1"}});
    game.services().FetchNewGhosts(k100m, false);
    ASSERT_TRUE(game.runUntil([&] { return game.services().ghostFetchFinished(); }));
    const std::string saved = game::readKey(game.store(), game::keys::savedRacerIdsOfEvent(k100m));
    int racers = 0;
    for (const std::string& id : game::RacerIds::splitList(saved)) {
        // Splitting can give empty pieces, which are not ids and would load nothing.
        if (id.empty()) {
            continue;
        }
        engine::GameObject* racer =
            game.gc().loadRacer(id, k100m, RaceVocabulary::GHOST_BACK_END_TAG, false, false);
        ASSERT_NE(racer, nullptr);
        // The name comes from the ghost text and not from RacerName_100m, which is "Any". Without
        // <, > and *, "<b>Go*od</b>" is "bGood/b".
        EXPECT_EQ(racer->getComponent<game::PlayerAttributes>()->racerName, "bGood/b");
        ++racers;
    }
    // A range, because the search draws its positions. Five candidates less the garbled one leave
    // at most four.
    EXPECT_GE(racers, 1);
    EXPECT_LE(racers, 4) << "the garbled ghost is never kept";
}

}  // namespace
}  // namespace online_test
