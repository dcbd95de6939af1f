#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace backend::test {

/// A plain TCP connection to 127.0.0.1, for requests no HTTP library would send: partial
/// headers, endless chunked bodies, connections that say nothing.
class RawSocket {
  public:
    explicit RawSocket(int port);
    ~RawSocket();
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    [[nodiscard]] bool connected() const { return fd_ >= 0; }
    /// Sends all of `data`; false when the peer closed or reset the connection.
    bool send(const std::string& data);
    /// Whether the peer has sent something (or closed) that is waiting to be read.
    [[nodiscard]] bool readable() const;
    /// Everything the peer sends until it closes or `timeout` passes.
    [[nodiscard]] std::string readAll(std::chrono::milliseconds timeout);
    /// Whether the peer closed the connection within `timeout`.
    [[nodiscard]] bool closedWithin(std::chrono::milliseconds timeout);

  private:
    int fd_ = -1;
};

/// This process's resident memory in bytes.
[[nodiscard]] std::size_t residentBytes();

/// Raises this process's open-file limit to its hard limit (tests that hold a thousand
/// connections need two thousand descriptors).
void raiseFileLimit();

}  // namespace backend::test
