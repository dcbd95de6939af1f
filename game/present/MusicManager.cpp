/*
 * Plays a shuffled playlist without end and keeps music, effects, read-out and mute button in step
 * with one volume. init builds the playlist, sets the volume and starts a routine that polls the
 * source and moves on when it falls silent. Slider and mute button both end in setVolume, while
 * soundOn alone decides what the next toggle does.
 */
#include "game/present/MusicManager.h"

#include <string>

#include "engine/random/Random.h"
#include "game/present/AudioController.h"

namespace game {

// Draws without replacement: each pick is erased from tracks, so no track repeats and tracks ends
// up empty. It must be filled again before another init.
void MusicManager::init(float vol, bool intro) {
    playlist.clear();
    const auto count = tracks.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto remaining = static_cast<std::int32_t>(tracks.size());
        const std::int32_t at =
            i == 0 && intro ? 0 : engine::sharedRandom().range(std::int32_t{0}, remaining);
        playlist.push_back(tracks[static_cast<std::size_t>(at)]);
        tracks.erase(tracks.begin() + at);
    }
    trackIndex = -1;
    soundOn = true;
    showButton(audio_on);
    setVolume(vol);
    if (audioSlider != nullptr) {
        // Set without notifying, so the slider's listener does not call back into setVolume.
        audioSlider->setValueWithoutNotify(vol);
    }
    play();
}

void MusicManager::play() {
    // Stopping the old routine first keeps a single poller on the source.
    stopRoutine("music");
    startRoutine("music", musicRoutine());
}

engine::Routine MusicManager::musicRoutine() {
    for (;;) {
        if (audio != nullptr && !audio->isPlaying()) {
            nextTrack();
        }
        // Real time: slow motion at the line does not hold the next track back.
        co_await engine::realSeconds(1.0);
    }
}

void MusicManager::nextTrack() {
    if (playlist.empty() || audio == nullptr) {
        return;
    }
    trackIndex = trackIndex + 1 >= static_cast<int>(playlist.size()) ? 0 : trackIndex + 1;
    audio->clip = playlist[static_cast<std::size_t>(trackIndex)];
    // A looping clip would keep the source playing, and the routine would not see the silence that
    // brings on the next track.
    audio->loop = false;
    audio->play();
}

void MusicManager::setVolume(float v) {
    volume = v;
    if (audio != nullptr) {
        audio->setVolume(v);
    }
    if (audioController != nullptr) {
        audioController->setVolume(v);
    }
    if (audioSliderValue != nullptr) {
        // Adding 0.5 before the cast rounds to the nearest percent: 0.125 gives 13%.
        audioSliderValue->text = std::to_string(static_cast<int>(v * 100.0f + 0.5f)) + "%";
    }
}

void MusicManager::setVolumeFromSlider() {
    if (audioSlider != nullptr) {
        setVolume(audioSlider->value());
    }
}

void MusicManager::toggleMusic() {
    if (soundOn) {
        mute();
    } else {
        unmute();
    }
}

// The tracks keep running at volume 0. The earlier level is not kept; unmute goes to
// UNMUTED_VOLUME.
void MusicManager::mute() {
    setVolume(0.0f);
    soundOn = false;
    showButton(audio_off);
}

void MusicManager::unmute() {
    setVolume(UNMUTED_VOLUME);
    soundOn = true;
    showButton(audio_on);
}

void MusicManager::showButton(const char* sprite) {
    audioButtonSprite = sprite;
    if (audioButton != nullptr) {
        // Compares pointers, not text, so callers pass the class's own constants.
        audioButton->text = sprite == audio_on ? SOUND_ON_CAPTION : SOUND_OFF_CAPTION;
    }
}

}  // namespace game
