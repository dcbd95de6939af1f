/*
 * Sends the same players and submissions to two server processes sharing one PostgreSQL database
 * and one Redis, and to an embedded server on a SQLite file, then requires equal boards. serve()
 * starts a process and returns its URL, and an Endpoint talks to that URL. loginAll() has to run
 * before board(), which needs the tickets and ids it collects. At the end a third process, on a
 * Redis filled by the reindex command, must rank the same.
 */
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/protocol/Routes.h"
#include "backend/server/EmbeddedServer.h"
#include "tools/local/ChildProcess.h"
#include "tools/local/LocalPostgres.h"
#include "tools/local/LocalRedis.h"

namespace backend::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kBoards[] = {"100m", "400mH", "Total Score"};
// More than one page of 100, so board() has to join pages: 120 entries come as 100 and then 20.
constexpr int kPlayers = 120;
// Over 120 players and 3 boards this is about 28 submissions a pair, enough to put every player on
// every board, as the size check on the reference expects.
constexpr int kSubmissions = 10000;

/// One service as a client sees it: its URL and one session per player.
struct Endpoint {
    // The parameter hides the member and has been moved from, hence this->url; url must stay
    // declared before client, because members are initialised in declaration order.
    explicit Endpoint(std::string url) : url(std::move(url)), client(this->url) {
        client.set_keep_alive(true);
        // Without it the body waits for the headers' delayed ACK: 40 ms a call.
        client.set_tcp_nodelay(true);
        client.set_read_timeout(30, 0);
    }
    // A failed call is recorded without ending the test, since ASSERT needs a void function. The
    // caller gets null when no reply came and a discarded value when the body is not JSON.
    json post(const char* path, const json& body, const std::string& ticket = "") {
        httplib::Headers headers;
        if (!ticket.empty()) {
            headers.emplace(routes::kTicketHeader, ticket);
        }
        const auto reply = client.Post(path, headers, body.dump(), "application/json");
        EXPECT_TRUE(reply && reply->status == 200)
            << path << ": " << (reply ? reply->body : httplib::to_string(reply.error()));
        return reply ? json::parse(reply->body, nullptr, false) : json();
    }
    /// Logs in every player and remembers the account ids.
    void loginAll() {
        // Index i in tickets and ids is player i, so this runs once per endpoint; a second call
        // would append.
        for (int i = 0; i < kPlayers; ++i) {
            const json reply = post(routes::kLogin, {{"customId", "player-" + std::to_string(i)}});
            tickets.push_back(reply.value("ticket", ""));
            ids.push_back(reply.value("accountId", ""));
        }
    }
    /// A whole board as (player index, value) in board order, positions checked.
    std::vector<std::pair<int, std::int32_t>> board(const std::string& statistic) {
        // Account ids may differ between separate databases, so entries are turned back into
        // player indices, which compare across endpoints.
        std::map<std::string, int> players;
        for (int i = 0; i < kPlayers; ++i) {
            players[ids[i]] = i;
        }
        std::vector<std::pair<int, std::int32_t>> entries;
        for (std::int64_t start = 0;; start += 100) {
            const json page = post(routes::kLeaderboard,
                                   {{"statistic", statistic}, {"start", start}, {"max", 100}},
                                   tickets[0])["entries"];
            for (const json& e : page) {
                // Positions count from 0 over the whole board, so the first entry of the second
                // page must say 100.
                EXPECT_EQ(e["position"], static_cast<std::int64_t>(entries.size()));
                entries.emplace_back(players.at(e["accountId"]), e["value"]);
            }
            if (page.size() < 100) {
                return entries;
            }
        }
    }

    std::string url;
    httplib::Client client;
    std::vector<std::string> tickets;
    std::vector<std::string> ids;
};

/// Starts `sprintline-server serve` over `database` and `rank`; its URL, or "" on failure.
std::string serve(local::ChildProcess& process, const std::string& log, const std::string& database,
                  const std::string& rank) {
    // Port 0 lets the system choose a free port, so several servers can run side by side and the
    // URL has to be read from the log. The rates are high so that the limits do not refuse the
    // test's own traffic.
    const std::string error = process.start(
        {SPRINTLINE_SERVER, "serve", "--listen", "127.0.0.1:0", "--db", database, "--rank", rank,
         "--threads", "2", "--rate", "1000000:1000000", "--login-rate", "1000:1000",
         "--address-login-rate", "100000:100000", "--runs", "unverified"},
        log);
    EXPECT_EQ(error, "");
    const auto line = process.awaitLine("sprintline-server: listening on ", 60s);
    std::stringstream text;
    text << std::ifstream(log).rdbuf();
    EXPECT_TRUE(line.has_value()) << "the server did not start:\n" << text.str();
    return line ? line->substr(0, line->find(' ')) : "";
}

