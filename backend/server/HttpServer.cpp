#include "backend/server/HttpServer.h"

#include <chrono>
#include <thread>

#include <sys/socket.h>

#include <httplib.h>

#include "backend/protocol/Json.h"
#include "backend/protocol/Routes.h"
#include "backend/server/Limits.h"

namespace backend {
namespace {

constexpr const char* kJson = "application/json";
/// How long start() waits for the listening thread to report that it runs.
constexpr auto kStartTimeout = std::chrono::seconds(10);
/// Requests per keep-alive connection before the server closes it, so that a few busy
/// connections cannot hold every worker.
constexpr std::size_t kKeepAliveMaxCount = 100;
/// Pending connections the kernel queues for accept. The library listens with a backlog of 5,
/// which drops connections when many clients (the load test's 64) connect at once.
constexpr int kListenBacklog = 1024;

std::optional<std::string> header(const httplib::Request& request, const char* name) {
    if (!request.has_header(name)) {
        return std::nullopt;
    }
    return request.get_header_value(name);
}

}  // namespace

struct HttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    std::string host;
    int port = 0;
    int listeningSocket = -1;
};

HttpServer::HttpServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpServer::~HttpServer() {
    stop();
}

Result<std::unique_ptr<HttpServer>> HttpServer::start(Service& service,
                                                      const HttpServerSettings& settings) {
    auto impl = std::make_unique<Impl>();
    httplib::Server& server = impl->server;
    const int threads = settings.threads;
    server.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    server.set_payload_max_length(kMaxRequestBodyBytes);
    server.set_keep_alive_max_count(kKeepAliveMaxCount);
    // Replies are small and latency matters more than packet count.
    server.set_tcp_nodelay(true);

    const auto handler = [&service](const httplib::Request& request, httplib::Response& response) {
        const ServiceReply reply = service.handle({request.method, request.path, request.body,
                                                   header(request, routes::kTicketHeader),
                                                   header(request, routes::kOperatorTokenHeader)});
        response.status = reply.status;
        response.set_content(reply.body, kJson);
    };
    server.Get(".*", handler);
    server.Post(".*", handler);
    // Errors the library answers by itself (too large, unknown method) get our JSON form too;
    // errors from the service already carry a body.
    server.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty()) {
            return;
        }
        ApiError error{response.status, errc::kInvalidRequest, "the request was refused"};
        if (response.status == 413) {
            error = {413, errc::kPayloadTooLarge,
                     "the body is larger than " + std::to_string(kMaxRequestBodyBytes) + " bytes"};
        } else if (response.status == 404 || response.status == 405) {
            error = {response.status, errc::kUnknownOperation,
                     "no operation at " + request.method + " " + request.path};
        }
        response.set_content(encodeError(error), kJson);
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response,
                                    std::exception_ptr) {
        response.status = 500;
        response.set_content(
            encodeError({500, errc::kStorageFailure, "internal failure in the service"}), kJson);
    });

    // The library gives no access to its listening socket but hands it to this hook before
    // binding; listen() again after the bind raises the backlog of the same socket.
    server.set_socket_options([state = impl.get()](socket_t socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        state->listeningSocket = socket;
    });

    impl->host = settings.host;
    impl->port = settings.port == 0
                     ? server.bind_to_any_port(settings.host)
                     : (server.bind_to_port(settings.host, settings.port) ? settings.port : -1);
    if (impl->port <= 0 || impl->listeningSocket < 0 ||
        ::listen(impl->listeningSocket, kListenBacklog) != 0) {
        return ApiError{500, errc::kTransport,
                        "cannot bind " + settings.host + ":" + std::to_string(settings.port)};
    }
    impl->thread = std::thread([&server] { server.listen_after_bind(); });
    // The library has no readiness wait; is_running turns true once the accept loop runs.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::unique_ptr<HttpServer> started(new HttpServer(std::move(impl)));
    if (!started->impl_->server.is_running()) {
        started->stop();
        return ApiError{500, errc::kTransport, "the HTTP server did not start"};
    }
    return started;
}

int HttpServer::port() const {
    return impl_->port;
}

std::string HttpServer::url() const {
    return "http://" + impl_->host + ":" + std::to_string(impl_->port);
}

void HttpServer::stop() {
    if (impl_->thread.joinable()) {
        impl_->server.stop();
        impl_->thread.join();
    }
}

}  // namespace backend
