// Race setup: from hidden template racers to a field standing at its marks.
#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/race/FirstTimeFlags.h"
#include "game/race/RaceManager.h"
#include "game/race/UserRecords.h"
#include "game/sim/Controls.h"
#include "game/sim/HurdleManager.h"
#include "game/sim/RacerFootV2.h"

namespace game {
namespace {

/// Where a racer and its block stand relative to the starting line (world units).
constexpr float kRacerBehindLine = 0.13f;
// Raises a racer by its lane number to this power: lane 1 gives 1.0, lane 8 about 1.87, so outer
// lanes start higher by ever smaller steps.
constexpr float kLaneHeightExponent = 0.3f;
// Measured from the line, as the racer's own offset is, so a block sits 1.0 - 0.13 = 0.87 units
// behind its racer.
constexpr float kBlockBehindLine = 1.0f;
constexpr float kBlockAboveLine = 0.22f;
/// The HUD indicator of the focused racer sits this much higher.
constexpr float kHudIndicatorLift = 1.0f;
// Goes both to the animation's energy and to the meter, so that the two agree at the start.
constexpr float kFullEnergy = 100.0f;

// One event's scale for Difficulty(): the reference is divided by a time to give a ratio, and the
// floor is the lowest value returned for that event.
struct DifficultyRow {
    float reference;
    float floor;
};

/// Reference time and floor per event id.
constexpr std::array<DifficultyRow, RaceVocabulary::TotalNumberOfRaceEvents> kDifficulty{{
    {6.35f, 0.65f},
    {9.55f, 0.65f},
    {19.0f, 0.65f},
    {42.0f, 0.825f},
    {12.75f, 0.65f},
    {44.25f, 0.825f},
}};

// Null is accepted so that callers can pass scene references that were not set.
void setActive(engine::GameObject* object, bool active) {
    if (object != nullptr) {
        object->setActive(active);
    }
}

// The lift is added to the marker's present local position rather than set outright, so a repeated
// call on one racer would raise it again.
void liftIndicator(PlayerAnimationV2* anim) {
    if (anim != nullptr && anim->marker != nullptr) {
        engine::Vec3 at = anim->marker->localPosition();
        at.y += kHudIndicatorLift;
        anim->marker->setLocalPosition(at);
    }
}

}  // namespace

// Lanes in the order they are brought into use, from the middle outwards. assignLanes() cuts the
// list to the size of the field, so three racers share lanes 5, 4 and 6.
std::vector<int> RaceManager::GetNewLanesList() {
    return {5, 4, 6, 3, 7, 2, 8, 1};
}

// Both 400 m events share one set of lines, and an event without its own case falls back to the
// 100 m set. The switch over starting blocks in setupRace() groups the events the same way; change
// both together, or racers and blocks will come from different sets.
const RaceManager::LaneLines& RaceManager::startingLinesOf(RaceEvent event) const {
    switch (event) {
        case RACE_EVENT_60M:
            return startingLines_60m;
        case RACE_EVENT_200M:
            return startingLines_200m;
        case RACE_EVENT_400M:
        case RACE_EVENT_400MH:
            return startingLines_400m;
        case RACE_EVENT_110MH:
            return startingLines_110mH;
        default:
            return startingLines_100m;
    }
}

// Gives no position for a lane outside 1 to LANE_COUNT or for a lane whose line is unset, so a
// caller must check the result or have ruled out both cases.
std::optional<engine::Vec3> RaceManager::startingPosition(RaceEvent event, int lane) const {
    if (lane < 1 || lane > LANE_COUNT) {
        return std::nullopt;
    }
    // Lanes count from 1 and the arrays from 0.
    const engine::GameObject* line = startingLinesOf(event)[static_cast<std::size_t>(lane - 1)];
    if (line == nullptr) {
        return std::nullopt;
    }
    return line->position() - kRacerBehindLine * line->forward() +
           std::pow(static_cast<float>(lane), kLaneHeightExponent) * engine::kUp;
}

// Turns a time into a bot difficulty between the event's floor and 1. The ratio of reference to
// time grows as the time gets faster, and the setting, held to 0 to 1, chooses how far from the
// floor towards that ratio to go. With reference 9.55, floor 0.65, time 10.0 and setting 0.5, the
// ratio is 0.955 and the result 0.65 + 0.305 * 0.5 = 0.8025.
float RaceManager::Difficulty(RaceEvent event, float time, float setting) {
    // The event id indexes the table below, so an id that is no race event has to leave before the
    // lookup.
    if (!IsRaceEvent(event)) {
        return 0.0f;
    }
    const DifficultyRow row = kDifficulty[static_cast<std::size_t>(event)];
    const float q = row.reference / time;
    // A slow time gets the floor whatever the setting: 20.0 against a reference of 9.55 gives
    // about 0.48, under the floor of 0.65. For a time faster than the reference, the ratio is
    // capped at 1.
    if (q > 0.0f && q > row.floor) {
        const float s = std::clamp(setting, 0.0f, 1.0f);
        return row.floor + (std::min(q, 1.0f) - row.floor) * s;
    }
    return row.floor;
}

// Without setup choices the setting is 0, which makes the result the event's floor.
float RaceManager::calculateDifficulty(RaceEvent event, float time) const {
    return Difficulty(
        event, time, setupChoices != nullptr ? setupChoices->GetOpponentDifficultySetting() : 0.0f);
}

// The bot and ghost counts double as the next free slot in the per-kind arrays, so they must be
// back at zero before setupRace() adds the first racer.
void RaceManager::resetCounts() {
    racersFinished = racerCount = playerCount = opponentAddedCount = ghostCount = 0;
}

void RaceManager::EnableFinishLine(bool enabled) {
    if (finishLineController != nullptr) {
        finishLineController->ToggleCollider(enabled);
    }
}

// Drops the pointers to the last race's racers without destroying the objects. It has to run
// before the new field is built: later steps take a non-null player or playerAtt to mean that this
// race has a player.
void RaceManager::forgetRacerLinks() {
    bots.clear();
    ghosts.clear();
    racers_laneOrder.clear();
    player = nullptr;
    playerAtt = nullptr;
    playerAnim = nullptr;
    playerRb = nullptr;
    playerTc = nullptr;
    playerOc = nullptr;
    playerEmc = nullptr;
    botAtts = {};
    botAnims = {};
    botRbs = {};
    botTcs = {};
    botOcs = {};
    botEmcs = {};
    botAIs = {};
    ghostAtts = {};
    ghostAnims = {};
    ghostRbs = {};
    ghostTcs = {};
    ghostOcs = {};
    ghostEmcs = {};
}

void RaceManager::resetClock() {
    minutes = seconds = milliseconds = 0;
}

// Looks up the player's components once for later use. setupRace() has already made sure of the
// attributes, animation, timer and body; the orientation and energy meter links may be null.
void RaceManager::setPlayer(engine::GameObject& racer) {
    player = &racer;
    playerAtt = racer.getComponent<PlayerAttributes>();
    playerAnim = racer.getComponent<PlayerAnimationV2>();
    playerTc = racer.getComponent<TimerController>();
    playerOc = racer.getComponent<OrientationController>();
    playerEmc = racer.getComponent<EnergyMeterController>();
    playerRb = racer.getComponent<engine::RigidBody>();
}

// Clears the blocks of all events, not just the current one, so that none are left over from a
// race over another distance. assignLanes() then shows a block for each racer it places in a lane
// that has one.
void RaceManager::hideStartingBlocks() {
    for (std::size_t lane = 0; lane < startingBlocks_current.size(); ++lane) {
        for (const LaneBlocks* blocks :
             {&startingBlocks_60m, &startingBlocks_100m, &startingBlocks_200m, &startingBlocks_400m,
              &startingBlocks_110mH}) {
            if (StartingBlockController* block = (*blocks)[lane]) {
                block->gameObject().setActive(false);
            }
        }
    }
}

// Adjusts the pedals to the racer once a frame until the race reaches STATUS_SET. The loop ends
// when a check sees exactly that status, so the status has to last until the next frame's check.
// Block and racer are held by reference and must outlive the routine.
engine::Routine RaceManager::setBlockPedals(StartingBlockController& block,
                                            PlayerAnimationV2& racer) {
    while (raceStatus != STATUS_SET) {
        block.adjustPedals(racer);
        co_await engine::nextFrame();
    }
}

// Shows at most one tip, the first that applies. A newcomer whose first race is a hurdle event
// gets the first-race tip, not the hurdles one. The flags are read here but not changed.
void RaceManager::checkTipsConditions() {
    if (tipsWindow == nullptr) {
        return;
    }
    if (!FirstTimeFlags::hasFirstRace) {
        tipsWindow->show(TipsWindow::Tip::FirstRace);
        if (controls != nullptr) {
            controls->StartFlashControls();
        }
    } else if (DAILY_CHALLENGE && !FirstTimeFlags::hasFirstRace_dailyChallenge) {
        tipsWindow->show(TipsWindow::Tip::DailyChallenge);
    } else if (IsHurdleEvent(raceEvent) && !FirstTimeFlags::hasFirstRace_hurdles) {
        tipsWindow->show(TipsWindow::Tip::Hurdles);
    } else if (raceEvent == RACE_EVENT_400M && !FirstTimeFlags::hasFirstRace_400m) {
        tipsWindow->show(TipsWindow::Tip::FourHundred);
    }
}

// Builds one new racer per usable template, files it by kind, then gives out lanes and readies the
// track. The order matters: records come before the bot difficulty drawn from them, the field
// before the lanes, and the lanes before the lane order and focus index. The result follows
// template order, not lane order.
std::vector<engine::GameObject*> RaceManager::setupRace(
    const std::vector<engine::GameObject*>& backEndRacers, RaceEvent event, RaceMode mode,
    bool newLanes) {
    // Kept because assignLanes() writes the lanes it gives out back to these templates.
    racers_backEnd = backEndRacers;
    racers.clear();
    bots.clear();
    ghosts.clear();

    fStart = raceStarted = cancelSaveGhost = playerFinished = allRacersFinished = false;
    raceTime = 0.0f;
    raceTick = 0;
    raceEvent = event;
    raceMode = mode;

    // The personal best is needed below for the bot difficulty; without a store the default record
    // time stands in for it.
    if (store != nullptr) {
        const UserRecords records(*store);
        userPB_time = records.getUserRecordTime(event);
        userDPB_time = records.getUserDailyRecord();
    } else {
        userPB_time = userDPB_time = UserRecords::DEFAULT_RECORD_TIME;
    }
    playerWR = playerDWR = false;
    resetCounts();
    forgetRacerLinks();

    const bool live = mode == RACE_MODE_LIVE;
    if (live) {
        userPB = userDPB = false;
        if (results != nullptr) {
            results->startResultSheetHeader();
        }
        // The first template with a player tag is taken as the player's; its best time for the
        // event sets how strong the bots are.
        const auto found = std::find_if(backEndRacers.begin(), backEndRacers.end(),
                                        [](const engine::GameObject* t) {
                                            return t != nullptr && t->tag.starts_with(PLAYER_TAG);
                                        });
        if (found != backEndRacers.end()) {
            player_backEnd = *found;
            botDifficulty = calculateDifficulty(event, userPB_time);
        }
        // A fixed value replaces the one worked out from the player's record. A bot with its own
        // entry in fixedBotDifficulties overrides this in turn.
        if (fixedBotDifficulty) {
            botDifficulty = *fixedBotDifficulty;
        }
    }
    for (engine::GameObject* button :
         {cameraButton, racerViewCycleButtonLeft, racerViewCycleButtonRight}) {
        setActive(button, !live);
    }

    for (engine::GameObject* backEnd : backEndRacers) {
        const auto* templateAtt =
            backEnd != nullptr ? backEnd->getComponent<PlayerAttributes>() : nullptr;
        if (templateAtt == nullptr || !racerFactory) {
            engine::log("setupRace(): a template without a racer record, or no racer factory");
            continue;
        }
        backEnd->setActive(false);
        const std::string kind(RacerKindOfTag(backEnd->tag));
        engine::GameObject& racer = racerFactory(scene(), backEnd->name, kind);
        racer.setParent(RacersFieldParent);
        racer.setActive(true);
        auto* att = racer.getComponent<PlayerAttributes>();
        auto* anim = racer.getComponent<PlayerAnimationV2>();
        auto* rb = racer.getComponent<engine::RigidBody>();
        auto* tc = racer.getComponent<TimerController>();
        auto* oc = racer.getComponent<OrientationController>();
        auto* emc = racer.getComponent<EnergyMeterController>();
        // Later code relies on this check: the four components are used without further null
        // tests, and the sort by lane reads the attributes of every racer in the field.
        // Orientation and energy meter are optional and tested where used.
        if (att == nullptr || anim == nullptr || rb == nullptr || tc == nullptr) {
            engine::log("setupRace(): the racer factory made a racer without its components");
            continue;
        }
        rb->setVelocity(engine::Vec3{0.0f});

        att->setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
        att->copyAttributesFromOther(*templateAtt, "all");
        // The copy wears the template's body and kit: the record's numbers go onto its bones
        // and renderers (height and weight stay as copied).
        att->applyBodyProportions();
        att->setClothing(PlayerAttributes::FROM_THIS, -1);
        // The lane rides with the template from one race to the next.
        att->lane = templateAtt->lane;
        att->isRacing = false;

        anim->raceManager = this;
        anim->controls = controls;
        anim->raceCamera = cameraController != nullptr ? cameraController->cameraObject() : nullptr;
        // Recorded inputs go to the player kind alone; bots and ghosts get null.
        anim->recordedInputs = kind == PLAYER_TAG ? recordedPlayerInputs : nullptr;
        anim->init(event);
        anim->mode = PlayerAnimationV2::Set;
        anim->finished = false;
        anim->launchFlag = false;
        anim->energy = kFullEnergy;
        anim->EnableWindParticles(false);

        tc->attributes = att;
        tc->animation = anim;
        tc->oc = oc;
        ++racerCount;

        if (kind == PLAYER_TAG) {
            setPlayer(racer);
            ++playerCount;
            liftIndicator(anim);
            if (emc != nullptr) {
                emc->adjustForEnergyLevel(kFullEnergy);
            }
        } else if (kind == BOT_TAG) {
            // Keeps the slot taken below within MAX_RACERS_PER_KIND. A bot over the limit does not
            // join the field and so gets no lane.
            if (opponentAddedCount >= MAX_RACERS_PER_KIND) {
                engine::log("setupRace(): more bots than a race holds");
                continue;
            }
            auto* ai = racer.getComponent<Bot_AI>();
            // Bots replayed from recordings run without their AI, and their entry in botAIs stays
            // null, so users of that array must test for it.
            if (botsFromRecordings) {
                // The record holds the stats as the generator tuned them when it ran.
                if (ai != nullptr) {
                    ai->setEnabled(false);
                }
                ai = nullptr;
            } else {
                if (ai == nullptr) {
                    ai = &racer.addComponent<Bot_AI>();
                }
                ai->raceManager = this;
                // Looked up by template, not by the new racer, because the racer did not exist
                // when the table was filled.
                const auto own = fixedBotDifficulties.find(backEnd);
                ai->init(own != fixedBotDifficulties.end() ? own->second : botDifficulty);
                // Again after the AI, which tunes the record's stats for the event.
                anim->init(event);
            }
            bots.push_back(&racer);
            // The count before the increment is the slot, so the first bot takes 0, and the same
            // index finds all of one bot's parts across the arrays.
            const auto slot = static_cast<std::size_t>(opponentAddedCount++);
            botAtts[slot] = att;
            botAnims[slot] = anim;
            botRbs[slot] = rb;
            botTcs[slot] = tc;
            botOcs[slot] = oc;
            botEmcs[slot] = emc;
            botAIs[slot] = ai;
        } else if (kind == GHOST_TAG) {
            if (ghostCount >= MAX_RACERS_PER_KIND) {
                engine::log("setupRace(): more ghosts than a race holds");
                continue;
            }
            ghosts.push_back(&racer);
            const auto slot = static_cast<std::size_t>(ghostCount++);
            ghostAtts[slot] = att;
            ghostAnims[slot] = anim;
            ghostRbs[slot] = rb;
            ghostTcs[slot] = tc;
            ghostOcs[slot] = oc;
            ghostEmcs[slot] = emc;
        }
        // A racer whose tag is none of the three kinds still joins the field and gets a lane, but
        // is in no per-kind list.
        racers.push_back(&racer);
    }

    raceEventString = RaceEventToStringFancy(event);
    startingLines_current = startingLinesOf(event);
    switch (event) {
        case RACE_EVENT_60M:
            startingBlocks_current = startingBlocks_60m;
            break;
        case RACE_EVENT_200M:
            startingBlocks_current = startingBlocks_200m;
            break;
        case RACE_EVENT_400M:
        case RACE_EVENT_400MH:
            startingBlocks_current = startingBlocks_400m;
            break;
        case RACE_EVENT_110MH:
            startingBlocks_current = startingBlocks_110mH;
            break;
        default:
            startingBlocks_current = startingBlocks_100m;
            break;
    }

    // Outside a live race the focus is chosen by its index in the built field and may be of any
    // kind. An index out of range leaves the player as the loop above set it.
    if (!live) {
        const int index = screens != nullptr ? screens->replayPlayerIndex() : 0;
        if (index >= 0 && static_cast<std::size_t>(index) < racers.size()) {
            player = racers[static_cast<std::size_t>(index)];
            auto* anim = player->getComponent<PlayerAnimationV2>();
            liftIndicator(anim);
            if (auto* emc = player->getComponent<EnergyMeterController>()) {
                emc->adjustForEnergyLevel(kFullEnergy);
            }
        }
    }
    setActive(skipReplayButton, !live);

    // Must come before assignLanes(), which switches on the blocks in use; the other way round
    // they would be hidden again.
    hideStartingBlocks();
    assignLanes(racers, newLanes);

    const auto* playerRecord =
        player != nullptr ? player->getComponent<PlayerAttributes>() : nullptr;
    // Lane 0 stands for no player, since real lanes start at 1.
    playerLane = playerRecord != nullptr ? playerRecord->lane : 0;
    racers_laneOrder = racers;
    // Sorts a copy, so that racers keeps the template order. Racers sharing a lane number stay in
    // that order.
    std::stable_sort(racers_laneOrder.begin(), racers_laneOrder.end(),
                     [](const engine::GameObject* a, const engine::GameObject* b) {
                         return a->getComponent<PlayerAttributes>()->lane <
                                b->getComponent<PlayerAttributes>()->lane;
                     });

    if (finishLineController != nullptr) {
        finishLineController->init();
    }
    // From here on the controllers are handed the final player, including a focus picked outside a
    // live race, after everyone has been placed. It can be null.
    if (splitsController != nullptr) {
        splitsController->init(event, player);
    }
    if (checkpointController != nullptr) {
        checkpointController->player = player;
    }
    if (hurdleManager != nullptr) {
        hurdleManager->OnRaceInit(event, mode, racers, player);
    }
    resetClock();

    raceStatus = STATUS_MARKS;
    checkTipsConditions();
    // The index counts in lane order, not field order: with lanes 5, 4 and 6 and the player first
    // in the field, the sorted lanes are 4, 5, 6 and the index is 1.
    const auto focus = std::find(racers_laneOrder.begin(), racers_laneOrder.end(), player);
    FOCUS_INDEX = focus != racers_laneOrder.end()
                      ? static_cast<std::int32_t>(focus - racers_laneOrder.begin())
                      : 0;
    return racers;
}

// Settles the lanes first, then stands each racer and its block at the line. New lanes are drawn
// in a live race alone; otherwise racers keep the lane copied from their template. The placing at
// the end runs in every mode.
void RaceManager::assignLanes(const std::vector<engine::GameObject*>& field, bool newLanes) {
    std::vector<int> lanes = GetNewLanesList();
    // A field larger than the list leaves fewer lanes than racers; those the draw does not reach
    // keep the lane they came with.
    lanes.resize(std::min(lanes.size(), field.size()));

    const auto recordOf = [](engine::GameObject* racer) {
        return racer != nullptr ? racer->getComponent<PlayerAttributes>() : nullptr;
    };
    // A racer placed before the draw, and its template, keep their lane.
    engine::GameObject* placed = nullptr;
    // Needs a racer with a record and at least one lane in the list; both callers check this
    // first.
    const auto place = [&](engine::GameObject* racer, engine::GameObject* backEnd, int lane) {
        recordOf(racer)->lane = lane;
        if (auto* templateAtt = recordOf(backEnd)) {
            templateAtt->lane = lane;
        }
        // The others keep to the field's lanes: the fixed lane's, or else the outermost.
        const auto taken = std::find(lanes.begin(), lanes.end(), lane);
        // For three racers the list is 5, 4, 6. Fixing lane 4 leaves 5 and 6; fixing lane 1, which
        // is not in the list, drops the last entry and leaves 5 and 4. Either way one lane remains
        // for each other racer.
        lanes.erase(taken != lanes.end() ? taken : lanes.end() - 1);
        placed = racer;
    };
    const bool live = raceMode == RACE_MODE_LIVE;
    // A fixed lane applies even when no new lanes are asked for, and goes to the first racer of
    // the field whatever its kind.
    if (live && fixedFirstLane && !lanes.empty() && recordOf(field.front()) != nullptr) {
        place(field.front(), racers_backEnd.empty() ? nullptr : racers_backEnd.front(),
              *fixedFirstLane);
    }
    if (live && newLanes && !lanes.empty()) {
        // A fixed lane takes precedence over the first-race rule. Testing playerAtt also assures
        // place() of a player with a record.
        if (placed == nullptr && playerAtt != nullptr &&
            (!FirstTimeFlags::finishedFirstRace ||
             (!FirstTimeFlags::hasFirstRace_hurdles && raceEvent == RACE_EVENT_110MH))) {
            // A first race: the player runs in the outermost lane in use, nearest the camera.
            place(player, player_backEnd, *std::max_element(lanes.begin(), lanes.end()));
        }
        for (std::size_t i = 0; i < field.size(); ++i) {
            PlayerAttributes* att = recordOf(field[i]);
            if (att == nullptr || lanes.empty() || field[i] == placed) {
                continue;
            }
            engine::Random& random = engine::sharedRandom();
            random.reseed(deviceClock != nullptr ? deviceClock->currentSecond() : 0);
            const auto remaining = static_cast<std::int32_t>(lanes.size());
            std::int32_t index = 0;
            // Against online opponents each racer draws from the first two lanes left, which keeps
            // the field near the middle; the minimum covers the case of a single lane left.
            // Otherwise any remaining lane may come up.
            if (setupChoices != nullptr &&
                setupChoices->currentOpponentType() == SetupChoices::OPPONENT_TYPE_ONLINE) {
                index = std::min(random.range(0, 2), remaining - 1);
            } else {
                index = random.range(0, remaining);
            }
            att->lane = lanes[static_cast<std::size_t>(index)];
            if (i < racers_backEnd.size()) {
                if (auto* templateAtt = recordOf(racers_backEnd[i])) {
                    templateAtt->lane = att->lane;
                }
            }
            // Removing the lane once dealt is what stops two racers from drawing the same one.
            lanes.erase(lanes.begin() + index);
        }
    }

    for (engine::GameObject* racer : field) {
        auto* att = recordOf(racer);
        auto* anim = racer != nullptr ? racer->getComponent<PlayerAnimationV2>() : nullptr;
        if (att == nullptr || anim == nullptr) {
            continue;
        }
        const int lane = att->lane;
        // Lanes from a template or a fixed choice have not been range-checked until now, and the
        // lane is about to index the arrays.
        if (lane < 1 || lane > LANE_COUNT) {
            engine::log("assignLanes(): lane " + std::to_string(lane) + " is not on the track");
            continue;
        }
        engine::GameObject* line = startingLines_current[static_cast<std::size_t>(lane - 1)];
        if (line == nullptr) {
            engine::log("assignLanes(): the track has no starting line in lane " +
                        std::to_string(lane));
            continue;
        }
        const engine::Vec3 forward = line->forward();
        // The optional can be read directly, because the checks above have ruled out both a bad
        // lane and a missing line.
        racer->setPosition(*startingPosition(raceEvent, lane));

        if (auto* oc = racer->getComponent<OrientationController>()) {
            oc->setCentres(curve1_sphere, curve2_sphere);
            if (OrientationController::IsBendEvent(raceEvent)) {
                oc->updateOrientation(false);
            }
            oc->initRotations();
        }

        StartingBlockController* block = startingBlocks_current[static_cast<std::size_t>(lane - 1)];
        if (block == nullptr) {
            continue;
        }
        engine::GameObject& blockObject = block->gameObject();
        blockObject.setActive(true);
        // The feet rest against the block, so their colliders are told to ignore its box;
        // otherwise the physics could push racer and block apart.
        if (auto* blockBox = blockObject.getComponent<engine::BoxCollider>()) {
            for (RacerFootV2* foot : {anim->rightFootScript, anim->leftFootScript}) {
                if (foot != nullptr && foot->bc != nullptr) {
                    scene().physics().ignoreCollision(*foot->bc, *blockBox);
                }
            }
        }
        // The block's height is the same in every lane, unlike the racer's, which grows with the
        // lane number.
        blockObject.setPosition(line->position() - kBlockBehindLine * forward +
                                kBlockAboveLine * engine::kUp);
        blockObject.setRotation(line->rotation());
        // Blocks are reused from race to race, so any motion left in the body is stopped before it
        // stands at the new spot.
        if (block->rb != nullptr) {
            block->rb->setVelocity(engine::Vec3{0.0f});
            block->rb->setAngularVelocity(engine::Vec3{0.0f});
        }
        // On the racer, so the routine ends with it if the racer goes first.
        anim->startRoutine("setBlockPedals", setBlockPedals(*block, *anim));
    }
}

}  // namespace game
