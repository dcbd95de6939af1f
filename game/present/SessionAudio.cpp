/*
 * Builds the session's effects and music players in its scene and ties them to the settings
 * window. The effects get one source per sound id, and the music gets its tracks, its own source
 * and a link to the effects so that one volume reaches both. The window's widgets must exist
 * beforehand, because their pointers are copied here. Nothing starts the music here; that waits
 * for MusicManager::init.
 */
#include "game/present/SessionAudio.h"

#include <array>
#include <iterator>

#include "game/flow/RaceSession.h"
#include "game/flow/screens/Widgets.h"
#include "game/present/AudioController.h"
#include "game/present/MusicManager.h"

namespace game {
namespace {

/// The clip of each sound id; FALSE_START has a source and the gun's clip, but nothing
/// plays it.
constexpr std::array<const char*, SoundIds::SOUND_COUNT> kTableClips{
    clips::GUN,         clips::BLOCK_RATTLE, clips::BLOCK_EXIT, clips::CHEERING,
    clips::VOICE_MARKS, clips::VOICE_SET,    clips::GUN,        clips::QUICK_CHEER};

}  // namespace

SessionAudio installAudio(RaceSession& session) {
    engine::Scene& scene = session.scene();
    engine::GameObject& object = scene.createObject("AudioController");
    auto& effects = object.addComponent<AudioController>();
    for (std::size_t i = 0; i < kTableClips.size(); ++i) {
        auto& source = scene.createObject(std::string("Sound ") + std::to_string(i), &object)
                           .addComponent<engine::AudioSource>();
        source.clip = kTableClips[i];
        // The index is the sound id, so the order of kTableClips decides what each id plays: id 0
        // gets the gun.
        effects.audioSources[i] = &source;
    }
    effects.crowdSource = &scene.createObject("Crowd", &object).addComponent<engine::AudioSource>();
    effects.rm = &session.raceManager();

    engine::GameObject& musicObject = scene.createObject("MusicManager");
    auto& music = musicObject.addComponent<MusicManager>();
    // A copy, because init empties tracks as it shuffles.
    music.tracks.assign(std::begin(kMusicTracks), std::end(kMusicTracks));
    music.audio = &musicObject.addComponent<engine::AudioSource>();
    music.audioController = &effects;

    // The settings window's volume slider and mute button.
    const SettingsWindowWidgets& window = session.screens().settingsWindow;
    music.audioSlider = window.volume.slider;
    music.audioButton = window.mute != nullptr ? &widgets::captionOf(*window.mute) : nullptr;
    music.audioSliderValue = window.volume.value;
    if (window.volume.slider != nullptr) {
        // The capture refers to the component itself, not to a local of this function, so it stays
        // valid after the return for as long as the component lives.
        window.volume.slider->onValueChanged.addListener([&music] { music.setVolumeFromSlider(); });
    }
    if (window.mute != nullptr) {
        window.mute->onClick.addListener([&music] { music.toggleMusic(); });
    }

    session.installSound(effects);
    session.installMusic(music);
    return {effects, music};
}

}  // namespace game
