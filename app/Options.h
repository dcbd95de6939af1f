#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "game/core/RaceVocabulary.h"

namespace app {

/// A screenshot to write after a given frame.
struct Screenshot {
    int frame = 0;
    std::string file;
};

/// A button to click (by its object name) at a given frame.
struct Press {
    int frame = 0;
    std::string button;
};

/// A key to press (down in that frame, up in the next) at a given frame, with Shift held
/// when asked.
struct KeyPress {
    int frame = 0;
    engine::Key key = engine::Key::A;
    bool shift = false;
};

/// The command line of sprintline.
struct Options {
    /// Start this event as soon as the setup screen shows; unset, the player chooses.
    std::optional<game::RaceEvent> raceEvent;
    /// On a first start, answer the name window with this name and go on to the setup screen.
    std::string name;
    std::vector<Press> presses;
    std::vector<KeyPress> keys;
    /// Shadows and anti-aliasing for this run; unset, the stored "Render Quality".
    std::optional<bool> highQuality;
    /// The backend is never reached (no login, no uploads, no socket at all).
    bool offline = false;
    /// A shared game-backend service, "http://host:port"; empty: the local world, a service
    /// of the game's own on loopback over a database in the data folder.
    std::string server;
    /// Where the preference store lives; empty: the user's data folder.
    std::string dataDir;
    /// Simulated players a new local world is filled with on the first start (0: none).
    int worldPlayers = 300;
    /// Run this many frames at the fixed frame time and stop; 0 runs until quit.
    int frames = 0;
    /// With frames: the display frames last irregular times drawn from this seed instead
    /// (the race still advances in fixed frames; a test of the loop).
    std::optional<std::int32_t> jitterSeed;
    std::vector<Screenshot> screenshots;
    /// The scripted player plays instead of the person at the keyboard (and closes the
    /// first-time tips and the welcome window).
    bool scriptedPlayer = false;
    /// Only the 3D scene is drawn (pictures of the game without its screens).
    bool hideInterface = false;
    /// Seeds the game's draws (bots, ids); unset, every start draws anew.
    std::optional<std::int32_t> seed;
    int width = 1280;
    int height = 720;
};

/// The usage text (also the manual page's source).
extern const char* const kUsage;

/// What the command line asks for: options to run with, or an exit status (2 after an error
/// message, 0 after the usage for --help).
struct ParsedOptions {
    std::optional<Options> options;
    int exitStatus = 0;
};

/// Reads the command line; on an error the message and the usage go to stderr.
ParsedOptions parseOptions(int argc, char** argv);

}  // namespace app
