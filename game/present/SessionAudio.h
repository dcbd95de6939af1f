#pragma once

namespace game {

class AudioController;
class MusicManager;
class RaceSession;

/// The sound of a session: the effects' table and the music.
struct SessionAudio {
    AudioController& effects;
    MusicManager& music;
};

/// The music tracks, in their listed order (a first start begins with the first).
inline constexpr const char* kMusicTracks[] = {"music_1", "music_2", "music_3", "music_4"};

/// Gives `session` its sound: the audio controller with one source per sound id and the
/// crowd's loop, the music manager with the tracks; the session's race, countdown, results
/// and hurdles play through the first, its start-up and settings drive the second.
SessionAudio installAudio(RaceSession& session);

}  // namespace game
