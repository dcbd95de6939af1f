/*
 * Starts a redis-server child process and returns it only once its unix socket takes connections.
 * start() picks the port, launches the program in the temporary folder and then polls with
 * accepts(); the destructor asks the process to end and waits for it.
 */
#include "tools/local/LocalRedis.h"

#include <csignal>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace local {
namespace {

bool accepts(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds, so the zeroed last byte still ends the
    // path.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

/// A loopback port that nothing listens on now (the system's choice for port 0).
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // Binding to port 0 makes the system choose, and getsockname() reads the choice back; 0 comes
    // out when either call fails.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace

std::unique_ptr<LocalRedis> LocalRedis::start(std::string& error, bool tcp) {
    const std::string program = findProgram("redis-server", {"/usr/bin", "/usr/local/bin"});
    if (program.empty()) {
        error = "redis-server is not installed (scripts/setup.sh installs it)";
        return nullptr;
    }
    std::unique_ptr<LocalRedis> redis(new LocalRedis());
    if (!redis->dir_.created()) {
        error = "cannot make a temporary folder";
        return nullptr;
    }
    redis->socket_ = redis->dir_.path() + "/redis.sock";
    // Port 0 tells redis-server not to listen on TCP at all.
    redis->port_ = tcp ? freePort() : 0;
    error = redis->process_.start(
        {program, "--port", std::to_string(redis->port_), "--bind", "127.0.0.1", "--unixsocket",
         redis->socket_, "--unixsocketperm", "700", "--save", "", "--appendonly", "no", "--dir",
         redis->dir_.path()},
        redis->dir_.path() + "/redis.log");
    if (!error.empty()) {
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Tries every 5 ms, for about 20 seconds at most, and gives up early when wait() reports the
    // process gone.
    while (!accepts(redis->socket_)) {
        if (std::chrono::steady_clock::now() > deadline ||
            redis->process_.wait(std::chrono::milliseconds(0))) {
            error = "redis-server did not start; see " + redis->process_.logPath();
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return redis;
}

LocalRedis::~LocalRedis() {
    // Runs before the members are destroyed: process_ goes first and dir_ last, so the folder
    // outlasts the server.
    process_.signal(SIGTERM);
    process_.wait(std::chrono::seconds(10));
}

}  // namespace local
