/*
 * Builds the log line of a failed call, such as "HTTP 429 rate_limited", adding the message if
 * present.
 */
#include "backend/protocol/ApiError.h"

namespace backend {

std::string ApiError::report() const {
    std::string line = status == 0 ? std::string("no reply") : "HTTP " + std::to_string(status);
    line += " " + code;
    if (!message.empty()) {
        line += ": " + message;
    }
    return line;
}

}  // namespace backend
