/*
 * Plays a racer's footfalls, breathing and wind by comparing each frame with the state kept from
 * the one before, so a sound starts on a change and not for as long as a state lasts.
 */
#include "game/scene/RacerSoundCues.h"

#include "engine/scene/Scene.h"

#include "game/sim/PlayerAnimationV2.h"
#include "game/sim/RacerAudio.h"
#include "game/sim/RacerFootV2.h"

namespace game {

void RacerSoundCues::update() {
    if (anim == nullptr || audio == nullptr || !scene().shown()) {
        return;
    }
    const bool running = anim->mode == PlayerAnimationV2::Run;
    const RacerFootV2* feet[] = {anim->rightFootScript, anim->leftFootScript};
    for (int s = 0; s < 2; ++s) {
        const bool contact = feet[s] != nullptr && feet[s]->groundContact;
        if (contact && !contact_[s] && running) {
            audio->playSound(RacerAudio::FOOTFALL, FOOTFALL_LEVEL);
            if (++strikes_ % STRIKES_PER_BREATH == 0) {
                // Energy runs down from 100: at 25, spent is 0.75 and the breath is three quarters
                // of the way to its spent level.
                const float spent = 1.0f - anim->energy / 100.0f;
                audio->playSound(
                    RacerAudio::BREATHING,
                    BREATH_LEVEL_FRESH + (BREATH_LEVEL_SPENT - BREATH_LEVEL_FRESH) * spent);
            }
        }
        // Kept up outside the run too, so a foot already down when the run starts makes no
        // footfall.
        contact_[s] = contact;
    }
    const bool windOn = running && anim->windParticlesActive();
    if (windOn && !windHeard_) {
        audio->playSound(RacerAudio::WIND, WIND_LEVEL);
    }
    // Stays set until the run ends, so wind that drops and returns is not played again.
    windHeard_ = windOn || (windHeard_ && running);
    if (!running) {
        strikes_ = 0;
        windHeard_ = false;
    }
}

}  // namespace game
