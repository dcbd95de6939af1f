#pragma once

namespace game {

/// The first-time flags of the main controller, loaded at start-up from the preference store
/// keys of the same name. The main controller inherits them; they live here so that race
/// setup and the result sheet can read and set them without it.
struct FirstTimeFlags {
    static inline bool hasFirstRace = false;
    static inline bool hasFirstRace_400m = false;
    static inline bool hasFirstRace_hurdles = false;
    static inline bool hasFirstRace_dailyChallenge = false;
    /// A live race has been finished at least once.
    static inline bool finishedFirstRace = false;
};

}  // namespace game
