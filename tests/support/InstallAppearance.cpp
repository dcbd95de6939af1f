// Linked into every test program that makes racers through the game: the appearance catalogue
// and the names table are installed before the first test, as every program of the game does,
// so that a seed dresses the same field whatever test runs first.
#include "game/creator/Appearance.h"

namespace {

const bool installed = [] {
    game::installAppearance();
    return true;
}();

}  // namespace
