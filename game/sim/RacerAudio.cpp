/*
 * Finds a source by its sound name and restarts it at the racer's effects volume times the
 * caller's level.
 */
#include "game/sim/RacerAudio.h"

#include <utility>

namespace game {

void RacerAudio::playSound(std::string_view sound, float level) {
    const std::pair<std::string_view, engine::AudioSource*> sources[] = {
        {STARTING_GUN, as_startingGun},
        {BLOCK_RATTLE, as_blockRattle},
        {BLOCK_EXIT, as_blockExit},
        {FOOTFALL, as_footfall},
        {WIND, as_wind},
        {BREATHING, as_breathing}};
    for (const auto& [name, source] : sources) {
        // A known name whose source is unset matches nothing, so the call ends in silence.
        if (name == sound && source != nullptr) {
            source->setVolume(volume * level);
            source->play();
            return;
        }
    }
}

}  // namespace game
