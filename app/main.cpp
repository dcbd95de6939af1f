// sprintline: the desktop game. One race loop against seven bots; see README.md for the keys.

#include <cstdio>
#include <optional>

#include "app/App.h"
#include "app/Options.h"
#include "engine/resources/AssetFolder.h"

int main(int argc, char** argv) {
    const std::optional<app::Options> options = app::parseOptions(argc, argv);
    if (!options) {
        return 2;
    }
    if (options->help) {
        std::fputs(app::kUsage, stdout);
        return 0;
    }
    if (const engine::AssetSearch assets = engine::locateAssets(); !assets.ok()) {
        std::fprintf(stderr, "sprintline: cannot start: %s\n", assets.error().c_str());
        return 1;
    }
    return app::runApp(*options);
}
