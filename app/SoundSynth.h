#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app {

/// Sample rate of every synthesised clip, mono 16-bit.
inline constexpr int kSampleRate = 44100;

/// The race's sound clips, synthesised at start-up from noise and tones rather than recorded:
/// the gun, the starter's two calls, block rattle and exit, cheering and a quick cheer,
/// footfalls and the crowd's murmur (a loop). Keyed by the names in game/present/RaceSounds.h.
std::map<std::string, std::vector<std::int16_t>> synthesiseClips();

}  // namespace app
