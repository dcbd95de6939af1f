// The rules of board data that need no service: page strings, what other players' names,
// dates and flags may show, and the window of candidate positions a ghost search draws from.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/random/Random.h"
#include "game/online/BoardText.h"
#include "game/online/GhostCandidates.h"

namespace {

using game::BoardKind;
using game::CandidateWindow;
using game::PageEntry;
using game::PlayerData;
using game::RaceVocabulary;
namespace text = game::board_text;

// Builds a player's data from plain key and value pairs. A key given twice keeps its last value.
PlayerData data(std::initializer_list<std::pair<const char*, std::string>> values) {
    PlayerData out;
    for (const auto& [key, value] : values) {
        out[key] = {value};
    }
    return out;
}

TEST(PageStrings, EachEntryIsSevenFieldsAndAColon) {
    PageEntry a{"A1", 0, "Ann", -105000, "Ada", "3/7/2024", "12"};
    // An entry with only its first four fields takes the defaults: NoName as the racer, a single
    // space as the date and -1 as the flag.
    PageEntry b{"B2", 1, "Ben", -110000};
    PageEntry c{"C3", 2, "Cy", -120000, "NA", "1/1/1", "-1"};
    const std::string page = a.text() + b.text() + c.text();
    EXPECT_EQ(page,
              "A1*0*Ann*-105000*Ada*3/7/2024*12:B2*1*Ben*-110000*NoName* *-1:"
              "C3*2*Cy*-120000*NA*1/1/1*-1:");
    EXPECT_EQ(std::count(page.begin(), page.end(), ':'), 3);
    EXPECT_EQ(game::pageStringPieces(page), 4u) << "the piece after the last colon is empty";
    EXPECT_EQ(game::pageStringPieces(""), 1u);

    const std::vector<PageEntry> read = game::parsePageString(page);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].accountId, "A1");
    EXPECT_EQ(read[0].position, 0);
    EXPECT_EQ(read[0].value, -105000);
    EXPECT_EQ(read[1].racerName, "NoName");
    EXPECT_EQ(read[1].date, " ");
    EXPECT_EQ(read[2].flagNumber, "-1");
    // Pieces that are not seven fields with numbers where numbers go are skipped.
    EXPECT_EQ(game::parsePageString("x*y:A*1*N*-5*R*D*1:A*-1*N*-5*R*D*1:A*1*N*x*R*D*1:").size(),
              1u);
}