TEST(SharedRankingTests, TwoServersOverPostgresAndRedisRankLikeOneOverSqlite) {
    std::string error;
    // Locals are destroyed in reverse order, so the server processes declared below go before
    // their log directory, and that before Redis and PostgreSQL.
    auto postgres = local::LocalPostgres::start(error);
    ASSERT_NE(postgres, nullptr) << error;
    auto redis = local::LocalRedis::start(error);
    ASSERT_NE(redis, nullptr) << error;
    const std::string database = postgres->newDatabase(error);
    ASSERT_FALSE(database.empty()) << error;
    local::TemporaryDirectory dir("sprintline-shared");

    local::ChildProcess first, second;
    const std::string firstUrl = serve(first, dir.path() + "/first.log", database, redis->url());
    const std::string secondUrl = serve(second, dir.path() + "/second.log", database, redis->url());
    ASSERT_FALSE(firstUrl.empty());
    ASSERT_FALSE(secondUrl.empty());

    EmbeddedServerSettings single;
    single.databasePath = dir.path() + "/single.db";
    single.rateLimit = single.loginRateLimit = single.addressLoginRateLimit = {1e6, 1e6};
    auto reference = EmbeddedServer::start(single);
    ASSERT_TRUE(reference.ok()) << reference.error().report();

    Endpoint a(firstUrl), b(secondUrl), one(reference.value()->url());
    // Half the players are made by each shared server; the other one must know them too.
    for (Endpoint* e : {&a, &b, &one}) {
        // One endpoint finishes all its logins before the next begins, so b's logins must return
        // the ids that a's produced.
        e->loginAll();
    }
    ASSERT_EQ(a.ids, b.ids) << "both servers must find the same accounts";
    b.post(routes::kDisplayName, {{"displayName", "Named On B"}}, b.tickets[7]);
    one.post(routes::kDisplayName, {{"displayName", "Named On B"}}, one.tickets[7]);

    // The seed is fixed and values are taken with % instead of a library distribution, so every
    // run sends the same submissions.
    std::mt19937 random(20260314);
    for (int i = 0; i < kSubmissions; ++i) {
        const int player = static_cast<int>(random() % kPlayers);
        const char* statistic = kBoards[random() % 3];
        // A narrow range, so that ties and values that do not beat the stored one are common.
        const auto value = static_cast<std::int32_t>(-100000 + static_cast<int>(random() % 400));
        const json body = {{"statistics", {{{"name", statistic}, {"value", value}}}}};
        // Each call waits for its reply, so both sides take the submissions in the same order and
        // ties can fall the same way, while a player's values arrive through both shared servers.
        Endpoint& shared = i % 2 == 0 ? a : b;
        shared.post(routes::kStatisticsUpdate, body, shared.tickets[player]);
        one.post(routes::kStatisticsUpdate, body, one.tickets[player]);
    }
    for (const char* statistic : kBoards) {
        const auto expected = one.board(statistic);
        EXPECT_EQ(expected.size(), static_cast<std::size_t>(kPlayers));
        EXPECT_EQ(a.board(statistic), expected) << statistic;
        EXPECT_EQ(b.board(statistic), expected) << statistic;
    }
    for (int player : {0, 7, 63}) {
        const json body = {{"accountId", a.ids[player]}, {"statistic", "100m"}, {"max", 5}};
        const json fromA = a.post(routes::kLeaderboardAround, body, a.tickets[0]);
        const json fromB = b.post(routes::kLeaderboardAround, body, b.tickets[0]);
        EXPECT_EQ(fromA, fromB);
        // The first entry is the asked player's own. Against the reference only its position is
        // compared, as account ids there are separate.
        EXPECT_EQ(fromA["entries"][0]["accountId"], a.ids[player]);
        EXPECT_EQ(fromA["entries"][0]["position"],
                  one.post(routes::kLeaderboardAround,
                           {{"accountId", one.ids[player]}, {"statistic", "100m"}, {"max", 5}},
                           one.tickets[0])["entries"][0]["position"]);
    }
    const json seven =
        a.post(routes::kLeaderboardAround,
               {{"accountId", a.ids[7]}, {"statistic", "100m"}, {"max", 1}}, a.tickets[0]);
    EXPECT_EQ(seven["entries"][0]["displayName"], "Named On B");

    // A fresh Redis rebuilt from the database by the reindex command ranks the same.
    auto fresh = local::LocalRedis::start(error);
    ASSERT_NE(fresh, nullptr) << error;
    local::ChildProcess reindex;
    ASSERT_EQ(
        reindex.start({SPRINTLINE_SERVER, "reindex", "--db", database, "--rank", fresh->url()},
                      dir.path() + "/reindex.log"),
        "");
    const auto status = reindex.wait(60s);
    ASSERT_TRUE(status.has_value() && *status == 0) << "see " << dir.path() << "/reindex.log";
    local::ChildProcess third;
    // No submission goes to this server; loginAll() only gathers the tickets and ids that board()
    // needs.
    Endpoint c(serve(third, dir.path() + "/third.log", database, fresh->url()));
    c.loginAll();
    for (const char* statistic : kBoards) {
        EXPECT_EQ(c.board(statistic), one.board(statistic)) << statistic;
    }
}

}  // namespace
}  // namespace backend::test
