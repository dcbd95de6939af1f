#pragma once

namespace game {

/// Installs the appearance catalogue and the bot names table for the racer records of the
/// whole process. Every program (and test program) that makes racers calls it once before
/// its first race, so that a given seed dresses and names the same field everywhere; further
/// calls change nothing.
void installAppearance();

}  // namespace game
