// sprintline: the desktop game; see README.md for the screens and the keys.

#include <optional>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    const app::ParsedOptions parsed = app::parseOptions(argc, argv);
    if (!parsed.options) {
        return parsed.exitStatus;
    }
    return app::runApp(*parsed.options);
}
