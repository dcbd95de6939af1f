/*
 * Drives each operation of the service through real HTTP requests and checks the status, the error
 * code and what is stored afterwards. Most tests log players in, send a few calls with their
 * tickets and then read boards or player data back through a separate observer account, so that a
 * refusal is proven by unchanged data and not just by its status. Time moves only when a test
 * advances the clock, which makes ticket expiry and rate limits exact. Each test starts with an
 * empty database; a restart inside a test keeps it.
 */
#include <string>
#include <vector>

#include "backend/protocol/Routes.h"
#include "backend/server/Limits.h"
#include "tests/backend/ServerFixture.h"

namespace backend::test {
namespace {

using Board = std::vector<std::pair<std::string, std::int32_t>>;

/// Every operation's reply, authorization, limits and persistence, through HTTP on loopback.
class ServiceTests : public ServerFixture {};

// The helper asks for creation on both logins, so the second shows that `create` finds an existing
// account instead of making another. The account id is the stable part; the ticket is new at each
// login.
TEST_F(ServiceTests, LoginCreatesTheAccountOnceAndIssuesFreshTickets) {
    const Player first = login("device-a");
    const Player again = login("device-a");
    EXPECT_EQ(first.id, again.id);
    EXPECT_NE(first.ticket, again.ticket);
    EXPECT_EQ(first.ticket.size(), 64u);
    EXPECT_NE(login("device-b").id, first.id);

    // With `create` false the login still works for an account that exists, and only an unknown
    // custom id is refused.
    const Reply existing = post(routes::kLogin, {{"customId", "device-a"}, {"create", false}});
    EXPECT_EQ(existing.body["accountId"], first.id);
    const Reply unknown = post(routes::kLogin, {{"customId", "device-c"}, {"create", false}});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(errorCode(unknown.body), errc::kAccountNotFound);
    // The same request is sent twice on purpose: had the first refusal left an account behind,
    // this one would find it and answer 200.
    EXPECT_EQ(post(routes::kLogin, {{"customId", "device-c"}, {"create", false}}).status, 404)
        << "a refused login must not have created the account";
    // Both tickets stay valid: the game may log in again while older calls are in flight.
    EXPECT_EQ(post(routes::kTitleData, json::object(), first.ticket).status, 200);
    EXPECT_EQ(post(routes::kTitleData, json::object(), again.ticket).status, 200);
}

TEST_F(ServiceTests, ServerTimeIsTheClockInUtc) {
    const Reply reply = get(routes::kTime);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, json({{"time", "2026-03-14T12:00:00Z"}}));
    // Noon on the 14th plus 36 hours is midnight on the 16th, and 5 seconds more give 00:00:05.
    // The step crosses two date changes and needs zero padding in every time field.
    advance(std::chrono::hours(36) + std::chrono::seconds(5));
    EXPECT_EQ(get(routes::kTime).body["time"], "2026-03-16T00:00:05Z");
}

TEST_F(ServiceTests, DisplayNamesAreValidatedStoredAndShownOnBoards) {
    // The score is submitted under the first name, which is then replaced, so the board read at
    // the end also shows that entries follow a later change of name.
    const Player player = login("device-a", "Sprinter 7");
    submit(player, "100m", -105000);
    const std::string longest(kMaxDisplayNameChars, 'x');
    // A name of exactly the permitted length must pass, and the reply repeats the name as stored.
    const Reply accepted = post(routes::kDisplayName, {{"displayName", longest}}, player.ticket);
    EXPECT_EQ(accepted.body, json({{"displayName", longest}}));

    // Covers empty and blank names, one character over the input limit, punctuation, a control
    // character and a letter outside ASCII. The last is given as its two UTF-8 bytes; the hex
    // escape ends at `n`, which is no hex digit.
    for (const std::string& bad :
         std::vector<std::string>{"", " ", "   ", std::string(kMaxDisplayNameInputChars + 1, 'x'),
                                  "Bob!", "a:b", "Tab\there", "\xc3\x9cnal"}) {
        const Reply refused = post(routes::kDisplayName, {{"displayName", bad}}, player.ticket);
        EXPECT_EQ(refused.status, 400) << bad;
        EXPECT_EQ(errorCode(refused.body), errc::kInvalidRequest) << bad;
    }
    const Reply page = post(routes::kLeaderboard, {{"statistic", "100m"}, {"start", 0}, {"max", 1}},
                            player.ticket);
    // The board still shows the accepted name, so none of the refused ones replaced it.
    EXPECT_EQ(page.body["entries"][0]["displayName"], longest);
}

TEST_F(ServiceTests, TitleDataIsAFlatMapKeptByTheOperatorWithTheServicesOwnPlayerCounts) {
    const json data = {{"Most Recent Version", "2.12"}, {"DailyChallengeIteration", "8"}};
    for (const auto& [key, value] : data.items()) {
        EXPECT_EQ(admin(routes::kAdminTitleDataSet, {{"key", key}, {"value", value}}).status, 200);
    }
    // A count an operator sets by hand is no count: the service answers with its boards'.
    EXPECT_EQ(
        admin(routes::kAdminTitleDataSet, {{"key", "Player Count 100m"}, {"value", "1234"}}).status,
        200);
    // The reply is compared as a whole: two operator keys and seven counts, nine in all. The
    // hand-set 1234 was accepted with 200, yet the count for 100m must read 0 because nobody has
    // submitted yet.
    const Player player = login("device-a");
    json expected = data;
    for (const char* board : {"60m", "100m", "200m", "400m", "110mH", "400mH", "Total Score"}) {
        expected[std::string("Player Count ") + board] = "0";
    }
    EXPECT_EQ(post(routes::kTitleData, json::object(), player.ticket).body,
              json({{"data", expected}}));

    // Two players make four submissions, but the second 100m value of the first player replaces
    // its entry. The counts are therefore 2 for 100m and 1 for Total Score, and 60m stays at 0.
    submit(player, "100m", -105000);
    submit(login("device-b"), "100m", -110000);
    submit(player, "Total Score", 700);
    submit(player, "100m", -104000);
    const json counted = post(routes::kTitleData, json::object(), player.ticket).body["data"];
    EXPECT_EQ(counted["Player Count 100m"], "2") << "one entry per player, at once";
    EXPECT_EQ(counted["Player Count Total Score"], "1");
    EXPECT_EQ(counted["Player Count 60m"], "0");
    // Deleting one of the two 100m entries must lower the count at once, from 2 to 1, with no
    // restart or clock step between.
    EXPECT_EQ(
        admin(routes::kAdminStatisticDelete, {{"accountId", player.id}, {"statistic", "100m"}})
            .status,
        200);
    EXPECT_EQ(
        post(routes::kTitleData, json::object(), player.ticket).body["data"]["Player Count 100m"],
        "1");

    EXPECT_EQ(admin(routes::kAdminTitleDataDelete, {{"key", "DailyChallengeIteration"}}).status,
              200);
    const json after = post(routes::kTitleData, json::object(), player.ticket).body["data"];
    EXPECT_FALSE(after.contains("DailyChallengeIteration"));
    // One operator key is left beside the seven counts, which makes eight. The counts are part of
    // the reply even for boards without entries.
    EXPECT_EQ(after.size(), 8u);
}

TEST_F(ServiceTests, PlayerDataWriteReplacesOnlyTheKeysItNames) {
    const Player player = login("device-a");
    // Both writes go through the same ticket; the data names no account, since the ticket decides
    // whose data it is.
    const auto write = [&](const json& data) {
        return post(routes::kPlayerDataWrite, {{"data", data}, {"permission", "public"}},
                    player.ticket);
    };
    // The two writes overlap in FlagNumber alone. The result must hold the new 7, the name from
    // the first write and the date from the second: a write merges into the stored keys and does
    // not replace the whole set.
    EXPECT_EQ(write({{"RacerName_100m", "Ann"}, {"FlagNumber", "3"}}).body, json::object());
    EXPECT_EQ(write({{"FlagNumber", "7"}, {"Date_100m", "3/14/2026"}}).status, 200);

    const json expected = {{"RacerName_100m", {{"value", "Ann"}}},
                           {"FlagNumber", {{"value", "7"}}},
                           {"Date_100m", {{"value", "3/14/2026"}}}};
    // Public: another player reads it by account id.
    EXPECT_EQ(playerData(player.id), expected);
    // RacerData_100m was never written. A requested key without a value is left out of the reply;
    // it is neither null nor an error.
    const Reply some = post(routes::kPlayerDataRead,
                            {{"accountId", player.id}, {"keys", {"FlagNumber", "RacerData_100m"}}},
                            login("device-b").ticket);
    EXPECT_EQ(some.body, json({{"data", {{"FlagNumber", {{"value", "7"}}}}}}));

    // An account that has written nothing gives an empty object, while an id that belongs to no
    // account gives 404. Callers can thus tell a new player from a wrong id.
    EXPECT_EQ(playerData(login("device-c").id), json::object());
    const Reply unknown =
        post(routes::kPlayerDataRead, {{"accountId", "0000000000000000"}}, player.ticket);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(errorCode(unknown.body), errc::kAccountNotFound);
}

TEST_F(ServiceTests, ARestartKeepsEverything) {
    // Both players get the same value, with Ann's submitted first. The board must keep that order
    // across the restart, so equal values test more than different ones would.
    const Player a = login("a", "Ann"), b = login("b", "Ben");
    submit(a, "100m", -105000);
    submit(b, "100m", -105000);
    EXPECT_EQ(post(routes::kPlayerDataWrite, {{"data", {{"FlagNumber", "4"}}}}, a.ticket).status,
              200);
    EXPECT_EQ(admin(routes::kAdminTitleDataSet, {{"key", "Most Recent Version"}, {"value", "2.12"}})
                  .status,
              200);
    const Board before = board("100m");

    // Replaces the server over the same database file. The tickets from before are used again
    // below, so sessions have to survive as well as accounts, scores and data.
    start();

    EXPECT_EQ(board("100m"), before);
    EXPECT_EQ(playerData(a.id), json({{"FlagNumber", {{"value", "4"}}}}));
    EXPECT_EQ(
        post(routes::kTitleData, json::object(), b.ticket).body["data"]["Most Recent Version"],
        "2.12");
    // The login asks for creation but must find the stored account. A new id here would mean the
    // custom id was lost in the restart.
    EXPECT_EQ(login("a").id, a.id);
    const json own = post(routes::kLeaderboardAround,
                          {{"accountId", b.id}, {"statistic", "100m"}, {"max", 1}}, b.ticket)
                         .body["entries"][0];
    EXPECT_EQ(own["displayName"], "Ben");
    // Positions start at 0, so Ben, who tied but came second, is at 1.
    EXPECT_EQ(own["position"], 1);
    // Submissions after the restart are later than every earlier one.
    const Player c = login("c");
    // The clock has not moved since the first submission, so time alone cannot put this equal
    // value last. The order of arrival has to carry on from where the previous server stopped.
    submit(c, "100m", -105000);
    EXPECT_EQ(board("100m").back().first, c.id);
}

TEST_F(ServiceTests, CallsWithoutAValidTicketAreRefusedAndChangeNothing) {
    const Player player = login("device-a");
    struct Call {
        const char* path;
        json body;
    };
    // Each body is well formed for its route, so that the missing or wrong ticket is the only
    // reason for a refusal. The time and login routes are not listed because they work without a
    // ticket.
    const std::vector<Call> calls = {
        {routes::kDisplayName, {{"displayName", "Mallory"}}},
        {routes::kTitleData, json::object()},
        {routes::kPlayerDataRead, {{"accountId", player.id}}},
        {routes::kPlayerDataWrite, {{"data", {{"FlagNumber", "1"}}}}},
        {routes::kStatisticsUpdate, {{"statistics", {{{"name", "100m"}, {"value", -1}}}}}},
        {routes::kLeaderboard, {{"statistic", "100m"}, {"start", 0}, {"max", 10}}},
        {routes::kLeaderboardAround, {{"accountId", player.id}, {"statistic", "100m"}, {"max", 1}}},
    };
    // The first character is changed to one that surely differs, which gives a ticket of the right
    // length and form that was never issued.
    std::string unknownTicket = player.ticket;
    unknownTicket[0] = unknownTicket[0] == 'a' ? 'b' : 'a';
    struct Ticket {
        std::string ticket;
        const char* code;
    };
    // Four tickets against seven calls make 28 refusals. An empty ticket sends no header and has
    // its own code; the operator's token is no use as a ticket and counts as a bad one.
    for (const Ticket& t : {Ticket{"", errc::kNoTicket}, Ticket{"not-a-ticket", errc::kBadTicket},
                            Ticket{unknownTicket, errc::kBadTicket},
                            Ticket{std::string(kOperatorToken), errc::kBadTicket}}) {
        for (const Call& call : calls) {
            const Reply reply = post(call.path, call.body, t.ticket);
            EXPECT_EQ(reply.status, 401) << call.path << " with '" << t.ticket << "'";
            EXPECT_EQ(errorCode(reply.body), t.code) << call.path;
        }
    }
    // The list contained a score and a data write for this player. Neither may have left anything
    // behind.
    EXPECT_TRUE(board("100m").empty());
    EXPECT_EQ(playerData(player.id), json::object());
}

TEST_F(ServiceTests, AnExpiredTicketIsRefusedUntilTheNextLogin) {
    const Player player = login("device-a");
    // The first step stops one second short of 24 hours, where the ticket still works. The next
    // second makes exactly 24 hours, and the ticket is refused: the end of its life is not
    // included, and using it in the last second did not extend it.
    advance(std::chrono::hours(24) - std::chrono::seconds(1));
    EXPECT_EQ(post(routes::kTitleData, json::object(), player.ticket).status, 200);
    advance(std::chrono::seconds(1));
    const Reply expired =
        post(routes::kStatisticsUpdate, {{"statistics", {{{"name", "100m"}, {"value", -1}}}}},
             player.ticket);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(errorCode(expired.body), errc::kExpiredTicket);
    // This is the first use of the observer, so it logs in after the clock was moved. An observer
    // ticket taken at the start of the test would have expired too.
    EXPECT_TRUE(board("100m").empty());

    // Only the ticket ran out. The account is the same, and it can submit again with the new
    // ticket.
    const Player again = login("device-a");
    EXPECT_EQ(again.id, player.id);
    submit(again, "100m", -1);
    EXPECT_EQ(board("100m"), (Board{{player.id, -1}}));
}

TEST_F(ServiceTests, APlayerWritesOnlyItsOwnDataAndStatistics) {
    // The victim has a score beforehand, so a write that landed on the wrong account would show as
    // a changed value.
    const Player victim = login("victim"), intruder = login("intruder");
    submit(victim, "100m", -105000);
    // Naming another account in a write does not redirect it: writes go to the ticket's account.
    EXPECT_EQ(
        post(routes::kPlayerDataWrite,
             {{"accountId", victim.id}, {"data", {{"RacerName_100m", "Fake"}}}}, intruder.ticket)
            .status,
        200);
    EXPECT_EQ(post(routes::kStatisticsUpdate,
                   {{"accountId", victim.id}, {"statistics", {{{"name", "100m"}, {"value", -1}}}}},
                   intruder.ticket)
                  .status,
              200);
    EXPECT_EQ(playerData(victim.id), json::object());
    EXPECT_EQ(playerData(intruder.id), json({{"RacerName_100m", {{"value", "Fake"}}}}));
    // Higher values come first: the intruder's -1 is ahead of -105000. Each account keeps its own
    // value, so the intruder's submission made a new entry for itself.
    EXPECT_EQ(board("100m"), (Board{{intruder.id, -1}, {victim.id, -105000}}));
    // The operator routes do not take a player's ticket.
    const Reply reply =
        postRaw(routes::kAdminStatisticDelete,
                json({{"accountId", victim.id}, {"statistic", "100m"}}).dump(), intruder.ticket);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(board("100m").size(), 2u);
}

TEST_F(ServiceTests, OperatorCallsNeedTheRightToken) {
    const Player player = login("device-a");
    submit(player, "100m", -105000);
    struct Call {
        const char* path;
        json body;
    };
    const std::vector<Call> calls = {
        {routes::kAdminTitleDataSet, {{"key", "Most Recent Version"}, {"value", "9"}}},
        {routes::kAdminTitleDataDelete, {{"key", "Most Recent Version"}}},
        {routes::kAdminStatisticDelete, {{"accountId", player.id}, {"statistic", "100m"}}},
        {routes::kAdminPlayerDataSet, {{"accountId", player.id}, {"key", "k"}, {"value", "v"}}},
    };
    // Stores a value that the refused calls would change or delete, so that the last check can
    // tell whether any of them took effect.
    EXPECT_EQ(admin(routes::kAdminTitleDataSet, {{"key", "Most Recent Version"}, {"value", "2.12"}})
                  .status,
              200);
    for (const Call& call : calls) {
        // The third token is the right one without its last character, which would pass a
        // comparison of prefixes. The player's ticket is turned into a C string because the list
        // needs one type throughout. Unlike a missing ticket, a missing operator token has no code
        // of its own.
        for (const std::string token : {"", "wrong", "test-operator-toke", player.ticket.c_str()}) {
            const Reply reply = admin(call.path, call.body, token);
            EXPECT_EQ(reply.status, 401) << call.path << " with '" << token << "'";
            EXPECT_EQ(errorCode(reply.body), errc::kBadOperatorToken);
        }
    }
    // A service started without a token refuses operator calls whatever is sent.
    start(std::nullopt);
    for (const Call& call : calls) {
        const Reply reply = admin(call.path, call.body);
        EXPECT_EQ(reply.status, 403) << call.path;
        EXPECT_EQ(errorCode(reply.body), errc::kOperatorDisabled);
    }
    // The score, the player data and the title data are as they were before the refused calls, and
    // the ticket issued before the restart still works.
    EXPECT_EQ(board("100m"), (Board{{player.id, -105000}}));
    EXPECT_EQ(playerData(player.id), json::object());
    const json title = post(routes::kTitleData, json::object(), player.ticket).body["data"];
    EXPECT_EQ(title["Most Recent Version"], "2.12");
}

TEST_F(ServiceTests, TheOperatorDeletesAScoreAndSetsALinkKey) {
    const Player a = login("a"), b = login("b"), c = login("c");
    // Three scores, best first, let the deletion show that the other two move up and keep their
    // values.
    submit(a, "400m", -500000);
    submit(b, "400m", -510000);
    submit(c, "400m", -520000);
    EXPECT_EQ(
        admin(routes::kAdminStatisticDelete, {{"accountId", a.id}, {"statistic", "400m"}}).status,
        200);
    EXPECT_EQ(board("400m"), (Board{{b.id, -510000}, {c.id, -520000}}));
    // A player without a score still gets an entry from the around route, with the value 0. The
    // board itself does not list that player.
    const json own = post(routes::kLeaderboardAround,
                          {{"accountId", a.id}, {"statistic", "400m"}, {"max", 1}}, a.ticket)
                         .body["entries"][0];
    EXPECT_EQ(own["value"], 0);
    // The player can set the time again afterwards, even a worse one.
    submit(a, "400m", -530000);
    EXPECT_EQ(board("400m").back(), (std::pair<std::string, std::int32_t>{a.id, -530000}));

    EXPECT_EQ(admin(routes::kAdminPlayerDataSet,
                    {{"accountId", a.id}, {"key", "Manually Linked Tallyhub ID"}, {"value", b.id}})
                  .status,
              200);
    EXPECT_EQ(playerData(a.id), json({{"Manually Linked Tallyhub ID", {{"value", b.id}}}}));
    // The player cannot set (or clear) the operator's key itself.
    const Reply refused =
        post(routes::kPlayerDataWrite,
             {{"data", {{"Manually Linked Tallyhub ID", c.id}, {"k", "v"}}}}, a.ticket);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(errorCode(refused.body), errc::kInvalidRequest);
    EXPECT_EQ(playerData(a.id), json({{"Manually Linked Tallyhub ID", {{"value", b.id}}}}));
    // The operator's right to write does not create accounts: an unknown id is refused here as
    // well.
    EXPECT_EQ(admin(routes::kAdminPlayerDataSet,
                    {{"accountId", "0000000000000000"}, {"key", "k"}, {"value", "v"}})
                  .status,
              404);
}

TEST_F(ServiceTests, LimitsRefuseOversizedRequestsAndChangeNothing) {
    const Player player = login("device-a");
    const auto write = [&](const json& data) {
        return post(routes::kPlayerDataWrite, {{"data", data}}, player.ticket);
    };
    // A ghost text of a 90 s race at its longest fits, as the run of a time and as data.
    std::string ghost;
    // Each piece is 14 characters long, so the loop ends after 9000 * 7 = 63,000 pieces with
    // exactly 882,000 bytes.
    while (ghost.size() < 9000 * 7 * 14) {
        ghost += "-1.234567E-05,";
    }
    EXPECT_EQ(post(routes::kStatisticsUpdate,
                   {{"statistics", {{{"name", "400mH"}, {"value", -505000}, {"run", ghost}}}}},
                   player.ticket)
                  .status,
              200);
    EXPECT_EQ(write({{"Ghost", ghost}, {"RacerName_100m", "Ann"}}).status, 200);
    // The text sent as `run` with the 400mH score is readable as player data under
    // RacerData_400mH, although no data write named that key.
    EXPECT_EQ(playerData(player.id)["RacerData_400mH"]["value"], ghost);
    EXPECT_EQ(playerData(player.id)["Ghost"]["value"], ghost);

    json tooManyKeys = json::object();
    // The loop includes the limit itself and so builds one key more than a write may have. The
    // statistics below are built in the same way.
    for (std::size_t i = 0; i <= kMaxKeysPerWrite; ++i) {
        tooManyKeys["k" + std::to_string(i)] = "v";
    }
    json tooManyStatistics = json::array();
    for (std::size_t i = 0; i <= kMaxStatisticsPerUpdate; ++i) {
        tooManyStatistics.push_back({{"name", "s" + std::to_string(i)}, {"value", 1}});
    }
    struct Case {
        const char* path;
        json body;
    };
    // The size cases go one past their limit or fall to zero; the others hold an empty key, an
    // unsupported permission, a name with forbidden characters and a negative start. All are valid
    // JSON and must give 400.
    for (const Case& c : std::vector<Case>{
             {routes::kPlayerDataWrite, {{"data", tooManyKeys}}},
             {routes::kPlayerDataWrite, {{"data", {{std::string(kMaxKeyBytes + 1, 'k'), "v"}}}}},
             {routes::kPlayerDataWrite, {{"data", {{"", "v"}}}}},
             {routes::kPlayerDataWrite,
              {{"data", {{"big", std::string(kMaxValueBytes + 1, 'v')}}}}},
             {routes::kPlayerDataWrite, {{"data", {{"k", "v"}}}, {"permission", "private"}}},
             {routes::kStatisticsUpdate, {{"statistics", tooManyStatistics}}},
             {routes::kStatisticsUpdate, {{"statistics", json::array()}}},
             {routes::kStatisticsUpdate,
              {{"statistics",
                {{{"name", std::string(kMaxStatisticNameBytes + 1, 's')}, {"value", 1}}}}}},
             {routes::kStatisticsUpdate, {{"statistics", {{{"name", "100m;--"}, {"value", 1}}}}}},
             {routes::kLeaderboard, {{"statistic", "100m"}, {"start", 0}, {"max", 0}}},
             {routes::kLeaderboard,
              {{"statistic", "100m"}, {"start", 0}, {"max", kMaxBoardEntries + 1}}},
             {routes::kLeaderboard, {{"statistic", "100m"}, {"start", -1}, {"max", 10}}},
             {routes::kPlayerDataRead,
              {{"accountId", player.id},
               {"keys", std::vector<std::string>(kMaxKeysPerRead + 1, "k")}}},
         }) {
        const Reply reply = post(c.path, c.body, player.ticket);
        EXPECT_EQ(reply.status, 400) << c.path << " " << c.body.dump().substr(0, 120);
        EXPECT_EQ(errorCode(reply.body), errc::kInvalidRequest);
    }
    // The value alone is as long as the largest body allowed, so the JSON around it takes the
    // request over. Size of the body has its own status, 413, unlike the limits inside it.
    const Reply huge = postRaw(
        routes::kPlayerDataWrite,
        json({{"data", {{"k", std::string(kMaxRequestBodyBytes, 'v')}}}}).dump(), player.ticket);
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(errorCode(huge.body), errc::kPayloadTooLarge);

    // The three keys are Ghost, RacerName_100m and the RacerData_400mH made by the score. A fourth
    // would come from a refused write.
    EXPECT_EQ(playerData(player.id).size(), 3u);
    EXPECT_TRUE(board("100m").empty());
    // s0 was the first statistic of the oversized update. Its empty board shows that the entries
    // within the limit were not applied before the refusal.
    EXPECT_TRUE(board("s0").empty());
}

TEST_F(ServiceTests, MalformedRequestsGetAJsonErrorAndChangeNothing) {
    const Player player = login("device-a");
    struct Case {
        const char* path;
        std::string body;
        int status;
        const char* code;
    };
    const std::string statistic = routes::kStatisticsUpdate;
    // The bodies are raw text, as a JSON builder could not produce the broken ones. Text that does
    // not parse, the empty body included, gives kInvalidJson; JSON of the wrong shape or type
    // gives kInvalidRequest. The two large numbers lie one beyond either end of a 32-bit integer.
    // An unknown path gives 404 and a POST to the time route 405, both with the same code.
    for (const Case& c : std::vector<Case>{
             {routes::kStatisticsUpdate, "{\"statistics\": [", 400, errc::kInvalidJson},
             {routes::kStatisticsUpdate, "", 400, errc::kInvalidJson},
             {routes::kStatisticsUpdate, "[1, 2]", 400, errc::kInvalidRequest},
             {routes::kStatisticsUpdate, "{}", 400, errc::kInvalidRequest},
             {routes::kStatisticsUpdate, R"({"statistics": {"name": "100m", "value": 1}})", 400,
              errc::kInvalidRequest},
             {routes::kStatisticsUpdate, R"({"statistics": [{"name": "100m", "value": "-1"}]})",
              400, errc::kInvalidRequest},
             {routes::kStatisticsUpdate, R"({"statistics": [{"name": "100m", "value": 1.5}]})", 400,
              errc::kInvalidRequest},
             {routes::kStatisticsUpdate,
              R"({"statistics": [{"name": "100m", "value": 2147483648}]})", 400,
              errc::kInvalidRequest},
             {routes::kStatisticsUpdate,
              R"({"statistics": [{"name": "100m", "value": -2147483649}]})", 400,
              errc::kInvalidRequest},
             {routes::kStatisticsUpdate,
              R"({"statistics": [{"name": "200m", "value": 1}, {"name": 5, "value": 1}]})", 400,
              errc::kInvalidRequest},
             {routes::kPlayerDataWrite, R"({"data": {"FlagNumber": 3}})", 400,
              errc::kInvalidRequest},
             {routes::kPlayerDataWrite, R"({"data": ["FlagNumber"]})", 400, errc::kInvalidRequest},
             {routes::kPlayerDataRead, R"({"accountId": 12})", 400, errc::kInvalidRequest},
             {routes::kPlayerDataRead, R"({"accountId": "x", "keys": "FlagNumber"})", 400,
              errc::kInvalidRequest},
             {routes::kLeaderboard, R"({"statistic": "100m", "start": "0", "max": 10})", 400,
              errc::kInvalidRequest},
             {routes::kDisplayName, R"({"displayName": null})", 400, errc::kInvalidRequest},
             {routes::kLogin, R"({"customId": "x", "create": "yes"})", 400, errc::kInvalidRequest},
             {"/v1/statistics/delete", "{}", 404, errc::kUnknownOperation},
             {"/v2/login", "{}", 404, errc::kUnknownOperation},
             {routes::kTime, "{}", 405, errc::kUnknownOperation},
         }) {
        const Reply reply = postRaw(c.path, c.body, player.ticket);
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body;
        EXPECT_EQ(errorCode(reply.body), c.code) << c.path << " " << c.body;
    }
    EXPECT_TRUE(board("100m").empty());
    // One case pairs a valid 200m entry with an invalid second one. This board must be empty,
    // because an update is applied as a whole or not at all.
    EXPECT_TRUE(board("200m").empty());
    EXPECT_EQ(playerData(player.id), json::object());
}

TEST_F(ServiceTests, ABurstOverTheRateLimitIsRefusedAndChangesNothing) {
    // A bucket of 40 calls that regains 10 per second, small enough to empty within a test.
    start(kOperatorToken, RateLimit{40.0, 10.0});
    const Player player = login("device-a"), other = login("device-b");
    // The clock stands still, so exactly the burst passes.
    for (int i = 0; i < 40; ++i) {
        // All 40 pass although the player has just logged in, so the login took nothing from this
        // bucket. The assertion ends the test at the first refusal, since later checks rely on an
        // empty bucket.
        ASSERT_EQ(post(routes::kTitleData, json::object(), player.ticket).status, 200) << i;
    }
    const Reply refused =
        post(routes::kStatisticsUpdate, {{"statistics", {{{"name", "100m"}, {"value", -1}}}}},
             player.ticket);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(errorCode(refused.body), errc::kRateLimited);
    // Limits are per account: the other player goes on, a new session of the same player
    // does not start with a full bucket.
    EXPECT_TRUE(board("100m").empty());
    submit(other, "100m", -2);
    // The new login itself succeeds and returns a ticket, but the call made with it meets the same
    // empty bucket, which belongs to the account and not to the session.
    EXPECT_EQ(post(routes::kTitleData, json::object(), login("device-a").ticket).status, 429);
    EXPECT_EQ(board("100m"), (Board{{other.id, -2}}));

    // One second returns 10 calls, so ten pass and the eleventh is refused. The calls refused
    // earlier left no debt, or fewer than ten would get through.
    advance(std::chrono::seconds(1));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(post(routes::kTitleData, json::object(), player.ticket).status, 200) << i;
    }
    EXPECT_EQ(post(routes::kTitleData, json::object(), player.ticket).status, 429);
}

