// sprintline: the desktop game. One race loop against seven bots; see README.md for the keys.

#include <optional>

#include "app/App.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    const std::optional<app::Options> options = app::parseOptions(argc, argv);
    if (!options) {
        return 2;
    }
    return app::runApp(*options);
}
