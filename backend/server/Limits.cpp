/*
 * Checks request fields against the bounds in Limits.h and turns the first broken rule into a 400
 * error whose message states it. The checks keep no state and can run in any order; those for a
 * statistic and for a player-data write are built from the smaller ones. storedDisplayName is the
 * one that hands back a changed value, so its result must be stored, not its input.
 */
#include "backend/server/Limits.h"

#include "backend/server/TimeBoards.h"

#include <algorithm>
#include <string>

#include "backend/protocol/OperatorKeys.h"

namespace backend {
namespace {

ApiError invalid(std::string message) {
    return {400, errc::kInvalidRequest, std::move(message)};
}

// Bytes of a multi-byte UTF-8 character fall outside this range whether char is signed or not, so
// such text is refused.
bool printableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

Result<Done> checkCustomId(std::string_view customId) {
    if (customId.empty() || customId.size() > kMaxCustomIdBytes || !printableAscii(customId)) {
        return invalid("customId must be 1 to " + std::to_string(kMaxCustomIdBytes) +
                       " printable ASCII characters");
    }
    return Done{};
}

Result<std::string> storedDisplayName(std::string_view name) {
    const bool allowed =
        std::all_of(name.begin(), name.end(), [](char c) { return isAlnum(c) || c == ' '; });
    // Also true for an empty name, since all_of holds on an empty range; that is how an empty name
    // is refused.
    const bool blank = std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
    if (blank || name.size() > kMaxDisplayNameInputChars || !allowed) {
        return invalid(
            "displayName must be letters, digits or spaces, not only spaces, and at most " +
            std::to_string(kMaxDisplayNameInputChars) + " of them");
    }
    // The cut comes after the checks: 30 letters are stored as their first 25, but a bad character
    // at position 28 still refuses the name.
    return std::string(name.substr(0, kMaxDisplayNameChars));
}

Result<Done> checkKey(std::string_view key, std::string_view what) {
    if (key.empty() || key.size() > kMaxKeyBytes || !printableAscii(key)) {
        return invalid(std::string(what) + " must be 1 to " + std::to_string(kMaxKeyBytes) +
                       " printable ASCII characters");
    }
    return Done{};
}

Result<Done> checkValue(std::string_view value, std::string_view what) {
    // An empty value passes, unlike an empty key.
    if (value.size() > kMaxValueBytes) {
        return invalid(std::string(what) + " is longer than " + std::to_string(kMaxValueBytes) +
                       " bytes");
    }
    return Done{};
}

Result<Done> checkStatisticName(std::string_view name) {
    const bool allowed = std::all_of(name.begin(), name.end(), [](char c) {
        return isAlnum(c) || c == ' ' || c == '_' || c == '-';
    });
    if (name.empty() || name.size() > kMaxStatisticNameBytes || !allowed) {
        return invalid("statistic names are 1 to " + std::to_string(kMaxStatisticNameBytes) +
                       " letters, digits, spaces, '_' or '-'");
    }
    return Done{};
}

Result<Done> checkStatistic(const StatisticUpdate& update) {
    // The name goes first, so the message below repeats only a name of allowed characters and
    // length.
    if (auto ok = checkStatisticName(update.name); !ok) {
        return ok;
    }
    if (update.value == 0 && isTimeBoard(update.name)) {
        return invalid("a time of 0 cannot go on " + update.name + ": 0 means not on the board");
    }
    return Done{};
}

Result<Done> checkPlayerDataWrite(const PlayerDataWriteRequest& request) {
    if (request.permission != "public") {
        return invalid("permission must be \"public\"");
    }
    if (request.data.size() > kMaxKeysPerWrite) {
        return invalid("at most " + std::to_string(kMaxKeysPerWrite) + " keys per write");
    }
    for (const auto& [key, value] : request.data) {
        if (auto ok = checkKey(key, "a data key"); !ok) {
            return ok;
        }
        // Tested after checkKey, so the key put into this message and the next is short and
        // printable.
        if (isOperatorKey(key)) {
            return invalid(key + " is set by the operator only");
        }
        if (auto ok = checkValue(value, "the value of " + key); !ok) {
            return ok;
        }
    }
    return Done{};
}

Result<Done> checkBoardMax(std::int64_t max) {
    if (max < 1 || max > kMaxBoardEntries) {
        return invalid("max must be between 1 and " + std::to_string(kMaxBoardEntries));
    }
    return Done{};
}

}  // namespace backend
