#pragma once

#include <memory>
#include <string>

#include "tools/local/ChildProcess.h"

namespace local {

/// A private redis-server on a unix socket in a temporary folder, without persistence; stopped
/// and removed when destroyed. For tests and benchmarks on one machine.
class LocalRedis {
  public:
    /// Null and `error` set when redis-server is missing or does not come up. With `tcp` it
    /// also listens on a free loopback port.
    [[nodiscard]] static std::unique_ptr<LocalRedis> start(std::string& error, bool tcp = false);
    ~LocalRedis();

    /// "redis+unix:///…/redis.sock", as --rank takes it.
    [[nodiscard]] std::string url() const { return "redis+unix://" + socket_; }
    [[nodiscard]] const std::string& socketPath() const { return socket_; }
    /// The loopback port; 0 without `tcp`.
    [[nodiscard]] int port() const { return port_; }

  private:
    LocalRedis() : dir_("sprintline-redis") {}
    TemporaryDirectory dir_;
    ChildProcess process_;
    std::string socket_;
    int port_ = 0;
};

}  // namespace local
