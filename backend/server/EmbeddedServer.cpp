#include "backend/server/EmbeddedServer.h"

#include "backend/server/SqliteStorage.h"

namespace backend {

Result<std::unique_ptr<EmbeddedServer>> EmbeddedServer::start(EmbeddedServerSettings settings) {
    const LogSink log = settings.log ? settings.log : stderrLog();
    auto storage = SqliteStorage::open(settings.databasePath, log);
    if (!storage) {
        return storage.error();
    }
    ServiceSettings serviceSettings;
    serviceSettings.operatorToken = std::move(settings.operatorToken);
    if (settings.world) {
        auto token = worldOperatorToken(serviceSettings.operatorToken);
        if (!token) {
            return token.error();
        }
        serviceSettings.operatorToken = token.value();
    }
    serviceSettings.rateLimit = settings.rateLimit;
    serviceSettings.clock = settings.clock;
    serviceSettings.log = log;
    Storage& stored = *storage.value();
    auto service = Service::open(std::move(storage.value()), serviceSettings);
    if (!service) {
        return service.error();
    }
    std::unique_ptr<EmbeddedServer> embedded(new EmbeddedServer());
    embedded->service_ = std::move(service.value());
    if (settings.world) {
        auto rotation = startWorld(*embedded->service_, stored, *serviceSettings.operatorToken,
                                   *settings.world, settings.clock, log);
        if (!rotation) {
            return rotation.error();
        }
        embedded->rotation_ = std::move(rotation.value());
    }
    HttpServerSettings http;
    http.threads = settings.threads;
    http.port = settings.port;
    auto server = HttpServer::start(*embedded->service_, http);
    if (!server) {
        return server.error();
    }
    embedded->http_ = std::move(server.value());
    return embedded;
}

EmbeddedServer::~EmbeddedServer() {
    stop();
}

void EmbeddedServer::stop() {
    rotation_.reset();
    if (http_) {
        http_->stop();
    }
}

}  // namespace backend
