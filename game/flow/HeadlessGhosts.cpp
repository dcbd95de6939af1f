/*
 * Turns ghost texts into opponents for a race and turns a finisher back into such a text. On the
 * way in, a text is split, a racer is made and the decoded parts are applied to it; a failure at
 * either decoding stage leaves a reason instead of a racer. On the way out, the run's time is put
 * into the finisher's record before encoding.
 */
#include "game/flow/HeadlessGhosts.h"

#include "engine/log/Log.h"
#include "game/core/GhostText.h"
#include "game/core/RacerDataFormat.h"
#include "game/flow/RacerTexts.h"
#include "game/scene/RacerTemplate.h"

namespace game {

void addGhostTemplates(engine::Scene& scene, engine::GameObject& backEnd,
                       const HeadlessRaceSettings& settings,
                       std::vector<engine::GameObject*>& templates,
                       std::vector<std::string>& refused) {
    const auto refuse = [&refused](std::size_t index, const std::string& reason) {
        refused.push_back("ghost " + std::to_string(index + 1) + ": " + reason);
        engine::log("headless race: " + refused.back());
    };
    int added = 0;
    for (std::size_t i = 0; i < settings.ghostTexts.size(); ++i) {
        // Counts ghosts made, not texts read, so a refused text uses up no place.
        if (added == HeadlessRaceSettings::MAX_GHOSTS) {
            refuse(i, "more than " + std::to_string(HeadlessRaceSettings::MAX_GHOSTS) + " ghosts");
            continue;
        }
        const Decoded<GhostTextParts> parts = splitGhostText(settings.ghostTexts[i]);
        if (!parts) {
            refuse(i, parts.reason());
            continue;
        }
        engine::GameObject& ghost =
            makeRacerFromTemplate(scene, "Ghost", std::string(RaceVocabulary::GHOST_BACK_END_TAG));
        const DecodeStatus status = applyRacerTexts(ghost, parts->racerData, parts->pathData,
                                                    settings.raceEvent, std::nullopt);
        // The racer is already in the scene when its texts are applied, so a failure has to
        // destroy it.
        if (!status) {
            scene.destroy(ghost);
            refuse(i, status.reason());
            continue;
        }
        ghost.setParent(&backEnd);
        ghost.setActive(false);
        ghost.name = ghost.getComponent<PlayerAttributes>()->racerName;
        templates.push_back(&ghost);
        ++added;
    }
}

// Changes the finisher itself: its stored best for the event is overwritten even by a slower run.
std::string finisherGhostText(PlayerAttributes& finisher, RaceEvent raceEvent) {
    if (RaceVocabulary::IsRaceEvent(raceEvent) &&
        static_cast<std::size_t>(raceEvent) < finisher.personalBests.size()) {
        finisher.personalBests[static_cast<std::size_t>(raceEvent)] = finisher.finishTime;
    }
    return encodeGhostText(finisher, raceEvent);
}

}  // namespace game