TEST(PageData, EachBoardTakesItsOwnKeys) {
    struct Case {
        const char* what;
        BoardKind board;
        PlayerData data;
        const char* racerName;
        const char* date;
        const char* flag;
    };
    // The second member marks the daily board. It decides which keys are read: the daily row uses
    // the 200 m event but must take RacerName_DC and ignore RacerName_200m.
    const BoardKind event{RaceVocabulary::RACE_EVENT_100M, false};
    const BoardKind daily{RaceVocabulary::RACE_EVENT_200M, true};
    const BoardKind total{RaceVocabulary::TOTAL_SCORE_EVENT, false};
    // A missing or unusable field gets a fallback instead of dropping the entry: NA for the name,
    // 1/1/1 for the date and -1 for the flag. The total board joins the racers of the events that
    // were sent, in a fixed order whatever the order of the data. Names lose characters one by
    // one, so <b>A*d:a</b> becomes bAda/b, but a date or flag with a stray character is replaced
    // whole.
    const Case cases[] = {
        {"an event entry", event,
         data({{"RacerName_100m", "Ada"}, {"Date_100m", "3/7/2024"}, {"FlagNumber", "12"}}), "Ada",
         "3/7/2024", "12"},
        {"a 100 m holder who never wrote Date_100m", event,
         data({{"RacerName_100m", "Ada"}, {"FlagNumber", "12"}}), "Ada", "1/1/1", "12"},
        {"no racer name and no flag", event, data({{"Date_100m", "3/7/2024"}}), "NA", "3/7/2024",
         "-1"},
        {"the daily board reads the DC keys, never the event's", daily,
         data({{"RacerName_DC", "Dee"},
               {"RacerName_200m", "Ada"},
               {"Date_200m", "3/7/2024"},
               {"FlagNumber", "7"}}),
         "Dee", "1/1/1", "7"},
        {"a total holder who sent only 60 m and 400 m hurdles", total,
         data({{"RacerName_60m", "Sixty"},
               {"RacerName_400mH", "Hurdler"},
               {"Date_UserTotalScore", "3/8/2024"},
               {"FlagNumber", "3"}}),
         "Sixty <i>(60m)</i>, Hurdler <i>(400mH)</i>", "3/8/2024", "3"},
        {"every event on the total board, in its order", total,
         data({{"RacerName_400mH", "F"},
               {"RacerName_110mH", "E"},
               {"RacerName_60m", "D"},
               {"RacerName_400m", "C"},
               {"RacerName_200m", "B"},
               {"RacerName_100m", "A"}}),
         "A <i>(100m)</i>, B <i>(200m)</i>, C <i>(400m)</i>, D <i>(60m)</i>, E <i>(110mH)</i>, "
         "F <i>(400mH)</i>",
         "1/1/1", "-1"},
        {"names that would break the page string and the rich text", event,
         data({{"RacerName_100m", "<b>A*d:a</b>"},
               {"Date_100m", "3/7/2024*x"},
               {"FlagNumber", "12:1"}}),
         "bAda/b", "1/1/1", "-1"},
        {"a flag out of range, and one not in plain decimal", event,
         data({{"RacerName_100m", "Ada"}, {"FlagNumber", "239"}}), "Ada", "1/1/1", "-1"},
        {"a flag with a leading zero", event,
         data({{"RacerName_100m", "Ada"}, {"FlagNumber", "012"}}), "Ada", "1/1/1", "-1"},
    };
    for (const Case& c : cases) {
        PageEntry entry{"A1", 0, "Ann", -105000};
        game::readPageData(entry, c.board, c.data);
        EXPECT_EQ(entry.racerName, c.racerName) << c.what;
        EXPECT_EQ(entry.date, c.date) << c.what;
        EXPECT_EQ(entry.flagNumber, c.flag) << c.what;
        // The entry must survive being written and read again as exactly one piece, which fails if
        // a star or colon from the player's data gets through.
        EXPECT_EQ(game::parsePageString(entry.text()).size(), 1u) << c.what;
    }
}

TEST(OtherPlayersTexts, NamesDatesFlagsAndIdsAreCheckedOnRead) {
    struct NameCase {
        std::string raw;
        std::string shown;
    };
    // Stars, colons, angle brackets, control characters and bytes that are not valid UTF-8 are
    // dropped, while other scripts and accents stay. Dropping comes before the cut to 25: thirty
    // stars followed by Zed give Zed, where cutting first would leave nothing.
    for (const NameCase& c : {
             NameCase{"Ada", "Ada"},
             NameCase{"a*b:c", "abc"},
             NameCase{"<color=red>Ana</color>", "color=redAna/color"},
             NameCase{"Tab\there\nand\x7f", "Tabhereand"},
             NameCase{"\xff\xfe", ""},
             NameCase{"赛跑日 Chén", "赛跑日 Chén"},
             NameCase{std::string(10 * 1024 * 1024, 'x'), std::string(25, 'x')},
             NameCase{std::string(30, '*') + "Zed", "Zed"},
             NameCase{std::string(3, '\0') + "Nul", "Nul"},
         }) {
        // The message shows at most 40 bytes, as one of the names is 10 MiB long.
        EXPECT_EQ(text::shownName(c.raw), c.shown) << c.raw.substr(0, 40);
    }
    // A character above U+FFFF counts two units: twelve fit in 25.
    std::string emoji;
    // Thirteen such characters make 26 units. The cut must not split one in half, so twelve
    // remain: 24 units, or 48 bytes at four bytes each.
    for (int i = 0; i < 13; ++i) {
        emoji += "\xf0\x9f\x8f\x83";
    }
    EXPECT_EQ(text::shownName(emoji), emoji.substr(0, 12 * 4));

    for (const char* date : {"3/7/2024", "12/31/9999", "1/1/1"}) {
        EXPECT_EQ(text::readDate(date), std::optional<std::string>(date)) << date;
    }
    // Refused are missing or empty parts, a fourth part, other separators, letters, and a year of
    // seven digits.
    for (const char* bad :
         {"", "3/7", "3//2024", "/3/7", "3/7/", "3/7/2024555", "3-7-2024", "a/b/c", "3/7/2024/1"}) {
        EXPECT_FALSE(text::readDate(bad)) << bad;
    }
    // Flags run from 0 to 238, both included.
    EXPECT_EQ(text::readFlag("0"), std::optional<std::string>("0"));
    EXPECT_EQ(text::readFlag("238"), std::optional<std::string>("238"));
    // The fallback -1 is itself no readable flag. The last value is too large for 32 bits and must
    // be refused, not wrapped round into range.
    for (const char* bad : {"-1", "239", "", "1.0", " 1", "+1", "99999999999"}) {
        EXPECT_FALSE(text::readFlag(bad)) << bad;
    }
    EXPECT_TRUE(text::usableAccountId("C71A9414D58F6825"));
    // Stars and colons separate fields and entries in page strings, so an id holding one would
    // break them. Empty ids, ids with a space and ids of 65 characters are refused too.
    for (const std::string& bad : {std::string(), std::string("A*1"), std::string("A:1"),
                                   std::string(65, 'A'), std::string("A B")}) {
        EXPECT_FALSE(text::usableAccountId(bad)) << bad;
    }
    // Letter case is ignored, but the whole id must match: the second pair differs by one missing
    // digit.
    EXPECT_TRUE(text::sameAccount("c71253a9b641e933", "C71A9414D58F6825"));
    EXPECT_FALSE(text::sameAccount("C71253A9B641E93", "C71A9414D58F6825"));
}

