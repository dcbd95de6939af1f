#pragma once

#include "backend/server/RunVerifier.h"

namespace backend {

/// The service's run verifier over the game's own headless race: a run on an event's board
/// is raced for that event, one on a daily-challenge board for the iteration's event with its
/// generated racer. A value counts when the run, raced again alone from its inputs, crosses
/// within 0.01 s of it (the value read back as a time) with its recorded motion.
class GameRunVerifier : public RunVerifier {
  public:
    [[nodiscard]] RunCheck verify(const SubmittedRun& run) const override;
};

}  // namespace backend