TEST_F(ServiceTests, TheDefaultRateLimitLetsTheGamesBurstsThrough) {
    // After a login: every unsent score with its data, the deletion check for six events, the
    // display name and version check; then a leaderboard page of ten data reads and seven
    // ghost downloads.
    const Player player = login("device-a");
    int calls = 0;
    for (int event = 0; event < 6; ++event) {
        submit(player, "event" + std::to_string(event), -100000);
        EXPECT_EQ(
            post(routes::kPlayerDataWrite, {{"data", {{"FlagNumber", "1"}}}}, player.ticket).status,
            200);
        // One body serves both routes: the data read accepts the statistic and max fields that
        // only the other route uses.
        for (const char* path : {routes::kPlayerDataRead, routes::kLeaderboardAround}) {
            EXPECT_EQ(post(path, {{"accountId", player.id}, {"statistic", "100m"}, {"max", 1}},
                           player.ticket)
                          .status,
                      200);
        }
        // Per event there is one score, one data write and two reads, so six events make 24 calls.
        calls += 4;
    }
    // Another 36 reads bring the total to 60. The clock never moves, so nothing is refilled and
    // all 60 have to fit in the default burst; a smaller default would fail here.
    for (int i = 0; calls < 60; ++i, ++calls) {
        EXPECT_EQ(post(routes::kPlayerDataRead, {{"accountId", player.id}}, player.ticket).status,
                  200);
    }
}

}  // namespace
}  // namespace backend::test
