#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "backend/protocol/Result.h"
#include "backend/server/Clock.h"
#include "backend/server/DailyRotation.h"
#include "backend/server/HttpServer.h"
#include "backend/server/Service.h"
#include "backend/server/ServiceWorld.h"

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
    /// The front end's limits and port (0: an ephemeral one); its host is always 127.0.0.1.
    HttpServerSettings http = [] {
        HttpServerSettings settings;
        settings.threads = 2;
        settings.port = 0;
        return settings;
    }();
    /// Runs the service's world (the game's local world); unset, the bare service.
    std::optional<WorldSettings> world;
    /// Races submitted runs again before their times count (the game installs its own race);
    /// unset, the boards take values as sent.
    std::shared_ptr<const RunVerifier> runVerifier;
    int verificationThreads = 1;
    std::size_t verificationQueueLimit = ServiceSettings{}.verificationQueueLimit;
    RateLimit runRateLimit = ServiceSettings{}.runRateLimit;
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
    /// The daily challenge's rotation when the world runs; null otherwise.
    [[nodiscard]] DailyRotation* dailyRotation() const { return rotation_.get(); }

  private:
    EmbeddedServer() = default;
    std::unique_ptr<Service> service_;
    std::unique_ptr<HttpServer> http_;
    std::unique_ptr<DailyRotation> rotation_;
};

}  // namespace backend
