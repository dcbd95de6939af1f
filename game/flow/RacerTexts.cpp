/*
 * Turns a racer's two texts into a filled record and a matching body. The record is decoded first,
 * and the four set calls then read their values back from it, so they must stay after the decode
 * and are skipped when it is refused.
 */
#include "game/flow/RacerTexts.h"

#include "game/core/PlayerAttributes.h"
#include "game/core/RacerDataFormat.h"

namespace game {

DecodeStatus applyRacerTexts(engine::GameObject& racer, std::string_view racerData,
                             std::string_view pathData, RaceEvent raceEvent,
                             std::optional<std::string_view> replacementId) {
    auto* att = racer.getComponent<PlayerAttributes>();
    if (att == nullptr) {
        return DecodeStatus::refused("the racer object has no racer record");
    }
    // Sizes the list to one entry per event, with -1 for no time.
    att->personalBests.assign(RaceVocabulary::TotalNumberOfRaceEvents, -1.0f);
    DecodeStatus status = decodeRacer(racerData, pathData, raceEvent, replacementId, *att);
    if (!status) {
        return status;
    }
    att->setClothing(PlayerAttributes::FROM_THIS, -1);
    att->setBodyProportions(PlayerAttributes::FROM_THIS, -1);
    att->setStats(PlayerAttributes::FROM_THIS, -1);
    att->setAnimations(PlayerAttributes::FROM_THIS, -1);
    return status;
}

}  // namespace game
