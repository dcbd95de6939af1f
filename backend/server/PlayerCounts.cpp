/*
 * Overwrites the player counts in a title data map with live board sizes, and erases a stored
 * count when its board's size is unknown.
 */
#include "backend/server/PlayerCounts.h"

namespace backend {

void addPlayerCounts(
    StringMap& titleData,
    const std::function<std::optional<std::int64_t>(const std::string& board)>& boardSize) {
    for (const char* board : kCountedBoards) {
        const std::string key = std::string(kPlayerCountPrefix) + board;
        if (const std::optional<std::int64_t> size = boardSize(board)) {
            titleData[key] = std::to_string(*size);
        } else {
            titleData.erase(key);
        }
    }
}

}  // namespace backend
