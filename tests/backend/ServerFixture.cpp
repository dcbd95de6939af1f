/*
 * Runs a real service over HTTP for each test and gives the tests short calls to log in, submit
 * and read back. SetUp makes the directory that holds the database before start() builds its
 * settings from it; a later start() replaces the server and its URL but keeps the directory, so
 * stored data carries over. Requests go out through postRaw or get and come back through toReply,
 * which turns the HTTP result into a status and parsed JSON.
 */
#include "tests/backend/ServerFixture.h"

#include <cstdlib>

#include <httplib.h>

#include "backend/protocol/Routes.h"

namespace backend::test {

void ServerFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sprintline-backend-XXXXXX");
    // mkdtemp replaces the X's in the buffer itself, so dir_ can be taken from `pattern` only
    // after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    start();
}

void ServerFixture::TearDown() {
    // The server goes first, so that it no longer uses the database when its directory is removed.
    server_.reset();
    std::filesystem::remove_all(dir_);
}

EmbeddedServerSettings ServerFixture::defaultSettings() {
    EmbeddedServerSettings settings;
    settings.databasePath = (dir_ / "service.db").string();
    settings.operatorToken = kOperatorToken;
    // The fixture's clock stands still, so login buckets never refill: room for every
    // player the tests make from this one address.
    settings.addressLoginRateLimit = {1000.0, 1.0};
    settings.world = world_;
    // The callbacks hold copies of the shared pointers instead of `this`, so what they point to
    // lives as long as the server keeps them.
    settings.clock = [now = now_] {
        return std::chrono::system_clock::time_point(std::chrono::seconds(now->load()));
    };
    settings.log = [lines = logLines_, mutex = logMutex_](std::string_view line) {
        std::lock_guard lock(*mutex);
        lines->emplace_back(line);
    };
    return settings;
}

void ServerFixture::start(std::optional<std::string> operatorToken, RateLimit rateLimit) {
    EmbeddedServerSettings settings = defaultSettings();
    settings.operatorToken = std::move(operatorToken);
    settings.rateLimit = rateLimit;
    start(std::move(settings));
}

void ServerFixture::start(EmbeddedServerSettings settings) {
    // The old server must be gone before the new one opens the same database file. When the start
    // fails, server_ stays null, and the assertion leaves only this function, not the test that
    // called it.
    server_.reset();
    auto started = EmbeddedServer::start(std::move(settings));
    ASSERT_TRUE(started.ok()) << started.error().report();
    server_ = std::move(started.value());
    url_ = server_->url();
}

namespace {

ServerFixture::Reply toReply(const httplib::Result& result) {
    // Without a reply the test is marked failed but goes on, with status 0, which equals no HTTP
    // status a test expects.
    if (!result) {
        ADD_FAILURE() << "no reply: " << httplib::to_string(result.error());
        return {};
    }
    // With exceptions turned off, a body that is not JSON gives a discarded value, which the next
    // check reports with the start of the text.
    json body = json::parse(result->body, nullptr, false);
    EXPECT_FALSE(body.is_discarded()) << "not JSON: " << result->body.substr(0, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    return {result->status, body};
}

}  // namespace

ServerFixture::Reply ServerFixture::postRaw(const std::string& path, const std::string& body,
                                            const std::string& ticket,
                                            const std::string& operatorToken) {
    httplib::Client client(url_);
    client.set_tcp_nodelay(true);
    httplib::Headers headers;
    if (!ticket.empty()) {
        headers.emplace(routes::kTicketHeader, ticket);
    }
    if (!operatorToken.empty()) {
        headers.emplace(routes::kOperatorTokenHeader, operatorToken);
    }
    return toReply(client.Post(path, headers, body, "application/json"));
}

ServerFixture::Reply ServerFixture::get(const std::string& path) {
    httplib::Client client(url_);
    return toReply(client.Get(path));
}

ServerFixture::Player ServerFixture::login(const std::string& customId,
                                           const std::string& displayName) {
    const Reply reply = post(routes::kLogin, {{"customId", customId}, {"create", true}});
    EXPECT_EQ(reply.status, 200) << reply.body;
    Player player{reply.body.value("accountId", ""), reply.body.value("ticket", "")};
    if (!displayName.empty()) {
        EXPECT_EQ(post(routes::kDisplayName, {{"displayName", displayName}}, player.ticket).status,
                  200);
    }
    return player;
}

void ServerFixture::submit(const Player& player, const std::string& statistic, std::int32_t value) {
    // The extra pair of braces makes `statistics` an array of one object. Without it the list
    // would become a plain object, which the service refuses.
    const Reply reply =
        post(routes::kStatisticsUpdate, {{"statistics", {{{"name", statistic}, {"value", value}}}}},
             player.ticket);
    EXPECT_EQ(reply.status, 200) << reply.body;
}

std::vector<std::pair<std::string, std::int32_t>> ServerFixture::board(
    const std::string& statistic) {
    // One observer account logs in on first use and is kept for the whole test. It submits
    // nothing, so it adds no entry to the boards it reads.
    if (observer_.ticket.empty()) {
        observer_ = login("fixture-observer");
    }
    std::vector<std::pair<std::string, std::int32_t>> entries;
    for (std::int64_t start = 0;; start += 100) {
        const Reply reply =
            post(routes::kLeaderboard, {{"statistic", statistic}, {"start", start}, {"max", 100}},
                 observer_.ticket);
        EXPECT_EQ(reply.status, 200) << reply.body;
        const json& page = reply.body["entries"];
        for (const json& entry : page) {
            // Positions count from 0 and run on across pages: the first entry of the second page
            // must have position 100.
            EXPECT_EQ(entry["position"].get<std::int64_t>(),
                      static_cast<std::int64_t>(entries.size()));
            entries.emplace_back(entry["accountId"], entry["value"]);
        }
        // A short page is the last one. 250 entries end with a page of 50; exactly 200 take a
        // third, empty page.
        if (page.size() < 100) {
            return entries;
        }
    }
}

json ServerFixture::playerData(const std::string& accountId) {
    if (observer_.ticket.empty()) {
        observer_ = login("fixture-observer");
    }
    const Reply reply = post(routes::kPlayerDataRead, {{"accountId", accountId}}, observer_.ticket);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return reply.body["data"];
}

std::string errorCode(const json& body) {
    if (!body.is_object() || !body.contains("error") || !body["error"].contains("code")) {
        return "";
    }
    EXPECT_FALSE(body["error"].value("message", "").empty()) << body;
    return body["error"]["code"];
}

}  // namespace backend::test
