#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "game/race/SetupHooks.h"

namespace game {

class RaceManager;
class RaceSession;

/// Clip names of the race's sounds in the app's sound catalogue.
namespace clips {
inline constexpr const char* GUN = "gun";
inline constexpr const char* VOICE_MARKS = "voice_marks";
inline constexpr const char* VOICE_SET = "voice_set";
inline constexpr const char* CHEERING = "cheering";
inline constexpr const char* QUICK_CHEER = "cheer_quick";
inline constexpr const char* BLOCK_RATTLE = "block_rattle";
inline constexpr const char* BLOCK_EXIT = "block_exit";
inline constexpr const char* FOOTFALL = "footfall";
inline constexpr const char* CROWD = "crowd";
}  // namespace clips

/// The race's sounds as one-shots on an audio source: the sound ids the race plays, the
/// blocks at set and at the gun, the cheer at the player's finish, each racer's footfalls
/// (quieter the farther from the player) and the crowd's murmur as a loop on a second source.
class RaceSounds : public engine::Component, public SoundPlayer {
  public:
    /// A footfall this many world units from the player is heard at the quietest level.
    static constexpr float FOOTFALL_FADE_DISTANCE = 12.0f;
    static constexpr float FOOTFALL_MIN_VOLUME = 0.15f;
    static constexpr float CROWD_VOLUME = 0.35f;

    RaceManager* rm = nullptr;
    engine::AudioSource* effects = nullptr;
    engine::AudioSource* crowd = nullptr;

    void PlaySound(int soundId) override;

    void start() override;
    void update() override;

  private:
    void playFootfalls();

    std::vector<bool> feet_;
    const engine::GameObject* fieldFirst_ = nullptr;
    bool setHeard_ = false;
    bool started_ = false;
    bool playerFinished_ = false;
};

/// Gives `session` its race sounds: the sound player and its two sources in its scene.
RaceSounds& installRaceSounds(RaceSession& session);

}  // namespace game
