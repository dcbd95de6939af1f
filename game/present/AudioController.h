#pragma once

#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/race/SetupHooks.h"

namespace game {

class RaceManager;

/// Clip names of the game's sounds in the app's sound catalogue (assets/sounds/NAME.ogg).
namespace clips {
inline constexpr const char* GUN = "gun";
inline constexpr const char* VOICE_MARKS = "voice_marks";
inline constexpr const char* VOICE_SET = "voice_set";
inline constexpr const char* CHEERING = "cheering";
inline constexpr const char* QUICK_CHEER = "cheer_quick";
inline constexpr const char* BLOCK_RATTLE = "block_rattle";
inline constexpr const char* BLOCK_EXIT = "block_exit";
inline constexpr const char* FOOTFALL = "footfall";
inline constexpr const char* BREATHING = "breathing";
inline constexpr const char* WIND = "wind";
inline constexpr const char* CROWD = "crowd";
}  // namespace clips

/// The race's effect sounds from a fixed table of sources indexed by the sound ids (gun,
/// starter's calls, blocks, cheers), the crowd's murmur under them, and the effects volume
/// that the one volume setting gives them: five times the music's.
class AudioController : public engine::Component, public SoundPlayer {
  public:
    /// The crowd's murmur, as a share of the effects volume.
    static constexpr float CROWD_LEVEL = 0.35f;

    /// The table: one source per sound id (scene configuration).
    std::array<engine::AudioSource*, SOUND_COUNT> audioSources{};
    /// The crowd's loop; may be null.
    engine::AudioSource* crowdSource = nullptr;
    /// Its racers' own sounds take the effects volume; may be null.
    const RaceManager* rm = nullptr;
    /// The effects volume: five times the volume setting (each source is clamped to 1).
    float soundVolume = 0.0f;

    /// Plays the source of `soundIndex` from its start after `delay` seconds of game time;
    /// an index outside the table does nothing.
    void playSound(int soundIndex, float delay);
    /// SoundPlayer: playSound(soundId, 0).
    void PlaySound(int soundId) override { playSound(soundId, 0.0f); }
    /// soundVolume = vol × 5, given to every source of the table.
    void setVolume(float vol);
    /// Eases the volume of one source toward `vol` over the next frames.
    void easeSoundVolume(int soundIndex, float vol);
    /// The volume a racer's own sounds play at: soundVolume, at most 1.
    float effectsVolume() const;

    void start() override;
    void update() override;

  private:
    engine::Routine delayedPlay(int soundIndex, float delay);
    engine::Routine easeVolume(int soundIndex, float vol);
};

}  // namespace game
