#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "backend/protocol/Result.h"
#include "backend/server/Clock.h"
#include "backend/server/HttpServer.h"
#include "backend/server/Service.h"

namespace backend {

struct EmbeddedServerSettings {
    /// The SQLite file (created when missing), or ":memory:".
    std::string databasePath;
    /// Passed to the service; leave unset in the game so that no operator calls exist.
    std::optional<std::string> operatorToken;
    RateLimit rateLimit;
    RateLimit loginRateLimit = ServiceSettings{}.loginRateLimit;
    RateLimit addressLoginRateLimit = ServiceSettings{}.addressLoginRateLimit;
    DataQuota dataQuota = ServiceSettings{}.dataQuota;
    std::chrono::milliseconds sessionPurgeInterval = ServiceSettings{}.sessionPurgeInterval;
    Clock clock = [] { return std::chrono::system_clock::now(); };
    /// Where the service logs; stderr when empty.
    LogSink log;
    /// The front end's limits; its host and port are always 127.0.0.1 and an ephemeral one.
    HttpServerSettings http = [] {
        HttpServerSettings settings;
        settings.threads = 2;
        return settings;
    }();
};

/// The whole service inside the calling process, on 127.0.0.1 and an ephemeral port: what the
/// game starts when it has no --server, and what tests start. Stops when destroyed.
class EmbeddedServer {
  public:
    [[nodiscard]] static Result<std::unique_ptr<EmbeddedServer>> start(
        EmbeddedServerSettings settings);
    ~EmbeddedServer();

    /// "http://127.0.0.1:PORT", for the client package.
    [[nodiscard]] std::string url() const { return http_->url(); }
    [[nodiscard]] int port() const { return http_->port(); }
    /// Connections open now.
    [[nodiscard]] std::size_t connections() const { return http_->connections(); }
    /// Stops serving; every acknowledged write is in the database.
    void stop();

  private:
    EmbeddedServer() = default;
    std::unique_ptr<Service> service_;
    std::unique_ptr<HttpServer> http_;
};

}  // namespace backend
