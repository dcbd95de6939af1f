#pragma once

#include <string>

namespace backend {

/// Error codes carried in `{"error": {"code": ..., "message": ...}}`. Stable strings: clients
/// may branch on them.
namespace errc {
inline constexpr const char* kInvalidJson = "invalid_json";
inline constexpr const char* kInvalidRequest = "invalid_request";
inline constexpr const char* kUnknownOperation = "unknown_operation";
inline constexpr const char* kPayloadTooLarge = "payload_too_large";
inline constexpr const char* kNoTicket = "missing_ticket";
inline constexpr const char* kBadTicket = "invalid_ticket";
inline constexpr const char* kExpiredTicket = "expired_ticket";
inline constexpr const char* kOperatorDisabled = "operator_disabled";
inline constexpr const char* kBadOperatorToken = "invalid_operator_token";
inline constexpr const char* kAccountNotFound = "account_not_found";
inline constexpr const char* kRateLimited = "rate_limited";
/// A player's data would pass its per-account key or byte quota.
inline constexpr const char* kQuotaExceeded = "quota_exceeded";
/// The service holds as many connections as it takes; try again later.
inline constexpr const char* kOverloaded = "overloaded";
inline constexpr const char* kStorageFailure = "storage_failure";
/// A time on a board of race times whose run the service did not reproduce (or that came
/// without one): nothing was stored, and sending the same run again changes nothing.
inline constexpr const char* kRunNotReproduced = "run_not_reproduced";
/// The service is verifying as many runs as it queues; try again later.
inline constexpr const char* kVerificationBusy = "verification_busy";
/// Client side only: no session yet, the call never left the client.
inline constexpr const char* kNotLoggedIn = "not_logged_in";
/// Client side only: the service could not be reached or its reply was not understood.
inline constexpr const char* kTransport = "transport_failure";
inline constexpr const char* kBadReply = "invalid_reply";
}  // namespace errc

/// A failed call as both sides see it: the HTTP status (0 when no reply arrived), a code from
/// `errc` and a message for people.
struct ApiError {
    int status = 0;
    std::string code;
    std::string message;

    /// One line for logs: status, code and message.
    [[nodiscard]] std::string report() const;
};

}  // namespace backend
