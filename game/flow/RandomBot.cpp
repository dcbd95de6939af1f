/*
 * Assembles a bot from the racer template with random values. The set calls draw on one shared
 * generator, so their order is part of the result: moving one changes the bots that follow from a
 * given seed.
 */
#include "game/flow/RandomBot.h"

#include "game/core/PlayerAttributes.h"
#include "game/core/RaceVocabulary.h"

namespace game {

engine::GameObject& makeRandomBot(engine::Scene& scene, engine::GameObject& backEndHolder,
                                  const RacerFactory& factory) {
    const std::string tag(RaceVocabulary::BOT_BACK_END_TAG);
    engine::GameObject& bot = factory(scene, "Bot", tag);
    bot.setParent(&backEndHolder);
    bot.setActive(false);
    auto& att = *bot.getComponent<PlayerAttributes>();
    att.setInfo(PlayerAttributes::RANDOM);
    // setInfo must run first, as it provides the name copied here.
    bot.name = att.racerName;
    att.finishTime = -1.0f;
    att.personalBests.assign(RaceVocabulary::TotalNumberOfRaceEvents, -1.0f);
    att.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    att.pathLength = PlayerAttributes::DEFAULT_PATH_LENGTH;
    att.setClothing(PlayerAttributes::RANDOM, -1);
    att.setBodyProportions(PlayerAttributes::RANDOM, -1);
    att.setStats(PlayerAttributes::RANDOM, -1);
    att.setAnimations(PlayerAttributes::RANDOM, -1);
    return bot;
}

}  // namespace game
