/*
 * Passes one iteration to body, clothing and stats in turn, then sets default animations, which do
 * not depend on it.
 */
#include "game/flow/DailyChallengeRacer.h"

namespace game {

void applyDailyChallengeRacer(PlayerAttributes& racer, std::int32_t iteration) {
    racer.setBodyProportions(PlayerAttributes::RANDOM, iteration);
    racer.setClothing(PlayerAttributes::RANDOM, iteration);
    racer.setStats(PlayerAttributes::RANDOM, iteration);
    racer.setAnimations(PlayerAttributes::DEFAULT, -1);
}

}  // namespace game
