#pragma once

#include "app/Options.h"

namespace app {

/// The whole program: the window, the race, drawing, input, sound and the frame loop, run
/// until Escape, the window's close button or the asked number of frames. Returns the exit
/// status: 0, or 1 with a message on stderr when the window or GL cannot start.
int runApp(const Options& options);

}  // namespace app
