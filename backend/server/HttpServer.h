#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "backend/protocol/Result.h"
#include "backend/server/Limits.h"
#include "backend/server/Service.h"

namespace backend {

struct HttpServerSettings {
    /// Loopback unless the operator asks for more.
    std::string host = "127.0.0.1";
    /// 0: an ephemeral port chosen by the system (see HttpServer::port).
    int port = 0;
    /// I/O threads; 0: one per core. A connection costs a descriptor, never a thread.
    int threads = 0;
    /// Open connections; one past it gets 503 and is closed.
    std::size_t maxConnections = 10000;
    /// Request line and headers together.
    std::size_t maxHeaderBytes = 16 * 1024;
    /// Body bytes as they arrive, whatever the framing (Content-Length or chunked).
    std::size_t maxBodyBytes = kMaxRequestBodyBytes;
    /// From a request's first byte to the end of its headers.
    std::chrono::milliseconds headerTimeout{10000};
    /// From the end of the headers to the end of the body.
    std::chrono::milliseconds bodyTimeout{30000};
    /// How long a keep-alive connection may wait for its next request.
    std::chrono::milliseconds idleTimeout{60000};
    /// How long a reply may take to leave.
    std::chrono::milliseconds writeTimeout{30000};
};

/// The service on HTTP/1.1 over Boost.Beast: an Asio event loop on a few threads, every
/// connection a small state machine with a deadline on each phase (idle, headers, body,
/// reply). Errors the transport answers by itself (413, 431, 400, 503) carry the service's
/// JSON error form.
class HttpServer {
  public:
    /// Binds, listens and starts the threads. The service must outlive the server's stop().
    [[nodiscard]] static Result<std::unique_ptr<HttpServer>> start(
        Service& service, const HttpServerSettings& settings);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// The bound port.
    [[nodiscard]] int port() const;
    /// "http://host:port", for clients.
    [[nodiscard]] std::string url() const;
    /// Connections open now.
    [[nodiscard]] std::size_t connections() const;
    /// Stops accepting and answering and joins the threads; calls still being committed are
    /// committed but their replies are not sent. Idempotent.
    void stop();

  private:
    struct Impl;
    explicit HttpServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace backend
