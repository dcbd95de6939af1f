#pragma once

#include <string>
#include <vector>

namespace local {

/// One blocking keep-alive connection to 127.0.0.1 that speaks just enough HTTP/1.1 for the
/// load tool and the benchmark: a request out, a Content-Length reply in, nothing hidden in
/// between (no pools, no retries), so that its cost is the same for every server it measures.
class HttpConnection {
  public:
    struct Reply {
        /// 0 when the connection failed.
        int status = 0;
        std::string body;
    };
    /// Connects to 127.0.0.1:`port`.
    explicit HttpConnection(int port);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    [[nodiscard]] bool connected() const { return fd_ >= 0; }
    /// A POST (or GET when `body` is empty and `method` says so) with the session header
    /// when `ticket` is not empty; reconnects once when the server had closed the connection.
    Reply request(const std::string& method, const std::string& path, const std::string& body,
                  const std::string& ticket = "");

  private:
    bool open();
    Reply exchange(const std::string& request);
    int port_;
    int fd_ = -1;
    std::string buffer_;
};

/// One blocking connection to a redis-server speaking RESP: commands out,
/// replies parsed only as far as the benchmark needs (their shape is checked, not kept).
class RespConnection {
  public:
    explicit RespConnection(const std::string& socketPath);
    /// Over TCP to 127.0.0.1:`port`, as the service's clients connect.
    explicit RespConnection(int port);
    ~RespConnection();
    RespConnection(const RespConnection&) = delete;
    RespConnection& operator=(const RespConnection&) = delete;

    [[nodiscard]] bool connected() const { return fd_ >= 0; }
    /// Sends the commands back to back and reads one reply each. Replies are kept as text:
    /// an integer or bulk string reply as its value, an array as its elements joined by '\n'.
    /// False on an error reply or a lost connection.
    bool pipeline(const std::vector<std::vector<std::string>>& commands,
                  std::vector<std::string>& replies);

  private:
    bool readLine(std::string& line);
    bool readReply(std::string& reply);
    int fd_ = -1;
    std::string buffer_;
};

}  // namespace local
