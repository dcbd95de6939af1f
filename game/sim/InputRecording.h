#pragma once

#include <cstdint>
#include <span>

namespace game {

/// The per-tick inputs of a recorded run (1 held, 0 not), read in place of the controls when
/// a live player is run again from its recording. Past the end the last inputs stay, as for
/// any racer run from a recording. The spans must outlive the race that reads them.
struct InputRecording {
    std::span<const std::int32_t> rightInputPath;
    std::span<const std::int32_t> leftInputPath;
    std::span<const std::int32_t> hurdleInputPath;
};

}  // namespace game
