#include "tools/local/LocalRedis.h"

#include <csignal>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace local {
namespace {

bool accepts(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::unique_ptr<LocalRedis> LocalRedis::start(std::string& error) {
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
    error = redis->process_.start(
        {program, "--port", "0", "--unixsocket", redis->socket_, "--unixsocketperm", "700",
         "--save", "", "--appendonly", "no", "--dir", redis->dir_.path()},
        redis->dir_.path() + "/redis.log");
    if (!error.empty()) {
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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
    process_.signal(SIGTERM);
    process_.wait(std::chrono::seconds(10));
}

}  // namespace local
