/*
 * Turns race state into sounds. Some are asked for by id through PlaySound; the rest come from
 * update, which compares the race manager's state with what it saw a frame earlier and plays a
 * clip only on the change. The remembered flags are rewritten each frame, so a state that drops
 * back can sound again in the next race. The crowd loops on its own source from start.
 */
#include "game/present/RaceSounds.h"

#include <algorithm>
#include <cmath>

#include "game/flow/RaceSession.h"
#include "game/race/RaceManager.h"
#include "game/sim/HurdleFeedback.h"
#include "game/sim/RacerFootV2.h"

namespace game {

void RaceSounds::PlaySound(int soundId) {
    if (effects == nullptr) {
        return;
    }
    switch (soundId) {
        case GUNSHOT:
            effects->playOneShot(clips::GUN);
            break;
        case CHEERING:
            effects->playOneShot(clips::CHEERING, 0.8f);
            break;
        case VOICE_READY:
            effects->playOneShot(clips::VOICE_MARKS);
            break;
        case VOICE_SET:
            effects->playOneShot(clips::VOICE_SET);
            break;
        case HurdleFeedback::QUICK_CHEER:
            effects->playOneShot(clips::QUICK_CHEER);
            break;
        default:
            break;
    }
}

void RaceSounds::start() {
    if (crowd != nullptr) {
        crowd->clip = clips::CROWD;
        crowd->loop = true;
        crowd->setVolume(CROWD_VOLUME);
        crowd->play();
    }
}

// Uses rm and effects without a null check, so both must be linked before the first frame, as
// installRaceSounds does.
void RaceSounds::update() {
    const bool set = rm->raceStatus == RaceVocabulary::STATUS_SET;
    if (set && !setHeard_) {
        effects->playOneShot(clips::BLOCK_RATTLE, 0.7f);
    }
    setHeard_ = set;
    if (rm->raceStarted && !started_) {
        effects->playOneShot(clips::BLOCK_EXIT);
    }
    started_ = rm->raceStarted;
    const bool finished = rm->playerAnim != nullptr && rm->playerAnim->finished;
    if (finished && !playerFinished_) {
        effects->playOneShot(clips::QUICK_CHEER);
    }
    playerFinished_ = finished;
    playFootfalls();
}

void RaceSounds::playFootfalls() {
    const engine::GameObject* first = rm->racers.empty() ? nullptr : rm->racers.front();
    if (first != fieldFirst_) {
        // A new field: the feet of the last one are forgotten.
        feet_.clear();
        fieldFirst_ = first;
    }
    const engine::Vec3 listener =
        rm->player != nullptr ? rm->player->position() : engine::Vec3(0.0f);
    // New slots begin as touching the ground, so a foot already down when a field appears is not
    // heard as a strike.
    feet_.resize(rm->racers.size() * 2, true);
    for (std::size_t i = 0; i < rm->racers.size(); ++i) {
        const engine::GameObject* racer = rm->racers[i];
        const auto* anim = racer->getComponent<PlayerAnimationV2>();
        if (anim == nullptr) {
            continue;
        }
        const float distance = glm::length(racer->position() - listener);
        // At 6 units the volume is 0.5; the floor of 0.15 takes over from 10.2 units on.
        const float volume =
            std::max(FOOTFALL_MIN_VOLUME, 1.0f - distance / FOOTFALL_FADE_DISTANCE);
        // Right comes first, so racer 3 keeps its right foot in slot 6 and its left in slot 7.
        const RacerFootV2* sides[] = {anim->rightFootScript, anim->leftFootScript};
        for (std::size_t s = 0; s < 2; ++s) {
            const bool contact = sides[s] != nullptr && sides[s]->groundContact;
            // Only a strike while running is a footfall: standing in the blocks is silent.
            if (contact && !feet_[i * 2 + s] && rm->raceStarted) {
                effects->playOneShot(clips::FOOTFALL, volume);
            }
            // Recorded before the start too, so a foot resting in the blocks at the gun must lift
            // and land again before it sounds.
            feet_[i * 2 + s] = contact;
        }
    }
}

RaceSounds& installRaceSounds(RaceSession& session) {
    engine::GameObject& object = session.scene().createObject("Sound");
    auto& sounds = object.addComponent<RaceSounds>();
    // The links are set before the session receives the player, so it can be used at once.
    sounds.rm = &session.raceManager();
    sounds.effects = &object.addComponent<engine::AudioSource>();
    sounds.crowd = &session.scene().createObject("Crowd").addComponent<engine::AudioSource>();
    session.installSound(sounds);
    return sounds;
}

}  // namespace game
