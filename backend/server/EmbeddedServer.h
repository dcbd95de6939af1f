#pragma once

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
    Clock clock = [] { return std::chrono::system_clock::now(); };
    /// Where the service logs; stderr when empty.
    LogSink log;
    int threads = 4;
    /// 0: an ephemeral port.
    int port = 0;
    /// Runs the service's world (the game's local world); unset, the bare service.
    std::optional<WorldSettings> world;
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
    /// Stops serving; the database stays as it was after the last answered call.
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
