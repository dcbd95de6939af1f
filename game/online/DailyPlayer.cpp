// The daily challenge's racer.
#include "engine/scene/Scene.h"
#include "game/flow/DailyChallengeRacer.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/RacerIds.h"
#include "game/flow/SetupManager.h"
#include "game/online/OnlineServices.h"
#include "game/race/UserRecords.h"

namespace game {

void OnlineServices::LoadDailyChallengePlayer() {
    const std::int32_t s = tallyhub->dailyChallengeIteration;
    const std::string tag(RaceVocabulary::PLAYER_BACK_END_TAG);
    engine::GameObject& racer = gc->racerFactory(gc->scene(), "Player", tag);
    racer.tag = tag;
    auto& att = *racer.getComponent<PlayerAttributes>();
    att.flagNumber = GetFlagNumber();
    applyDailyChallengeRacer(att, s);
    att.pathLength = 0;
    att.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    att.finishTime = -1.0f;
    // Each event starts without a time, and then only the selected event's slot takes the stored
    // daily record. The selected event must therefore be set before this call, as
    // _StartDailyChallenge does. The range check below keeps a value that is no race event from
    // being used as an index.
    att.personalBests.assign(RaceVocabulary::TotalNumberOfRaceEvents, -1.0f);
    const RaceEvent event = gc->setupManager->selectedRaceEvent;
    if (RaceVocabulary::IsRaceEvent(event)) {
        att.personalBests[static_cast<std::size_t>(event)] =
            UserRecords(*store).getUserDailyRecord();
    }
    att.racerName = readKey(*store, keys::displayName);
    att.id = RacerIds::dailyChallengeId(tallyhub->loginID);
    // The racer is parked inactive under the holder, and the list keeps a plain pointer to it, so
    // the object must outlive its list entry.
    racer.setActive(false);
    racer.setParent(gc->racersBackEndHolder);
    gc->racers_backEnd.push_back(&racer);
}

}  // namespace game
