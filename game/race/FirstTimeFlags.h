#pragma once

namespace game {

/// The first-time flags of the main controller, loaded at start-up from the preference store
/// keys of the same name. The main controller inherits them; they live here so that race
/// setup and the result sheet can read and set them without it. Per thread: races run on
/// other threads belong to other sessions.
struct FirstTimeFlags {
    static inline thread_local bool hasFirstRace = false;
    static inline thread_local bool hasFirstRace_400m = false;
    static inline thread_local bool hasFirstRace_hurdles = false;
    static inline thread_local bool hasFirstRace_dailyChallenge = false;
    /// A live race has been finished at least once.
    static inline thread_local bool finishedFirstRace = false;
};

}  // namespace game
