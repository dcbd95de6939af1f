/*
 * Submits values as logged-in players and reads the boards back over HTTP, to pin down which value
 * is kept, how entries are ordered and which slice of a board a request returns. The paging and
 * around-player tests first call fillBoard, which makes a player's index in players_ equal to the
 * position on the board, so expected entries can be computed from the index alone. Values compare
 * as plain signed numbers, higher being better, which is why the negative ones rank nearest zero
 * first.
 */
#include <limits>
#include <string>
#include <vector>

#include "backend/protocol/Routes.h"
#include "tests/backend/ServerFixture.h"

namespace backend::test {
namespace {

using Board = std::vector<std::pair<std::string, std::int32_t>>;

/// Board order, best values, pages and around-player, through the service on loopback.
class LeaderboardsTests : public ServerFixture {
  protected:
    // Positions run from 0 to 24. As 25 is no multiple of ten, the third page of ten is a short
    // one with five entries.
    static constexpr int kPlayers = 25;
    /// kPlayers players on "400m"; player i has value -100000 - 1000 i, so position i.
    void fillBoard() {
        // Values fall as i grows: player 0 has -100000, player 1 has -101000 and player 24 has
        // -124000. Changing this formula breaks the match between index and position that the
        // tests rely on.
        for (int i = 0; i < kPlayers; ++i) {
            players_.push_back(login("player-" + std::to_string(i), "Player " + std::to_string(i)));
            submit(players_.back(), "400m", -100000 - 1000 * i);
        }
    }
    // Needs fillBoard first, because the call is made with the ticket of player 0. The account
    // asked about may be a different one.
    json around(const std::string& accountId, std::int64_t max) {
        return post(routes::kLeaderboardAround,
                    {{"accountId", accountId}, {"statistic", "400m"}, {"max", max}},
                    players_[0].ticket)
            .body["entries"];
    }
    std::vector<Player> players_;
};

TEST_F(LeaderboardsTests, StatisticsKeepTheBestValueSent) {
    const Player player = login("device-a");
    submit(player, "100m", -105000);
    // -110000 is below -105000, so it must leave the board as it was; the later -100000 is higher
    // and replaces the entry.
    submit(player, "100m", -110000);
    EXPECT_EQ(board("100m"), (Board{{player.id, -105000}}));
    submit(player, "100m", -100000);
    EXPECT_EQ(board("100m"), (Board{{player.id, -100000}}));

    // One call with several values: the best of them counts, each board on its own.
    const Reply reply = post(routes::kStatisticsUpdate,
                             {{"statistics",
                               {{{"name", "Total Score"}, {"value", 1200}},
                                {{"name", "Total Score"}, {"value", 1500}},
                                {{"name", "Total Score"}, {"value", 900}},
                                {{"name", "200m"}, {"value", -215000}}}}},
                             player.ticket);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(board("Total Score"), (Board{{player.id, 1500}}));
    EXPECT_EQ(board("200m"), (Board{{player.id, -215000}}));
    EXPECT_EQ(board("100m"), (Board{{player.id, -100000}}));
}

TEST_F(LeaderboardsTests, BoardsOrderHighestFirstWithTiesToTheEarlierSubmission) {
    // The logins run a, b, c, d, but b submits before a, so the order of the tie cannot come from
    // the order of the accounts.
    const Player a = login("a"), b = login("b"), c = login("c"), d = login("d");
    submit(b, "100m", -105000);
    submit(a, "100m", -105000);
    submit(c, "100m", -99000);
    submit(d, "100m", -120000);
    EXPECT_EQ(board("100m"),
              (Board{{c.id, -99000}, {b.id, -105000}, {a.id, -105000}, {d.id, -120000}}));
    // Sending an equal value again does not count as a new submission.
    submit(b, "100m", -105000);
    // d improves to the tie: it submitted last, so it goes behind both.
    submit(d, "100m", -105000);
    // b still stands before a, which shows that the repeated value kept its old place. Had it
    // counted as new, the order would be c, a, b, d.
    EXPECT_EQ(board("100m"),
              (Board{{c.id, -99000}, {b.id, -105000}, {a.id, -105000}, {d.id, -105000}}));
    // Extreme 32-bit values keep their order.
    submit(a, "Total Score", std::numeric_limits<std::int32_t>::max());
    // The gap between the largest and the smallest value does not fit in 32 bits, so ordering by
    // subtraction would go wrong here.
    submit(b, "Total Score", std::numeric_limits<std::int32_t>::min());
    submit(c, "Total Score", 0);
    EXPECT_EQ(board("Total Score"), (Board{{a.id, std::numeric_limits<std::int32_t>::max()},
                                           {c.id, 0},
                                           {b.id, std::numeric_limits<std::int32_t>::min()}}));
}

TEST_F(LeaderboardsTests, PagesWalkTheBoardInOrder) {
    fillBoard();
    struct Case {
        std::int64_t start, max;
        int firstPosition, count;
    };
    // Start 20 with max 10 leaves 25 - 20 = 5 entries, and start 24 leaves one however large max
    // is. A start of 25 or more is past the end and gives an empty page, not an error.
    for (const Case& c : {Case{0, 10, 0, 10}, Case{10, 10, 10, 10}, Case{20, 10, 20, 5},
                          Case{24, 100, 24, 1}, Case{25, 10, 0, 0}, Case{1000, 10, 0, 0}}) {
        const json entries =
            post(routes::kLeaderboard, {{"statistic", "400m"}, {"start", c.start}, {"max", c.max}},
                 players_[0].ticket)
                .body["entries"];
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(c.count)) << c.start;
        for (int i = 0; i < c.count; ++i) {
            const int position = c.firstPosition + i;
            // The position counts from the top of the board, not of the page: with start 10 the
            // first entry has position 10. Comparing whole objects also catches an extra or
            // missing field.
            EXPECT_EQ(entries[i], json({{"accountId", players_[position].id},
                                        {"displayName", "Player " + std::to_string(position)},
                                        {"position", position},
                                        {"value", -100000 - 1000 * position}}));
        }
    }
    // Nobody has submitted to this board; the reply is still an object with an empty list.
    EXPECT_EQ(post(routes::kLeaderboard, {{"statistic", "60m"}, {"start", 0}, {"max", 10}},
                   players_[0].ticket)
                  .body,
              json({{"entries", json::array()}}));
}

TEST_F(LeaderboardsTests, AroundPlayerPutsTheAskedAccountFirst) {
    fillBoard();
    struct Case {
        int player;
        std::int64_t max;
        std::vector<int> positions;  // own first, then the rest of the window in board order
    };
    // For player 12, max 5 takes 10 to 14, while max 4 takes 11 to 14, with the odd neighbour
    // below. At an edge the window shifts to stay full: player 24 gets 20 to 24. A max beyond the
    // board returns all 25 entries.
    for (const Case& c : {Case{0, 1, {0}}, Case{12, 1, {12}}, Case{24, 1, {24}},
                          Case{0, 5, {0, 1, 2, 3, 4}}, Case{12, 5, {12, 10, 11, 13, 14}},
                          Case{12, 4, {12, 11, 13, 14}}, Case{24, 5, {24, 20, 21, 22, 23}},
                          Case{1, 100, {1,  0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                        13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}}}) {
        const json entries = around(players_[c.player].id, c.max);
        ASSERT_EQ(entries.size(), c.positions.size()) << c.player << " max " << c.max;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(entries[i]["position"], c.positions[i]) << c.player << " max " << c.max;
            EXPECT_EQ(entries[i]["accountId"], players_[c.positions[i]].id);
            EXPECT_EQ(entries[i]["value"], -100000 - 1000 * c.positions[i]);
        }
    }
}

TEST_F(LeaderboardsTests, AroundPlayerReportsAnAccountOffTheBoardWithValueZero) {
    fillBoard();
    const Player newcomer = login("newcomer", "New One");
    // A larger max brings no neighbours: an account without a value gets just its own entry.
    for (const std::int64_t max : {1, 5}) {
        const json entries = around(newcomer.id, max);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0], json({{"accountId", newcomer.id},
                                    {"displayName", "New One"},
                                    {"position", kPlayers},
                                    {"value", 0}}));
    }
    // An id that belongs to no account is an error, unlike a known account that has no value on
    // the board.
    const Reply unknown = post(
        routes::kLeaderboardAround,
        {{"accountId", "FFFFFFFFFFFFFFFF"}, {"statistic", "400m"}, {"max", 1}}, newcomer.ticket);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(errorCode(unknown.body), errc::kAccountNotFound);
}

}  // namespace
}  // namespace backend::test
