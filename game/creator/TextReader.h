#pragma once

#include <string>

#include "engine/ui/Color.h"

namespace game {

/// Reads the two packaged text tables. Every call reads its resource anew; nothing is cached.
class TextReader {
  public:
    /// The first names of the bots, one per line.
    static constexpr const char* FIRST_NAMES_RESOURCE = "txt_first_names.txt";
    /// Flag number, ":", first colour, ":", second colour (further fields are ignored); a
    /// colour is red, green and blue from 0 to 1, separated by ",".
    static constexpr const char* FLAG_INFO_RESOURCE = "txt_flag_info.txt";
    /// The colours of a flag with no readable line: white first, a neutral grey second.
    static constexpr engine::Color MISSING_FIRST_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color MISSING_SECOND_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    /// One piece of the names text split at its line breaks, drawn uniformly from all pieces
    /// but the one after the last break; empty (logged) when the table cannot be read.
    static std::string getRandomBotName();
    /// Colour `articleIndex` (1 the first, 2 the second) of the flag whose line's first field
    /// is `flagNum` in decimal, alpha 1. A flag without a well-formed line, or another index,
    /// gives the missing colours above (the first for index 1, else the second).
    static engine::Color GetFlagNumberColor(int flagNum, int articleIndex);
    /// The same, from a table's text instead of the packaged one.
    static engine::Color flagColorIn(const std::string& table, int flagNum, int articleIndex);
};

}  // namespace game
