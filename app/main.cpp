// sprintline: the desktop game; see README.md for the screens and the keys.

#include <cstdio>

#include "app/App.h"
#include "app/Options.h"
#include "engine/resources/AssetFolder.h"

int main(int argc, char** argv) {
    const app::ParsedOptions parsed = app::parseOptions(argc, argv);
    if (!parsed.options) {
        return parsed.exitStatus;
    }
    if (const engine::AssetSearch assets = engine::locateAssets(); !assets.ok()) {
        std::fprintf(stderr, "sprintline: cannot start: %s\n", assets.error().c_str());
        return 1;
    }
    return app::runApp(*parsed.options);
}
