/*
 * Sends half-finished, oversized or endless requests over raw loopback sockets and checks that the
 * server refuses or closes them while it goes on answering ordinary calls. Tests that need a small
 * cap or short deadlines call start with changed settings before they open a socket, because
 * port() reads the address from url_. Replies are matched as raw text from the first byte, so the
 * status line must come first. Connection counts are polled, since a client's connect can return
 * before the server has counted it.
 */
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <httplib.h>

#include "backend/protocol/Routes.h"
#include "tests/backend/RawSocket.h"
#include "tests/backend/ServerFixture.h"

namespace backend::test {
namespace {

using namespace std::chrono_literals;

/// The HTTP front end as an operator's worst clients try it: slow, idle, endless and
/// oversized requests, and more connections than it takes.
class FrontEndTests : public ServerFixture {
  protected:
    int port() const { return std::stoi(url_.substr(url_.rfind(':') + 1)); }
    /// Waits until the server holds `count` connections; false after a few seconds.
    bool holds(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (server_->connections() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
        return server_->connections() >= count;
    }
};

constexpr const char* kChunkedHeader =
    "POST /v1/player-data/write HTTP/1.1\r\nHost: test\r\nContent-Type: application/json\r\n"
    "Transfer-Encoding: chunked\r\n\r\n";

TEST_F(FrontEndTests, AnEndlessChunkedBodyIsRefusedEarlyWithTheMemoryFlat) {
    RawSocket socket(port());
    ASSERT_TRUE(socket.connected());
    const std::size_t before = residentBytes();
    // The size line is hexadecimal: 100000 stands for 1048576 bytes, exactly the run of x that
    // follows. The zero-size chunk that would end the body is never sent.
    const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";
    constexpr std::size_t kGiB = 1024 * 1024 * 1024;
    std::size_t sent = 0;
    ASSERT_TRUE(socket.send(kChunkedHeader));
    // Ends at the first of three events: a reply or close is waiting, a send fails, or a full GiB
    // has gone out. A server that never refuses therefore still ends the loop.
    while (sent < kGiB && !socket.readable() && socket.send(chunk)) {
        sent += 0x100000;
    }
    const std::string reply = socket.readAll(5s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply.substr(0, 200);
    EXPECT_NE(reply.find(errc::kPayloadTooLarge), std::string::npos);
    // The limit is 2 MiB; what the kernel buffers on both sides comes on top.
    EXPECT_LT(sent, 64u * 1024 * 1024) << "the server read far past its body limit";
    // The first reading came before the 1 MiB chunk was built, so the chunk counts as growth too,
    // well inside the 64 MiB allowed.
    EXPECT_LT(residentBytes(), before + 64u * 1024 * 1024);
}

TEST_F(FrontEndTests, AnOversizedContentLengthIsRefusedBeforeTheBody) {
    RawSocket socket(port());
    ASSERT_TRUE(
        socket.send("POST /v1/player-data/write HTTP/1.1\r\nHost: test\r\n"
                    "Content-Type: application/json\r\nContent-Length: 67108864\r\n\r\n"));
    // No body follows: the answer must not wait for one.
    const std::string reply = socket.readAll(3s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply.substr(0, 200);
}

TEST_F(FrontEndTests, IdleConnectionsAndSlowHeadersDoNotDelayACall) {
    raiseFileLimit();
    std::vector<std::unique_ptr<RawSocket>> idle;
    for (int i = 0; i < 1000; ++i) {
        idle.push_back(std::make_unique<RawSocket>(port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
    }
    std::vector<std::unique_ptr<RawSocket>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<RawSocket>(port()));
        ASSERT_TRUE(slow.back()->send("POST /v1/login HTTP/1.1\r\nHost: te"));
    }
    // 1000 silent connections and 16 with a cut-off header make 1016. Timing must not begin until
    // the server holds them all.
    ASSERT_TRUE(holds(1016)) << "the server holds " << server_->connections();

    std::vector<double> millis;
    for (int i = 0; i < 5; ++i) {
        // A new client each round makes every sample include opening a connection beside the 1016
        // held ones.
        httplib::Client client(url_);
        client.set_connection_timeout(5, 0);
        client.set_read_timeout(5, 0);
        const auto began = std::chrono::steady_clock::now();
        const auto reply = client.Get(routes::kTime);
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count());
        ASSERT_TRUE(reply) << "no answer while idle and slow connections are open";
        EXPECT_EQ(reply->status, 200);
    }
    std::sort(millis.begin(), millis.end());
    // With five sorted samples index 2 is the median, so two slow calls on a busy machine do not
    // fail the test.
    EXPECT_LT(millis[2], 50.0) << "median of five calls";
}

TEST_F(FrontEndTests, AConnectionPastTheCapGets503AndOneBelowItIsServed) {
    EmbeddedServerSettings settings = defaultSettings();
    settings.http.maxConnections = 4;
    start(settings);
    std::vector<std::unique_ptr<RawSocket>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawSocket>(port()));
    }
    // All four places must be taken first, or the extra connection could be let in below the cap.
    ASSERT_TRUE(holds(4));
    RawSocket extra(port());
    ASSERT_TRUE(extra.send("GET /v1/time HTTP/1.1\r\nHost: test\r\n\r\n"));
    const std::string reply = extra.readAll(3s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 503", 0), 0u) << reply.substr(0, 200);
    EXPECT_NE(reply.find(errc::kOverloaded), std::string::npos);

    held.pop_back();
    // Closing the socket frees a place only once the server notices, so the call waits until the
    // count drops below 4.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (server_->connections() >= 4 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(get(routes::kTime).status, 200);
}

TEST_F(FrontEndTests, DeadlinesCloseSlowHeadersSlowBodiesAndIdleConnections) {
    EmbeddedServerSettings settings = defaultSettings();
    settings.http.headerTimeout = 200ms;
    settings.http.bodyTimeout = 200ms;
    settings.http.idleTimeout = 200ms;
    start(settings);
    // Each socket stalls at another stage: one inside a header line, one after 1 of 100 promised
    // body bytes, one before sending anything.
    RawSocket header(port()), body(port()), idle(port());
    ASSERT_TRUE(header.send("POST /v1/login HTTP/1.1\r\nHo"));
    ASSERT_TRUE(body.send("POST /v1/login HTTP/1.1\r\nHost: test\r\nContent-Length: 100\r\n\r\n{"));
    // closedWithin is false when unread data is waiting, so these connections must end without a
    // reply. The 10 s is only an upper bound on the 200 ms deadlines.
    EXPECT_TRUE(header.closedWithin(10s));
    EXPECT_TRUE(body.closedWithin(10s));
    EXPECT_TRUE(idle.closedWithin(10s));
}

TEST_F(FrontEndTests, OversizedHeadersAndGarbageGetAJsonError) {
    RawSocket big(port()), garbage(port());
    ASSERT_TRUE(big.send("GET /v1/time HTTP/1.1\r\nHost: test\r\nX-Pad: " +
                         std::string(64 * 1024, 'p') + "\r\n\r\n"));
    EXPECT_EQ(big.readAll(3s).rfind("HTTP/1.1 431", 0), 0u);
    ASSERT_TRUE(garbage.send("NOT HTTP AT ALL\r\n\r\n"));
    const std::string reply = garbage.readAll(3s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply.substr(0, 200);
    EXPECT_NE(reply.find(errc::kInvalidRequest), std::string::npos);
}

}  // namespace
}  // namespace backend::test
