/*
 * Serves the service over HTTP with asynchronous reads and writes on several event loops. The
 * acceptor hands each socket to a loop in turn; a connection then cycles through waiting, reading
 * headers, reading the body, calling the service and replying, until an error or a reply without
 * keep-alive ends it. Each step starts the next from its completion handler, so a connection has
 * at most one operation pending. The loops share only the service, the settings and two atomic
 * counters.
 */
#include "backend/server/HttpServer.h"

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "backend/protocol/Json.h"
#include "backend/protocol/Routes.h"

namespace backend {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Executor = net::io_context::executor_type;

constexpr const char* kJson = "application/json";
/// Bytes read at once while a connection waits for its next request.
constexpr std::size_t kReadChunk = 16 * 1024;
/// After an error reply that ends a connection, how much of the rest of the request is read
/// and dropped (so that the peer sees the reply rather than a reset), and for how long.
constexpr std::size_t kLingerBytes = 1024 * 1024;
constexpr auto kLingerTime = std::chrono::milliseconds(500);
/// Rejected connections (past the cap) being answered at once; more are closed unanswered.
constexpr int kMaxRejectionsInFlight = 256;

// Outlives every connection and rejection, which hold references to it and lower its counters in
// their destructors.
struct Shared {
    Service& service;
    HttpServerSettings settings;
    std::atomic<std::size_t> connections{0};
    std::atomic<int> rejections{0};
};

std::string errorBody(int status, const char* code, const std::string& message) {
    return encodeError({status, code, message});
}

/// A connection that ends after one reply: shut the sending side, then read and drop what
/// the peer still sends for a moment before closing.
template <class Self>
void lingerAndClose(std::shared_ptr<Self> self, beast::tcp_stream& stream,
                    beast::flat_buffer& buffer, std::size_t dropped = 0) {
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    // Tested before each read. A read adds at most 16 KiB, so after 64 full reads the count
    // reaches 1 MiB and the socket is closed.
    if (dropped >= kLingerBytes) {
        stream.socket().close(ignored);
        return;
    }
    // The bytes read are never committed to the buffer, so they are dropped and its memory is used
    // again for the next read.
    buffer.clear();
    // Set anew for each read, so it limits each wait for more data, while kLingerBytes limits the
    // total.
    stream.expires_after(kLingerTime);
    // `self` keeps alive the object that owns both `stream` and `buffer`, which the handler holds
    // only by reference.
    stream.async_read_some(buffer.prepare(kReadChunk),
                           [self, &stream, &buffer, dropped](beast::error_code ec, std::size_t n) {
                               if (ec) {
                                   beast::error_code ignored;
                                   stream.socket().close(ignored);
                                   return;
                               }
                               lingerAndClose(self, stream, buffer, dropped + n);
                           });
}

// Lives as long as some handler holds a shared_ptr to it. When a handler returns without starting
// another operation, the last reference goes and the destructor gives the connection's place back,
// so no path has to lower the counter itself.
class Connection : public std::enable_shared_from_this<Connection> {
  public:
    // The caller has already counted this connection. If the peer is gone by now, address_ stays
    // empty and the first read ends the connection.
    Connection(tcp::socket socket, Shared& shared) : stream_(std::move(socket)), shared_(shared) {
        beast::error_code ec;
        const tcp::endpoint peer = stream_.socket().remote_endpoint(ec);
        if (!ec) {
            address_ = peer.address().to_string();
        }
        // Turns off Nagle's algorithm, so a small reply leaves at once instead of waiting for
        // earlier data to be acknowledged.
        stream_.socket().set_option(tcp::no_delay(true), ec);
    }
    ~Connection() { shared_.connections.fetch_sub(1); }

    void start() { awaitRequest(); }
    [[nodiscard]] auto executor() { return stream_.get_executor(); }

  private:
    const HttpServerSettings& settings() const { return shared_.settings; }

