#pragma once

#include <memory>
#include <string>

#include "backend/protocol/Result.h"
#include "backend/server/Service.h"

namespace backend {

struct HttpServerSettings {
    /// Loopback unless the operator asks for more.
    std::string host = "127.0.0.1";
    /// 0: an ephemeral port chosen by the system (see HttpServer::port).
    int port = 0;
    /// Worker threads; a keep-alive connection holds one for as long as it stays open.
    int threads = 16;
};

/// The service on HTTP/1.1, answering on its own threads until stop() or destruction.
class HttpServer {
  public:
    /// Binds and starts listening; returns once the port is bound and the server runs. The
    /// service must outlive the server.
    [[nodiscard]] static Result<std::unique_ptr<HttpServer>> start(
        Service& service, const HttpServerSettings& settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// The bound port.
    [[nodiscard]] int port() const;
    /// "http://host:port", for clients.
    [[nodiscard]] std::string url() const;
    /// Stops accepting, finishes the calls in progress and joins the threads. Idempotent.
    void stop();

  private:
    struct Impl;
    explicit HttpServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
