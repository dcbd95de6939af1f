#include "app/AudioMixer.h"

#include <SDL.h>

#include "app/SoundSynth.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace app {
namespace {

int mixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

}  // namespace

AudioMixer::~AudioMixer() {
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::init() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log(std::string("WARNING: no sound: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 1, 1024) != 0) {
        engine::log(std::string("WARNING: no sound: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    samples_ = synthesiseClips();
    for (auto& [name, samples] : samples_) {
        chunks_[name] =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                              static_cast<Uint32>(samples.size() * sizeof(std::int16_t)));
    }
    return true;
}

void AudioMixer::update(engine::Scene& scene) {
    float master = 1.0f;
    bool paused = false;
    std::vector<engine::AudioSource*> sources;
    for (engine::GameObject* o : scene.objects()) {
        if (const auto* listener = o->getComponent<engine::AudioListener>()) {
            master = listener->masterVolume();
            paused = listener->paused;
        }
        if (auto* source = o->getComponent<engine::AudioSource>()) {
            sources.push_back(source);
        }
    }
    for (engine::AudioSource* source : sources) {
        std::vector<engine::OneShot> shots = source->takeOneShots();
        if (!open_ || paused) {
            continue;
        }
        for (const engine::OneShot& shot : shots) {
            const auto chunk = chunks_.find(shot.clip);
            if (chunk == chunks_.end()) {
                continue;
            }
            const int channel = Mix_PlayChannel(-1, chunk->second, 0);
            if (channel >= 0) {
                Mix_Volume(channel, mixVolume(source->volume() * shot.volumeScale * master));
            }
        }
        Playing& state = sources_[source];
        const auto chunk = chunks_.find(source->clip);
        if (source->isPlaying() && chunk != chunks_.end() &&
            (!state.playing || state.playCount != source->playCount())) {
            if (state.channel >= 0) {
                Mix_HaltChannel(state.channel);
            }
            state.channel = Mix_PlayChannel(-1, chunk->second, source->loop ? -1 : 0);
        } else if (!source->isPlaying() && state.playing && state.channel >= 0) {
            Mix_HaltChannel(state.channel);
            state.channel = -1;
        }
        state.playing = source->isPlaying();
        state.playCount = source->playCount();
        if (state.channel >= 0) {
            Mix_Volume(state.channel, mixVolume(source->volume() * master));
        }
    }
    if (open_) {
        paused ? Mix_Pause(-1) : Mix_Resume(-1);
    }
}

}  // namespace app
