#pragma once

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace game {

/// A racer's own sound sources, heard from where the racer is (panned and fading with its
/// distance from the camera): its footfalls, breathing and the wind, and the start's
/// sounds. Each plays by name from its start.
class RacerAudio : public engine::Component {
  public:
    static constexpr std::string_view STARTING_GUN = "Starting Gun";
    static constexpr std::string_view BLOCK_RATTLE = "Block Rattle";
    static constexpr std::string_view BLOCK_EXIT = "Block Exit";
    static constexpr std::string_view FOOTFALL = "Footfall";
    static constexpr std::string_view WIND = "Wind";
    static constexpr std::string_view BREATHING = "Breathing";

    engine::AudioSource* as_startingGun = nullptr;
    engine::AudioSource* as_blockRattle = nullptr;
    engine::AudioSource* as_blockExit = nullptr;
    engine::AudioSource* as_footfall = nullptr;
    engine::AudioSource* as_wind = nullptr;
    engine::AudioSource* as_breathing = nullptr;
    /// The effects volume these sources play at (the sound settings give it).
    float volume = 1.0f;

    /// Plays the source named `sound` from its start at `level` × volume; any other name does
    /// nothing.
    void playSound(std::string_view sound, float level = 1.0f);
};

}  // namespace game