// Stricter than reading a page: without the ghost, the name or the flag there is no entry at all.
// Only the date has a fallback.
TEST(EntryData, ADownloadNeedsItsGhostNameAndFlag) {
    const PlayerData full = data({{"RacerData_100m", "racer&paths"},
                                  {"RacerName_100m", "A*da"},
                                  {"Date_100m", "3/7/2024"},
                                  {"FlagNumber", "12"}});
    const auto entry = game::readEntryData(full, "100m");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->racerData, "racer&paths");
    EXPECT_EQ(entry->racerName, "Ada");
    EXPECT_EQ(entry->date, "3/7/2024");
    EXPECT_EQ(entry->flagNumber, "12");

    PlayerData undated = full;
    undated.erase("Date_100m");
    EXPECT_EQ(game::readEntryData(undated, "100m")->date, "1/1/1");
    for (const char* missing : {"RacerData_100m", "RacerName_100m", "FlagNumber"}) {
        PlayerData without = full;
        without.erase(missing);
        EXPECT_FALSE(game::readEntryData(without, "100m")) << missing;
    }
    PlayerData huge = full;
    huge["RacerData_100m"].value = std::string(10 * 1024 * 1024, ',');
    EXPECT_FALSE(game::readEntryData(huge, "100m")) << "a ghost longer than any ghost";
    // A page would show this flag as -1; a download is refused instead.
    PlayerData badFlag = full;
    badFlag["FlagNumber"].value = "flag";
    EXPECT_FALSE(game::readEntryData(badFlag, "100m"));
    EXPECT_FALSE(game::readEntryData(full, "DC")) << "the daily board's keys end in DC";
}

