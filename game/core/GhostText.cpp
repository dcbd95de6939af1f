/*
 * Cuts a ghost text into its racer and path strings without copying: both parts point into the
 * caller's text, which must outlive them, and the size limit is checked before the separator
 * search.
 */
#include "game/core/GhostText.h"

#include <string>

namespace game {

Decoded<GhostTextParts> splitGhostText(std::string_view ghostText) {
    if (ghostText.size() > kMaxGhostTextLength) {
        return Decoded<GhostTextParts>::refused("ghost text is longer than " +
                                                std::to_string(kMaxGhostTextLength) + " bytes");
    }
    const std::size_t separator = ghostText.find(kGhostTextSeparator);
    if (separator == std::string_view::npos) {
        return Decoded<GhostTextParts>::refused("ghost text has no \"&\"");
    }
    return GhostTextParts{ghostText.substr(0, separator), ghostText.substr(separator + 1)};
}

}  // namespace game