    void awaitRequest() {
        // A client may send its next request before the last reply. Those bytes are already in
        // buffer_, so waiting on the socket could stall until the idle timeout.
        if (buffer_.size() > 0) {
            return readHeader();
        }
        stream_.expires_after(settings().idleTimeout);
        // Reading the first bytes separately from the header lets a quiet keep-alive connection
        // use idleTimeout, while headerTimeout starts only once a request has begun.
        stream_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    if (ec) {
                                        return self->close();
                                    }
                                    self->buffer_.commit(n);
                                    self->readHeader();
                                });
    }

    void readHeader() {
        // A Beast parser handles a single message, so each request gets a new one, with the limits
        // set before any byte is parsed.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(settings().maxHeaderBytes));
        parser_->body_limit(settings().maxBodyBytes);
        stream_.expires_after(settings().headerTimeout);
        // May read past the headers. The surplus stays in buffer_ for the body read or the next
        // request.
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                    if (ec) {
                                        return self->refuse(ec);
                                    }
                                    self->readBody();
                                });
    }

    void readBody() {
        // A request without a body, such as a plain GET, is complete after its headers.
        if (parser_->is_done()) {
            return dispatch();
        }
        stream_.expires_after(settings().bodyTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) {
                                 return self->refuse(ec);
                             }
                             self->dispatch();
                         });
    }

    /// A request that could not be read: answer what can be answered, then end.
    void refuse(beast::error_code ec) {
        if (ec == http::error::body_limit) {
            // Ends the connection, since the unread rest of the body would otherwise be taken for
            // the next request.
            return reply(413,
                         errorBody(413, errc::kPayloadTooLarge,
                                   "the body is larger than " +
                                       std::to_string(settings().maxBodyBytes) + " bytes"),
                         false);
        }
        if (ec == http::error::header_limit) {
            return reply(431,
                         errorBody(431, errc::kInvalidRequest,
                                   "the request line and headers are larger than " +
                                       std::to_string(settings().maxHeaderBytes) + " bytes"),
                         false);
        }
        // Parser errors share one category. Two of them mean that the peer closed its side,
        // between requests (end_of_stream) or inside one (partial_message), so they get no 400.
        const bool malformed =
            ec.category() == http::make_error_code(http::error::bad_method).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message;
        if (malformed) {
            return reply(400, errorBody(400, errc::kInvalidRequest, "malformed HTTP request"),
                         false);
        }
        // Timeouts (the stream is already closed), resets and a peer that went away.
        close();
    }

    void dispatch() {
        // Moves the message out of the parser, which is not used again until readHeader() replaces
        // it.
        http::request<http::string_body> request = parser_->release();
        // Kept in members because the reply is built later, when this local request no longer
        // exists.
        keepAlive_ = request.keep_alive();
        version_ = request.version();
        ServiceRequest call;
        call.method = std::string(request.method_string());
        const std::string_view target(request.target().data(), request.target().size());
        // "/a?b=1" gives "/a". Without a '?', find returns npos and the whole target is kept.
        call.path = std::string(target.substr(0, target.find('?')));
        call.body = std::move(request.body());
        if (const auto it = request.find(routes::kTicketHeader); it != request.end()) {
            call.ticket = std::string(it->value());
        }
        if (const auto it = request.find(routes::kOperatorTokenHeader); it != request.end()) {
            call.operatorToken = std::string(it->value());
        }
        call.clientAddress = address_;
        // Reads answer on this thread; writes answer from the committer's, so the reply is
        // brought back to this connection's thread.
        shared_.service.handle(std::move(call), [self = shared_from_this()](ServiceReply r) {
            const auto executor = self->stream_.get_executor();
            // target() gives null if the executor is of another type; the reply is then posted,
            // which is correct from any thread.
            const auto* loop = executor.target<Executor>();
            if (loop && loop->running_in_this_thread()) {
                return self->reply(r.status, std::move(r.body), self->keepAlive_);
            }
            // Only the connection's own loop may touch stream_ and response_. The lambda is
            // mutable so that the body can be moved rather than copied.
            net::post(self->stream_.get_executor(), [self, r = std::move(r)]() mutable {
                self->reply(r.status, std::move(r.body), self->keepAlive_);
            });
        });
    }

    void reply(int status, std::string body, bool keepAlive) {
        // A member rather than a local, because async_write refers to the response until its
        // handler runs. If the first request could not be parsed, version_ still has its initial
        // 11, meaning HTTP/1.1.
        response_.emplace(static_cast<http::status>(status), version_ ? version_ : 11);
        response_->set(http::field::content_type, kJson);
        response_->keep_alive(keepAlive);
        response_->body() = std::move(body);
        // Sets Content-Length from the body, so it must come after the body is assigned. The
        // client needs the length to find the end of a reply on a kept-open connection.
        response_->prepare_payload();
        stream_.expires_after(settings().writeTimeout);
        http::async_write(
            stream_, *response_,
            [self = shared_from_this(), keepAlive](beast::error_code ec, std::size_t) {
                if (ec) {
                    return self->close();
                }
                if (!keepAlive) {
                    return lingerAndClose(self, self->stream_, self->buffer_);
                }
                // Frees the reply before what may be a long idle wait.
                self->response_.reset();
                self->awaitRequest();
            });
    }

    void close() {
        // Errors are ignored because the peer may have closed already, or a timeout may have
        // closed the socket.
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

    beast::tcp_stream stream_;
    Shared& shared_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> response_;
    std::string address_;
    bool keepAlive_ = true;
    unsigned version_ = 11;
};

