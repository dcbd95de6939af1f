#pragma once

#include <string>
#include <string_view>

#include "backend/protocol/Result.h"

namespace backend {

/// Random bytes from OpenSSL's generator, as lowercase hex.
[[nodiscard]] Result<std::string> randomHex(std::size_t bytes);
/// A new session ticket: 256 random bits, 64 hex digits. Only its hash is ever stored.
[[nodiscard]] Result<std::string> newTicket();
/// A new public account id: 64 random bits, 16 uppercase hex digits, so that ids reveal
/// nothing about how many accounts exist and cannot be enumerated.
[[nodiscard]] Result<std::string> newAccountId();
/// SHA-256 of `text` as lowercase hex: how tickets are stored and looked up.
[[nodiscard]] std::string sha256Hex(std::string_view text);
/// Whether `text` looks like a ticket from newTicket (checked before any lookup).
[[nodiscard]] bool isTicketShaped(std::string_view text);
/// Compares two secrets in time that does not depend on where they differ.
[[nodiscard]] bool secretsEqual(std::string_view a, std::string_view b);

}  // namespace backend
