#include "backend/server/PlayerCounts.h"

namespace backend {

void addPlayerCounts(StringMap& titleData,
                     const std::function<std::int64_t(const std::string& board)>& boardSize) {
    for (const char* board : kCountedBoards) {
        titleData[std::string(kPlayerCountPrefix) + board] = std::to_string(boardSize(board));
    }
}

}  // namespace backend