/// Past the connection cap: one 503, then the connection ends.
class Rejection : public std::enable_shared_from_this<Rejection> {
  public:
    // Builds the whole reply up front; the request is never parsed, so the answer is the same
    // whatever was asked.
    Rejection(tcp::socket socket, Shared& shared) : stream_(std::move(socket)), shared_(shared) {
        response_.set(http::field::content_type, kJson);
        response_.keep_alive(false);
        response_.body() = errorBody(503, errc::kOverloaded,
                                     "the service holds as many connections as it takes; "
                                     "try again shortly");
        response_.prepare_payload();
    }
    ~Rejection() { shared_.rejections.fetch_sub(1); }

    void start() {
        stream_.expires_after(shared_.settings.writeTimeout);
        http::async_write(stream_, response_,
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              // On an error nothing more is started, so the last reference goes
                              // and the destructor closes the socket and lowers the count.
                              if (!ec) {
                                  lingerAndClose(self, self->stream_, self->buffer_);
                              }
                          });
    }

  private:
    beast::tcp_stream stream_;
    Shared& shared_;
    beast::flat_buffer buffer_;
    http::response<http::string_body> response_{http::status::service_unavailable, 11};
};

}  // namespace

/// One event loop per I/O thread, each connection on one of them for its whole life: its
/// handlers never change threads (no strands, no hand-offs between threads per request),
/// which keeps a single connection's latency low. A shared loop run by all threads would
/// balance better but wakes a second thread for nearly every event.
struct HttpServer::Impl {
    Impl(Service& service, const HttpServerSettings& settings, int threads)
        : shared{service, settings, {}, {}} {
        for (int i = 0; i < threads; ++i) {
            // The 1 is Asio's concurrency hint: a single thread runs this loop.
            contexts.push_back(std::make_unique<net::io_context>(1));
        }
        // The acceptor lives on the first loop, so its handlers run on that loop's thread and
        // nextContext needs no lock.
        acceptor.emplace(*contexts[0]);
    }

    void accept() {
        // Round robin: with three loops, sockets go to 0, 1, 2, 0 and so on. The loop is chosen
        // before the accept because the new socket is bound to it from the start.
        net::io_context& next = *contexts[nextContext++ % contexts.size()];
        acceptor->async_accept(next, [this](beast::error_code ec, tcp::socket socket) {
            // Comes when the pending accept is cancelled, and ends the chain. After any other
            // error the next accept is still started, so one failed connection does not stop the
            // server from listening.
            if (ec == net::error::operation_aborted) {
                return;
            }
            if (!ec) {
                admit(std::move(socket));
            }
            accept();
        });
    }

