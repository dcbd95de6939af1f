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
    serviceSettings.rateLimit = settings.rateLimit;
    serviceSettings.clock = std::move(settings.clock);
    serviceSettings.log = log;
    auto service = Service::open(std::move(storage.value()), std::move(serviceSettings));
    if (!service) {
        return service.error();
    }
    std::unique_ptr<EmbeddedServer> embedded(new EmbeddedServer());
    embedded->service_ = std::move(service.value());
    HttpServerSettings http;
    http.threads = settings.threads;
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
    if (http_) {
        http_->stop();
    }
}

}  // namespace backend
