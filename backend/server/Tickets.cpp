/*
 * Makes tickets and account ids from OpenSSL's random bytes, and hashes, checks and compares such
 * strings. Both kinds of id go through randomHex, so a failed generator reaches the caller as an
 * error instead of a string.
 */
#include "backend/server/Tickets.h"

#include <algorithm>
#include <array>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace backend {
namespace {

constexpr std::size_t kTicketBytes = 32;
constexpr std::size_t kAccountIdBytes = 8;

// Writes two digits per byte, high half first, so 0x0a becomes "0a" and the length is twice
// `size`.
std::string toHex(const unsigned char* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex += kDigits[data[i] >> 4];
        hex += kDigits[data[i] & 0xf];
    }
    return hex;
}

}  // namespace

Result<std::string> randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // RAND_bytes reports success only with 1; on any other result the buffer must not be used. It
    // takes its count as an int, so `bytes` has to fit in one.
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
        return ApiError{500, errc::kStorageFailure, "the random generator failed"};
    }
    return toHex(buffer.data(), buffer.size());
}

Result<std::string> newTicket() {
    return randomHex(kTicketBytes);
}

Result<std::string> newAccountId() {
    auto hex = randomHex(kAccountIdBytes);
    if (hex) {
        // ASCII lowercase letters lie 32 above their capitals ('a' 97, 'A' 65); digits pass
        // through unchanged.
        std::transform(hex.value().begin(), hex.value().end(), hex.value().begin(),
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
    }
    return hex;
}

std::string sha256Hex(std::string_view text) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
    return toHex(digest.data(), digest.size());
}

bool isTicketShaped(std::string_view text) {
    // Capitals are refused because toHex writes lowercase only, and the same digits in another
    // case would hash differently.
    return text.size() == kTicketBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool secretsEqual(std::string_view a, std::string_view b) {
    // Hashing first gives equal lengths, so the length of the secret does not leak either.
    const std::string ha = sha256Hex(a);
    const std::string hb = sha256Hex(b);
    // Both hashes are 64 characters long, so one size serves for both buffers.
    return CRYPTO_memcmp(ha.data(), hb.data(), ha.size()) == 0;
}

}  // namespace backend