    void admit(tcp::socket socket) {
        // fetch_add returns the count before the addition. With a limit of 10000, the 10000th
        // connection sees 9999 and enters; the next sees 10000 and its addition is taken back.
        if (shared.connections.fetch_add(1) >= shared.settings.maxConnections) {
            shared.connections.fetch_sub(1);
            if (shared.rejections.fetch_add(1) >= kMaxRejectionsInFlight) {
                shared.rejections.fetch_sub(1);
                // The socket is destroyed on return, which closes it without a reply.
                return;
            }
            std::make_shared<Rejection>(std::move(socket), shared)->start();
            return;
        }
        // Started on the connection's own loop.
        auto connection = std::make_shared<Connection>(std::move(socket), shared);
        net::post(connection->executor(), [connection] { connection->start(); });
    }

    // Shared first: handlers that the loops destroy still release their connection.
    Shared shared;
    std::vector<std::unique_ptr<net::io_context>> contexts;
    // Declared after the loops so that it is destroyed before the one it runs on.
    std::optional<tcp::acceptor> acceptor;
    std::size_t nextContext = 0;
    std::vector<std::thread> threads;
    std::string host;
    int port = 0;
};

HttpServer::HttpServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpServer::~HttpServer() {
    stop();
}

Result<std::unique_ptr<HttpServer>> HttpServer::start(Service& service,
                                                      const HttpServerSettings& settings) {
    // hardware_concurrency() may return 0 when the number of cores is unknown, so at least one
    // thread is used.
    const int threads = settings.threads > 0
                            ? settings.threads
                            : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto impl = std::make_unique<Impl>(service, settings, threads);
    const auto refused = [&](const std::string& why) {
        return ApiError{
            500, errc::kTransport,
            "cannot listen on " + settings.host + ":" + std::to_string(settings.port) + ": " + why};
    };
    beast::error_code ec;
    const net::ip::address address = net::ip::make_address(settings.host, ec);
    if (ec) {
        return refused(ec.message());
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(settings.port));
    // Each step runs only if the one before it succeeded, so `ec` keeps the first error for the
    // message below.
    impl->acceptor->open(endpoint.protocol(), ec);
    if (!ec) {
        // Lets a restarted server bind its port while old connections on it are still in
        // TIME_WAIT.
        impl->acceptor->set_option(net::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        impl->acceptor->bind(endpoint, ec);
    }
    if (!ec) {
        impl->acceptor->listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        return refused(ec.message());
    }
    impl->host = settings.host;
    // Read back from the socket because with port 0 the system chooses the number during bind.
    impl->port = impl->acceptor->local_endpoint().port();
    // Queued before the threads exist, so the first loop has the accept waiting as soon as it
    // runs.
    impl->accept();
    for (auto& context : impl->contexts) {
        impl->threads.emplace_back([context = context.get()] {
            // Runs until stop(), even while it has no connection.
            auto work = net::make_work_guard(*context);
            context->run();
        });
    }
    return std::unique_ptr<HttpServer>(new HttpServer(std::move(impl)));
}

int HttpServer::port() const {
    return impl_->port;
}

std::string HttpServer::url() const {
    return "http://" + impl_->host + ":" + std::to_string(impl_->port);
}

std::size_t HttpServer::connections() const {
    return impl_->shared.connections.load();
}

// An empty thread list marks a server already stopped. Must not be called from an I/O thread,
// which would then join itself. The loops stop running here but exist until the Impl is destroyed,
// so a write that completes later can still post its reply to one, where it stays unsent.
void HttpServer::stop() {
    if (impl_->threads.empty()) {
        return;
    }
    for (auto& context : impl_->contexts) {
        context->stop();
    }
    for (std::thread& thread : impl_->threads) {
        thread.join();
    }
    impl_->threads.clear();
}

}  // namespace backend
