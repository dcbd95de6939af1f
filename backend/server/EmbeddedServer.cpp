/*
 * Starts the whole service in the calling process and takes it down again. Startup goes from
 * storage to service, then to the daily rotation if a world is set, and last to the HTTP front
 * end, since each part uses the ones before it. The first step that fails returns its error, and
 * what was already built is released on the way out.
 */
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
        // This result replaces the caller's token, so operatorToken below holds a value whenever a
        // world is set and may be dereferenced there.
        auto token = worldOperatorToken(serviceSettings.operatorToken);
        if (!token) {
            return token.error();
        }
        serviceSettings.operatorToken = token.value();
    }
    serviceSettings.rateLimit = settings.rateLimit;
    serviceSettings.loginRateLimit = settings.loginRateLimit;
    serviceSettings.addressLoginRateLimit = settings.addressLoginRateLimit;
    serviceSettings.dataQuota = settings.dataQuota;
    serviceSettings.sessionPurgeInterval = settings.sessionPurgeInterval;
    serviceSettings.clock = settings.clock;
    serviceSettings.runVerifier = std::move(settings.runVerifier);
    serviceSettings.verificationThreads = settings.verificationThreads;
    serviceSettings.verificationQueueLimit = settings.verificationQueueLimit;
    serviceSettings.runRateLimit = settings.runRateLimit;
    serviceSettings.log = log;
    // Copied here because serviceSettings is moved into Service::open, while startWorld still
    // needs the token.
    const std::optional<std::string> operatorToken = serviceSettings.operatorToken;
    // Moving the unique_ptr does not move the object it owns, so this reference stays usable once
    // the service has taken the storage over.
    Storage& stored = *storage.value();
    auto service = Service::open(std::move(storage.value()), nullptr, std::move(serviceSettings));
    if (!service) {
        return service.error();
    }
    std::unique_ptr<EmbeddedServer> embedded(new EmbeddedServer());
    embedded->service_ = std::move(service.value());
    if (settings.world) {
        auto rotation = startWorld(*embedded->service_, stored, *operatorToken, *settings.world,
                                   settings.clock, log);
        if (!rotation) {
            // Destroying `embedded` here runs stop(), whose null checks allow for parts not yet
            // built.
            return rotation.error();
        }
        embedded->rotation_ = std::move(rotation.value());
    }
    HttpServerSettings http = settings.http;
    // Overrides any host the caller put in settings.http.
    http.host = "127.0.0.1";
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
    // The rotation first (it calls the service); then the front end, so that no new call
    // arrives; then the service commits what it holds (its replies go nowhere); the event loop
    // that those replies were posted to is destroyed only after that.
    rotation_.reset();
    if (http_) {
        http_->stop();
    }
    if (service_) {
        service_->shutdown();
    }
    http_.reset();
    service_.reset();
}

}  // namespace backend