// The window of candidate positions, case by case.
TEST(CandidateWindows, FollowThePlayersRankAndTheDifficulty) {
    // Positions count from 0 at the top of a board of n, and an empty position means the player is
    // not on it. The window takes in start but not end.
    struct Case {
        const char* what;
        std::int64_t n;
        std::optional<std::int64_t> position;
        float difficulty;
        std::int64_t target, windowSize, centre, start, end;
        int ghosts;
    };
    // In the first row half of 413 is 206, so the window starts at 500 - 206 = 294 and ends at 294
    // + 413 = 707. With difficulty 0 the target is 1000, but the centre is held at 999 - 250 = 749
    // to keep the window on the board. For the top player the start stops at 0 and the window
    // keeps its full size of 100. A board of 5 can give only 5 ghosts, not the 7 asked for.
    const Case cases[] = {
        {"N 1000, player at 500, difficulty 1", 1000, 500, 1.0f, 500, 413, 500, 294, 707, 7},
        {"N 1000, player at 500, difficulty 0", 1000, 500, 0.0f, 1000, 500, 749, 499, 999, 7},
        {"N 1000, off the board", 1000, std::nullopt, 1.0f, 500, 750, 500, 125, 875, 7},
        {"N 1000, the top player", 1000, 0, 1.0f, 0, 100, 0, 0, 100, 7},
        {"a board of 5, the player on top", 5, 0, 1.0f, 0, 5, 0, 0, 5, 5},
        {"an empty board", 0, std::nullopt, 1.0f, 0, 0, -1, 0, 0, 0},
        {"a count behind the player's own position", 10, 50, 1.0f, 10, 10, 4, 0, 10, 7},
    };
    for (const Case& c : cases) {
        const CandidateWindow w = game::chooseCandidateWindow(c.n, c.position, c.difficulty, 7);
        EXPECT_EQ(w.target, c.target) << c.what;
        EXPECT_EQ(w.windowSize, c.windowSize) << c.what;
        EXPECT_EQ(w.centre, c.centre) << c.what;
        EXPECT_EQ(w.start, c.start) << c.what;
        EXPECT_EQ(w.end, c.end) << c.what;
        EXPECT_EQ(w.numberOfGhosts, c.ghosts) << c.what;
    }
}

TEST(CandidateDraws, TheFirstDrawsAreFasterAndNoneIsTheCentre) {
    // Collects the counts over 200 seeds, to show that 1, 2, 3 and 4 all occur and not only that
    // the limits hold.
    std::set<int> fasterCounts;
    for (std::int32_t seed = 1; seed <= 200; ++seed) {
        engine::Random random(seed);
        const CandidateWindow w = game::chooseCandidateWindow(1000, 500, 1.0f, 7);
        const game::CandidateDraws d = game::drawCandidatePositions(w, random);
        ASSERT_EQ(d.positions.size(), 7u);
        ASSERT_GE(d.guaranteedFaster, 1);
        ASSERT_LE(d.guaranteedFaster, 4);
        fasterCounts.insert(d.guaranteedFaster);
        for (int a = 0; a < 7; ++a) {
            const std::int64_t p = d.positions[static_cast<std::size_t>(a)];
            EXPECT_NE(p, 500);
            EXPECT_GE(p, 294);
            // A lower position is a faster one. The first guaranteedFaster draws must lie above
            // the player, from 294 to 499; the rest may come from the whole window up to 706,
            // except the centre, 500, which is the player's own place.
            EXPECT_LT(p, a < d.guaranteedFaster ? 500 : 707);
        }
    }
    EXPECT_EQ(fasterCounts, (std::set<int>{1, 2, 3, 4}));

    // The top player has no faster draws; everything comes from 1 to 99.
    engine::Random random(3);
    const game::CandidateDraws top =
        game::drawCandidatePositions(game::chooseCandidateWindow(1000, 0, 1.0f, 7), random);
    // The window starts at the player's own position 0, so there is nothing faster to draw from.
    EXPECT_EQ(top.guaranteedFaster, 0);
    for (std::int64_t p : top.positions) {
        EXPECT_GE(p, 1);
        EXPECT_LE(p, 99);
    }
    // Five draws from the four positions of a board of 5 below its top player: the fifth
    // draws nothing.
    const game::CandidateDraws small =
        game::drawCandidatePositions(game::chooseCandidateWindow(5, 0, 1.0f, 7), random);
    // Compared as a set, because the order of the draws is random.
    EXPECT_EQ(std::set<std::int64_t>(small.positions.begin(), small.positions.end()),
              (std::set<std::int64_t>{1, 2, 3, 4}));
    // Any size a service reports costs only the draws.
    const game::CandidateDraws vast =
        game::drawCandidatePositions(game::chooseCandidateWindow(INT32_MAX, 7, 0.0f, 7), random);
    EXPECT_EQ(vast.positions.size(), 7u);
}

}  // namespace
