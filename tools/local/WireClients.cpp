/*
 * Speaks HTTP/1.1 and RESP over plain blocking sockets. Both connection classes work alike: a
 * whole request goes out through sendAll(), fill() appends what arrives to buffer_, and the parser
 * cuts complete replies off its front. Bytes beyond the current reply stay in buffer_ for the next
 * one, so a parser must remove exactly what it used. An fd_ of -1 means not connected.
 */
#include "tools/local/WireClients.h"

#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace local {
namespace {

bool sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed peer into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

/// Reads more into `buffer`; false when the peer closed or failed.
bool fill(int fd, std::string& buffer) {
    char chunk[16384];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) {
        return false;
    }
    buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

HttpConnection::HttpConnection(int port) : port_(port) {
    open();
}

HttpConnection::~HttpConnection() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool HttpConnection::open() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    // Leftover bytes of the old connection would otherwise be read as the start of the next reply.
    buffer_.clear();
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port_));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    int yes = 1;
    // Sends small requests at once instead of holding them back to be merged, which would distort
    // measured times.
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // A send or receive that stalls for 30 seconds fails, which sendAll() and fill() report like a
    // lost connection.
    const timeval timeout{30, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    return true;
}

HttpConnection::Reply HttpConnection::request(const std::string& method, const std::string& path,
                                              const std::string& body, const std::string& ticket) {
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!ticket.empty()) {
        request += "X-Session-Ticket: " + ticket + "\r\n";
    }
    if (method != "GET") {
        request +=
            "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\n";
    }
    request += "\r\n" + body;
    // Status 0 covers both a closed socket and a failed exchange. Either way the request is sent
    // once more on a fresh connection, and a second failure is returned as it is.
    Reply reply = fd_ >= 0 ? exchange(request) : Reply{};
    if (reply.status == 0 && open()) {
        reply = exchange(request);
    }
    return reply;
}

HttpConnection::Reply HttpConnection::exchange(const std::string& request) {
    if (!sendAll(fd_, request)) {
        return {};
    }
    std::size_t headerEnd;
    while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!fill(fd_, buffer_)) {
            return {};
        }
    }
    Reply reply;
    // The code follows the first space: in "HTTP/1.1 200 OK" the space is at 8, so atoi() starts
    // at 9 and stops after 200.
    reply.status = std::atoi(buffer_.c_str() + buffer_.find(' ') + 1);
    std::size_t length = 0;
    const std::string headers = buffer_.substr(0, headerEnd);
    // Just these two spellings are recognised; a reply with neither is taken to have an empty
    // body.
    for (const char* name : {"Content-Length: ", "content-length: "}) {
        if (const auto at = headers.find(name); at != std::string::npos) {
            length = std::strtoull(headers.c_str() + at + std::char_traits<char>::length(name),
                                   nullptr, 10);
        }
    }
    // The 4 is the blank line's "\r\n\r\n". With the header end at 40 and a length of 5, the reply
    // takes 49 bytes and the body starts at 44.
    const std::size_t total = headerEnd + 4 + length;
    while (buffer_.size() < total) {
        if (!fill(fd_, buffer_)) {
            return {};
        }
    }
    reply.body = buffer_.substr(headerEnd + 4, length);
    buffer_.erase(0, total);
    // The reply is still returned; with fd_ at -1 the next request() connects anew.
    if (headers.find("Connection: close") != std::string::npos ||
        headers.find("connection: close") != std::string::npos) {
        ::close(fd_);
        fd_ = -1;
    }
    return reply;
}

RespConnection::RespConnection(const std::string& socketPath) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RespConnection::RespConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    int yes = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

RespConnection::~RespConnection() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool RespConnection::pipeline(const std::vector<std::vector<std::string>>& commands,
                              std::vector<std::string>& replies) {
    std::string out;
    for (const auto& command : commands) {
        // Each command is an array of bulk strings with byte lengths: GET k becomes
        // "*2\r\n$3\r\nGET\r\n$1\r\nk\r\n". The lengths let an argument hold spaces or line
        // breaks.
        out += "*" + std::to_string(command.size()) + "\r\n";
        for (const std::string& arg : command) {
            out += "$" + std::to_string(arg.size()) + "\r\n" + arg + "\r\n";
        }
    }
    if (!sendAll(fd_, out)) {
        return false;
    }
    // When a later reply fails, this holds the replies read before it.
    replies.clear();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        std::string reply;
        if (!readReply(reply)) {
            return false;
        }
        replies.push_back(std::move(reply));
    }
    return true;
}

bool RespConnection::readLine(std::string& line) {
    std::size_t end;
    while ((end = buffer_.find("\r\n")) == std::string::npos) {
        if (!fill(fd_, buffer_)) {
            return false;
        }
    }
    line = buffer_.substr(0, end);
    buffer_.erase(0, end + 2);
    return true;
}

bool RespConnection::readReply(std::string& reply) {
    std::string line;
    if (!readLine(line) || line.empty() || line[0] == '-') {
        return false;
    }
    // The number after the type byte is the byte length for '$' and the element count for '*'; the
    // other types do not use it.
    const long long count = std::atoll(line.c_str() + 1);
    switch (line[0]) {
        case '+':
        case ':':
            reply = line.substr(1);
            return true;
        case '$': {
            // A null bulk string ("$-1") reads as "", the same as an empty value.
            if (count < 0) {
                reply.clear();
                return true;
            }
            // Waits for the value and its closing "\r\n", and cuts by length, so a value may
            // itself contain line breaks.
            while (buffer_.size() < static_cast<std::size_t>(count) + 2) {
                if (!fill(fd_, buffer_)) {
                    return false;
                }
            }
            reply = buffer_.substr(0, static_cast<std::size_t>(count));
            buffer_.erase(0, static_cast<std::size_t>(count) + 2);
            return true;
        }
        case '*': {
            reply.clear();
            // Elements are read by recursion, so nested arrays come out flattened into one text.
            // An empty or null array skips the loop and gives "".
            for (long long i = 0; i < count; ++i) {
                std::string element;
                if (!readReply(element)) {
                    return false;
                }
                reply += (i ? "\n" : "") + element;
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace local
