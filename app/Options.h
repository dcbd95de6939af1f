#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/RaceVocabulary.h"

namespace app {

/// A screenshot to write after a given frame.
struct Screenshot {
    int frame = 0;
    std::string file;
};

/// The command line of sprintline.
struct Options {
    game::RaceEvent raceEvent = game::RaceVocabulary::RACE_EVENT_100M;
    /// The backend is never reached (no login, no uploads).
    bool offline = false;
    /// Where the preference store lives; empty: the user's data folder.
    std::string dataDir;
    /// Run this many frames at the fixed frame time and stop; 0 runs until quit.
    int frames = 0;
    std::vector<Screenshot> screenshots;
    /// The scripted player plays instead of the person at the keyboard.
    bool scriptedPlayer = false;
    int seed = 1;
    int width = 1280;
    int height = 720;
    /// --help was given: print the usage and stop; nothing else was read.
    bool help = false;
};

/// The usage text (also the manual page's source).
extern const char* const kUsage;

/// Reads the command line; nothing (with a message on stderr) when it is wrong.
std::optional<Options> parseOptions(int argc, char** argv);

}  // namespace app
