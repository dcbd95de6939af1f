/*
 * Times racers at the event's split line and shows the player's time with the gap to the leader.
 * init picks the line and must run before each race, since it also clears the mark that a leader
 * has passed. A chest entering a trigger volume goes through SplitsLineController to
 * registerRacer, which keeps the leader's time and calls showSplit for the player.
 */
#include "game/race/SplitsController.h"

#include "game/core/WorldMeasures.h"
#include "game/race/FinishLineController.h"
#include "game/race/RaceManager.h"
#include "game/race/ResultText.h"

namespace game {
namespace {

void setLines(engine::GameObject* lines, bool active) {
    if (lines != nullptr) {
        lines->setActive(active);
    }
}

}  // namespace

void SplitsController::init(RaceEvent raceEvent, engine::GameObject* racePlayer) {
    player = racePlayer;
    if (splitUI != nullptr) {
        splitUI->setActive(false);
    }
    first = false;
    const auto show = [this](engine::GameObject* on, const char* name) {
        // Lines other than the chosen one are switched off, so a previous event's line cannot
        // report; a null choice switches all of them off.
        for (engine::GameObject* lines :
             {splitLines_60m, splitLines_100m, splitLines_200m, splitLines_400m}) {
            setLines(lines, lines == on);
        }
        splitName = name;
    };
    switch (raceEvent) {
        case RaceVocabulary::RACE_EVENT_60M:
            show(splitLines_60m, "30m");
            break;
        case RaceVocabulary::RACE_EVENT_100M:
            show(splitLines_100m, "60m");
            break;
        case RaceVocabulary::RACE_EVENT_200M:
            show(splitLines_200m, "100m");
            break;
        case RaceVocabulary::RACE_EVENT_400M:
        case RaceVocabulary::RACE_EVENT_400MH:
            show(splitLines_400m, "200m");
            break;
        default:
            show(nullptr, "no_split_name");
            break;
    }
}

void SplitsController::registerRacer(engine::GameObject& racer) {
    if (rm == nullptr) {
        return;
    }
    // Times come from the race's tick count, so racers crossing in the same tick get the same
    // split.
    const float t = static_cast<float>(rm->raceTick) / measures::kTicksPerSecond;
    if (!first) {
        first = true;
        leaderSplit = t;
    }
    if (&racer == player) {
        playerSplit = t;
        differential = t - leaderSplit;
        showSplit();
    }
}

std::string SplitsController::SplitText(const std::string& name, float split, float gap) {
    std::string text = name + ": " + formatTwoDecimals(split) + "s";
    // A split of 4.5 at "30m" with a gap of 0.25 reads "30m: 4.50s (+0.25)", the gap coloured. A
    // player who leads has a gap of 0 and gets no bracket.
    if (gap > 0.0f) {
        text += " (<color=" + std::string(GAP_COLOR) + ">+" + formatTwoDecimals(gap) + "</color>)";
    }
    return text;
}

void SplitsController::showSplit() {
    if (splitUI != nullptr) {
        splitUI->setActive(true);
    }
    if (splitText != nullptr) {
        splitText->text = SplitText(splitName, playerSplit, differential);
    }
}

void SplitsLineController::onTriggerEnter(engine::Collider& other) {
    if (sc == nullptr || !other.gameObject().compareTag(RaceVocabulary::CHEST_TAG)) {
        return;
    }
    if (engine::GameObject* racer = RacerOfCollider(other)) {
        sc->registerRacer(*racer);
    }
}

}  // namespace game
