// The operator's worst clients, one after another, against one server process: idle and
// slow-header connections, an endless chunked body, an oversized declared body, a login
// flood, a data hoarder, a zero time and odd display names.
#include <iostream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tools/load/LoadSupport.h"

namespace load {
namespace {

/// A raw loopback socket, for what no HTTP client sends.
struct Raw {
    // A failed connection leaves the descriptor at -1. Sends then return false, reads return an
    // empty string and polling reports nothing, so callers need no check of their own.
    explicit Raw(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
        // Five seconds bound each blocking send and receive, so a server that neither reads nor
        // answers cannot hang the scenario.
        const timeval timeout{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    }
    // The object owns its descriptor, and a copy would close it a second time. The growing lists
    // below therefore hold pointers.
    ~Raw() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    bool send(const std::string& data) const {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end this process. A partial write also counts as failure.
        return ::send(fd, data.data(), data.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(data.size());
    }
    bool readable() const {
        pollfd p{fd, POLLIN, 0};
        // The zero timeout makes this a look without waiting. It is also true when the peer has
        // closed or the connection has failed.
        return ::poll(&p, 1, 0) > 0;
    }
    std::string read() const {
        char buffer[4096];
        // One receive of at most 4096 bytes is enough for the status line the checks look at. A
        // close, an error and a timeout all give an empty string.
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    int fd = -1;
};

double millisSince(Steady::time_point began) {
    return std::chrono::duration<double, std::milli>(Steady::now() - began).count();
}

}  // namespace

int abuseScenario(const std::string& binary) {
    // Declared before both server objects, so it is destroyed after them and their databases and
    // logs keep their directory.
    local::TemporaryDirectory dir("sprintline-abuse");
    ServedProcess server;
    if (std::string error = server.start(binary, {"--db", "sqlite:" + dir.path() + "/abuse.db"},
                                         dir.path() + "/server.log");
        !error.empty()) {
        std::cerr << "sprintline-backend-load: " << error << '\n';
        return 1;
    }
    // A missed limit clears this but does not stop the run, so the later checks still print their
    // figures.
    bool ok = true;
    {
        std::vector<std::unique_ptr<Raw>> idle, slow;
        // These sockets and the 16 below are open at once, so this process's limit on open
        // descriptors must leave room for them. They close at the end of the block, before the
        // next check.
        for (int i = 0; i < 1000; ++i) {
            idle.push_back(std::make_unique<Raw>(server.port()));
        }
        for (int i = 0; i < 16; ++i) {
            slow.push_back(std::make_unique<Raw>(server.port()));
            // The text stops inside a header, without the blank line that ends the headers, so the
            // server is left waiting for the rest.
            slow.back()->send("POST /v1/login HTTP/1.1\r\nHost: lo");
        }
        // Gives the server a moment to take in the held connections before the calls are timed.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Latencies calls;
        int errors = 0;
        for (int i = 0; i < 50; ++i) {
            local::HttpConnection c(server.port());
            const auto began = Steady::now();
            errors += c.request("GET", "/v1/time", "").status != 200;
            calls.ms.push_back(millisSince(began));
        }
        calls.sort();
        std::cout << "1000 idle + 16 slow-header connections held; 50 normal calls: median "
                  << calls.at(0.5) << " ms, max " << calls.at(1.0) << " ms, " << errors
                  << " errors; server threads " << server.status("Threads") << ", RSS "
                  << server.status("VmRSS") / 1024 << " MiB\n";
        // The median must stay under 50 ms and no call may fail. The maximum is only printed.
        ok = ok && errors == 0 && calls.at(0.5) < 50.0;
    }
    {
        Raw chunked(server.port());
        const long before = server.status("VmRSS");
        chunked.send(
            "POST /v1/player-data/write HTTP/1.1\r\nHost: lo\r\nContent-Type: "
            "application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
        // The size line of a chunk is hexadecimal: 100000 is 1,048,576 bytes, or 1 MiB, and must
        // match the length of the data after it.
        const std::string chunk = "100000\r\n" + std::string(0x100000, 'x') + "\r\n";
        std::size_t sent = 0;
        const auto began = Steady::now();
        // Stops at 1 GiB, when a send fails, or as soon as an answer waits. The look for an answer
        // comes before the next send, so an early refusal ends the upload.
        while (sent < (std::size_t{1} << 30) && !chunked.readable() && chunked.send(chunk)) {
            sent += 0x100000;
        }
        const std::string reply = chunked.read();
        std::cout << "chunked 1 GiB body: answered \"" << reply.substr(0, 12) << "\" after "
                  << sent / (1024 * 1024) << " MiB sent, " << millisSince(began)
                  << " ms; server RSS " << before / 1024 << " -> " << server.status("VmRSS") / 1024
                  << " MiB (peak " << server.status("VmHWM") / 1024 << " MiB)\n";
        // Searching backwards from position 0 tests the start of the reply only. An empty reply
        // fails.
        ok = ok && reply.rfind("HTTP/1.1 413", 0) == 0;
    }
    {
        Raw declared(server.port());
        const auto began = Steady::now();
        // Declares 64 x 1024 x 1024 bytes and sends none of them, so the refusal has to come from
        // the headers alone. A server that waited for the body would run into the read timeout and
        // fail the check.
        declared.send(
            "POST /v1/player-data/write HTTP/1.1\r\nHost: lo\r\nContent-Type: "
            "application/json\r\nContent-Length: 67108864\r\n\r\n");
        const std::string reply = declared.read();
        std::cout << "64 MiB Content-Length: answered \"" << reply.substr(0, 12) << "\" in "
                  << millisSince(began) << " ms, before any body\n";
        ok = ok && reply.rfind("HTTP/1.1 413", 0) == 0;
    }
    local::HttpConnection c(server.port());
    {
        int made = 0, refused = 0;
        const auto began = Steady::now();
        for (int i = 0; i < 500; ++i) {
            // Each id is new, so every 200 stands for another account. Other statuses than 200 and
            // 429 fall into neither count.
            const int status =
                c.request("POST", "/v1/login", "{\"customId\":\"flood-" + std::to_string(i) + "\"}")
                    .status;
            made += status == 200;
            refused += status == 429;
        }
        int again = 0;
        for (int i = 0; i < 20; ++i) {
            // Shows how an id from the flood fares afterwards. The count is printed but does not
            // decide the result.
            again += c.request("POST", "/v1/login", "{\"customId\":\"flood-0\"}").status == 429;
        }
        std::cout << "login flood from one address: " << made << " of 500 accounts made, "
                  << refused << " refused (429) in " << millisSince(began)
                  << " ms; 20 re-logins of one id: " << again << " refused\n";
        ok = ok && made < 500;
    }
    // The flood used up this address's logins: the remaining checks run on a fresh process.
    ServedProcess fresh;
    if (std::string error = fresh.start(binary, {"--db", "sqlite:" + dir.path() + "/quota.db"},
                                        dir.path() + "/fresh.log");
        !error.empty()) {
        std::cerr << "sprintline-backend-load: " << error << '\n';
        return 1;
    }
    local::HttpConnection p(fresh.port());
    const auto [id, ticket] = login(p, "hoarder");
    {
        // The 64 bytes left free hold the key and the JSON around it, at most 24 bytes here, so
        // each body stays below 1 MiB.
        const std::string value(1024 * 1024 - 64, 'v');
        std::size_t stored = 0;
        int status = 200;
        const auto began = Steady::now();
        // Every write uses a new key, so the stored data grows instead of being replaced. If all
        // 200 writes pass, the status stays 200 and the check fails.
        for (int key = 0; key < 200 && status == 200; ++key) {
            status =
                p.request("POST", "/v1/player-data/write",
                          "{\"data\":{\"hoard" + std::to_string(key) + "\":\"" + value + "\"}}",
                          ticket)
                    .status;
            stored += status == 200 ? value.size() : 0;
        }
        // The division rounds down: one stored value is 64 bytes short of 1 MiB and prints as 0.
        std::cout << "data hoarder: stored " << stored / (1024 * 1024) << " MiB, then HTTP "
                  << status << " after " << millisSince(began) << " ms\n";
        ok = ok && status == 413;
    }
    {
        const int zero = p.request("POST", "/v1/statistics/update",
                                   "{\"statistics\":[{\"name\":\"100m\",\"value\":0}]}", ticket)
                             .status;
        // The name is 10 + 1 + 10 + 1 + 8 = 30 characters long, and it must be accepted even
        // though this player has just had a data write refused.
        const auto thirty =
            p.request("POST", "/v1/display-name",
                      "{\"displayName\":\"Abcdefghij Klmnopqrst Uvwxyz12\"}", ticket);
        const int blank =
            p.request("POST", "/v1/display-name", "{\"displayName\":\" \"}", ticket).status;
        std::cout << "value 0 on 100m: HTTP " << zero << "; a 30-character name: HTTP "
                  << thirty.status << " " << thirty.body << "; one blank: HTTP " << blank << '\n';
        ok = ok && zero == 400 && thirty.status == 200 && blank == 400;
    }
    std::cout << (ok ? "every limit held\n" : "FAILED\n");
    return ok ? 0 : 1;
}

}  // namespace load
