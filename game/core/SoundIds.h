#pragma once

namespace game {

/// The race's sound ids: the indices of the audio controller's table of sound sources, known
/// here so that every folder can name a sound without the sound player.
struct SoundIds {
    static constexpr int GUNSHOT = 0;
    /// The player's racer rising into the set position.
    static constexpr int BLOCK_RATTLE = 1;
    /// The player's launch in a live race.
    static constexpr int BLOCK_EXIT = 2;
    static constexpr int CHEERING = 3;
    static constexpr int VOICE_READY = 4;
    static constexpr int VOICE_SET = 5;
    /// In the table; nothing plays it.
    static constexpr int FALSE_START = 6;
    static constexpr int QUICK_CHEER = 7;
    static constexpr int SOUND_COUNT = 8;
};

}  // namespace game
