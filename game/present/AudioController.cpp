/*
 * Plays sounds by index, at once or after a delay, and spreads one volume over the sources, the
 * crowd loop and the racers. setVolume reaches the sources and the crowd directly, while update
 * hands the racers the level each frame, so racers added later get it too.
 */
#include "game/present/AudioController.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/race/RaceManager.h"
#include "game/sim/RacerAudio.h"

namespace game {
namespace {

// An index outside the table gives null just as an unset entry does, so callers need a single
// test.
engine::AudioSource* sourceAt(const std::array<engine::AudioSource*, SoundIds::SOUND_COUNT>& table,
                              int index) {
    return index >= 0 && index < SoundIds::SOUND_COUNT ? table[static_cast<std::size_t>(index)]
                                                       : nullptr;
}

}  // namespace

void AudioController::playSound(int soundIndex, float delay) {
    if (delay > 0.0f) {
        startRoutine("playSound", delayedPlay(soundIndex, delay));
        return;
    }
    if (engine::AudioSource* source = sourceAt(audioSources, soundIndex)) {
        source->play();
    }
}

engine::Routine AudioController::delayedPlay(int soundIndex, float delay) {
    co_await engine::seconds(delay);
    // A delay of 0 takes the immediate path, so the sound does not wait twice.
    playSound(soundIndex, 0.0f);
}

void AudioController::setVolume(float vol) {
    // A `vol` of 0.5 gives 2.5, which the sources receive as it is, while effectsVolume limits it
    // to 1.
    soundVolume = vol * 5.0f;
    for (engine::AudioSource* source : audioSources) {
        if (source != nullptr) {
            source->setVolume(soundVolume);
        }
    }
    if (crowdSource != nullptr) {
        crowdSource->setVolume(effectsVolume() * CROWD_LEVEL);
    }
}

float AudioController::effectsVolume() const {
    // NaN is tested first because clamp would not bring it into the range.
    return std::isnan(soundVolume) ? 0.0f : std::clamp(soundVolume, 0.0f, 1.0f);
}

void AudioController::easeSoundVolume(int soundIndex, float vol) {
    startRoutine("easeSoundVolume", easeVolume(soundIndex, vol));
}

engine::Routine AudioController::easeVolume(int soundIndex, float vol) {
    engine::AudioSource* source = sourceAt(audioSources, soundIndex);
    if (source == nullptr) {
        co_return;
    }
    // Each step covers deltaTime * 60 of the remaining gap: at 120 frames a second a gap of 1
    // shrinks to 0.5, 0.25, 0.125 and 0.0625, then the exact value is set.
    while (std::abs(source->volume() - vol) > 0.1f) {
        const float t = std::clamp(scene().time().deltaTime() * 60.0f, 0.0f, 1.0f);
        source->setVolume(source->volume() + (vol - source->volume()) * t);
        co_await engine::seconds(scene().time().deltaTime());
    }
    source->setVolume(vol);
}

void AudioController::start() {
    if (crowdSource != nullptr) {
        crowdSource->clip = clips::CROWD;
        crowdSource->loop = true;
        crowdSource->setVolume(effectsVolume() * CROWD_LEVEL);
        crowdSource->play();
    }
}

void AudioController::update() {
    if (rm == nullptr) {
        return;
    }
    const float volume = effectsVolume();
    for (const engine::GameObject* racer : rm->racers) {
        if (auto* audio = racer != nullptr ? racer->getComponent<RacerAudio>() : nullptr) {
            audio->volume = volume;
        }
    }
}

}  // namespace game
