/*
 * Runs a race from the set phase to the last finish and turns its time and speed into text.
 * update() advances raceTime by frames, while fixedUpdate() passes status changes to the racers,
 * has manageRace() drive them and then advances raceTick. The finish line calls addFinisher(),
 * which ranks and times a racer and leaves its news in racersFinished and playerFinished; the next
 * manageRace() acts on both. quitRace() and ExitRace() are the two ways back to the setup screen.
 */
#include "game/race/RaceManager.h"

#include <charconv>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/TaskIds.h"

namespace game {
namespace {

constexpr double kMilesPerHourPerMetrePerSecond = 2.236936;
// In mph, like the number on the speedometer, not in units/s.
constexpr float kSpeedForFullRed = 35.0f;
constexpr float kPlayerFinishPopDelay = 0.5f;
constexpr engine::Vec3 kBanishedPosition{5000.0f, 5000.0f, 5000.0f};

std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

// Hundredths are cut, not rounded, from the whole milliseconds: 9.059 gives "9.05 s". Seconds are
// padded to two digits only after a minutes part, so 65.3 gives "1:05.30".
std::string RaceManager::ClockText(float time) {
    // The float nearest 9.2 lies just below it. Rounding gives 9200 ms and "9.20 s"; plain
    // truncation would give 9199 ms and "9.19 s".
    const auto totalMilliseconds = static_cast<std::int64_t>(std::llround(double{time} * 1000.0));
    const auto wholeMinutes = static_cast<int>(totalMilliseconds / 60000);
    const auto wholeSeconds = static_cast<int>(totalMilliseconds / 1000 % 60);
    const auto hundredths = static_cast<int>(totalMilliseconds % 1000) / 10;
    if (wholeMinutes == 0) {
        return std::to_string(wholeSeconds) + "." + twoDigits(hundredths) + " s";
    }
    return std::to_string(wholeMinutes) + ":" + twoDigits(wholeSeconds) + "." +
           twoDigits(hundredths);
}

// For example, 12.25 becomes 122.5, rounds to the even 122 and returns 12.2.
double RaceManager::RoundOneDecimal(double value) {
    // nearbyint rounds ties to even in the default rounding mode, which nothing changes.
    return std::nearbyint(value * 10.0) / 10.0;
}

double RaceManager::SpeedMph(float speedHoriz) {
    return RoundOneDecimal(double{speedHoriz} * double{measures::kMetresPerUnit} *
                           kMilesPerHourPerMetrePerSecond);
}

std::string RaceManager::SpeedText(float speedHoriz) {
    return FormatShortest(SpeedMph(speedHoriz));
}

std::string RaceManager::FormatShortest(double rounded) {
    char buffer[32];
    // Without a format or precision, to_chars writes the fewest digits that read back as the same
    // double, so 35.0 becomes "35". An error yields an empty string.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    return std::string(buffer, error == std::errc{} ? end : buffer);
}

void RaceManager::update() {
    // Returning here freezes raceTime and leaves the clock at its last text.
    if (raceStatus >= STATUS_FINISHED) {
        return;
    }
    if (raceStatus >= STATUS_GO) {
        raceTime += scene().time().deltaTime();
    }
    updateSpeedometer();
    if (raceTime >= GHOST_SAVE_CUTOFF_SECONDS && !cancelSaveGhost) {
        cancelSaveGhost = true;
    }
}

// The three clock fields are refreshed even when the scene is not shown; only the texts are
// skipped. `milliseconds` holds hundredths, 0 to 99: a time of 5.678 s stores 67.
void RaceManager::updateSpeedometer() {
    const auto totalMilliseconds =
        static_cast<std::int64_t>(std::llround(double{raceTime} * 1000.0));
    minutes = static_cast<std::int32_t>(totalMilliseconds / 60000);
    seconds = static_cast<std::int32_t>(totalMilliseconds / 1000 % 60);
    milliseconds = static_cast<std::int32_t>(totalMilliseconds % 1000) / 10;
    // The clock and the speedometer only show.
    if (!scene().shown()) {
        return;
    }
    if (clockText != nullptr) {
        clockText->text = ClockText(raceTime);
    }
    engine::GameObject* target =
        cameraController != nullptr ? cameraController->currentTarget() : nullptr;
    const PlayerAnimationV2* anim =
        target != nullptr ? target->getComponent<PlayerAnimationV2>() : nullptr;
    if (anim == nullptr || speedText == nullptr) {
        return;
    }
    speedText->text = SpeedText(anim->speedHoriz) + "    ";
    const auto shown = static_cast<float>(SpeedMph(anim->speedHoriz));
    // White fades to red with speed: 17.5 mph gives t = 0.5 and half green and blue, while 35 mph
    // and above is full red.
    const float t = std::clamp(shown / kSpeedForFullRed, 0.0f, 1.0f);
    speedText->color = {1.0f, 1.0f - t, 1.0f - t, 1.0f};
}

void RaceManager::fixedUpdate() {
    if (raceStatus < STATUS_INACTIVE) {
        if (!allRacersFinished) {
            // Compares with the status at the end of the previous step, so each change is applied
            // once. A status set and replaced between two steps is not seen here.
            if (raceStatus != raceStatus_last) {
                setRacerModes(raceStatus);
            }
            if (raceStatus > STATUS_MARKS) {
                manageRace();
            }
        }
        if (IsAtLeastGo(raceStatus)) {
            // Raised after driving, so the racers in the first step at GO still get the starting
            // tick. During SET they are driven too, with the tick standing still.
            ++raceTick;
        }
    }
    raceStatus_last = raceStatus;
}

void RaceManager::setRacerModes(RaceStatus status) {
    const auto apply = [status](PlayerAnimationV2* anim, PlayerAttributes* att) {
        if (anim == nullptr) {
            return;
        }
        if (status == STATUS_MARKS) {
            anim->upInSet = false;
        } else if (status == STATUS_SET) {
            anim->GetInSetPosition();
        } else if (status == STATUS_GO && att != nullptr) {
            att->isRacing = true;
        }
    };
    apply(playerAnim, playerAtt);
    // The count is held to the table size of 8, and `apply` skips empty slots.
    for (int i = 0; i < ghostCount && i < MAX_RACERS_PER_KIND; ++i) {
        apply(ghostAnims[static_cast<std::size_t>(i)], ghostAtts[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < opponentAddedCount && i < MAX_RACERS_PER_KIND; ++i) {
        apply(botAnims[static_cast<std::size_t>(i)], botAtts[static_cast<std::size_t>(i)]);
    }
}

// Reads the finishes reported since the last step first, then drives the field. The step that ends
// the race still drives every scheduled racer once.
void RaceManager::manageRace() {
    const int finished = racersFinished;
    const int count = racerCount;
    if (playerFinished) {
        // Cleared at once, as this runs every step and would otherwise open the results screen
        // again and again.
        playerFinished = false;
        if (gc != nullptr) {
            gc->showResultsScreen();
        }
    }
    // A field of no racers, 0 of 0, ends at its first driven step.
    if (finished >= count) {
        raceStatus = STATUS_FINISHED;
    }
    for (const DriveEntry& entry : driveSchedule()) {
        PlayerAnimationV2& anim = *entry.anim;
        switch (entry.kind) {
            case DriveEntry::Kind::Player:
                if (fStart) {
                    anim.readInputFalseStart(raceTick);
                } else {
                    anim.readInput(raceTick);
                }
                anim.applyInput(raceTick);
                break;
            case DriveEntry::Kind::Bot:
                // Both branches come before readInput, so a generated input or a lean lock is in
                // place for the same tick.
                if (entry.ai != nullptr) {
                    entry.ai->runAI(raceTick);
                } else if (botsFromRecordings && !anim.finished) {
                    const std::int32_t lockTick = anim.attributes->leanLockTick;
                    // A lock tick of 0 or less means no lean lock. With 480, the lean locks at
                    // tick 480 and is set again on later ticks until the bot finishes.
                    if (lockTick > 0 && raceTick >= lockTick) {
                        anim.leanLock = true;
                    }
                }
                anim.readInput(raceTick);
                anim.applyInput(raceTick);
                break;
            case DriveEntry::Kind::Ghost:
                anim.readInput(raceTick);
                anim.applyInput(raceTick);
                // At tick 0 a ghost stays where it stands; from tick 1 on it is also placed by
                // tick.
                if (raceTick > 0) {
                    anim.setPositionAndVelocity(raceTick);
                }
                break;
        }
        // Ghosts are not recorded: their schedule entries carry no recorder.
        if (entry.tc != nullptr) {
            entry.tc->recordInput(raceTick);
        }
    }
}

// Const because it changes only the mutable schedule_, whose storage is reused from tick to tick.
// Calling it while looping over an earlier result would clear the list being read.
const std::vector<RaceManager::DriveEntry>& RaceManager::driveSchedule() const {
    std::vector<DriveEntry>& schedule = schedule_;
    schedule.clear();
    if (raceMode == RACE_MODE_LIVE && playerAnim != nullptr) {
        schedule.push_back({DriveEntry::Kind::Player, playerAnim, playerTc, nullptr});
    }
    // Bounded by the list and the table, since the list may be longer than the table's 8 slots.
    for (std::size_t i = 0; i < bots.size() && i < botAnims.size(); ++i) {
        if (botAnims[i] != nullptr) {
            schedule.push_back({DriveEntry::Kind::Bot, botAnims[i], botTcs[i], botAIs[i]});
        }
    }
    for (std::size_t i = 0; i < ghosts.size() && i < ghostAnims.size(); ++i) {
        if (ghostAnims[i] != nullptr) {
            schedule.push_back({DriveEntry::Kind::Ghost, ghostAnims[i], nullptr, nullptr});
        }
    }
    return schedule;
}

// Place is the crossing order, taken from the counter after it is raised. The finish time has
// three sources: frame time for the player, the stored best of the event for a ghost, and the tick
// count for everyone else, including a ghost without a usable record.
void RaceManager::addFinisher(engine::GameObject& racer) {
    ++racersFinished;
    const int place = racersFinished;
    auto* att = racer.getComponent<PlayerAttributes>();
    auto* anim = racer.getComponent<PlayerAnimationV2>();
    const bool isUser = &racer == player;

    float x = static_cast<float>(raceTick) / measures::kTicksPerSecond;
    if (isUser) {
        x = raceTime;
    } else if (racer.compareTag(GHOST_TAG) && att != nullptr && IsRaceEvent(raceEvent) &&
               static_cast<std::size_t>(raceEvent) < att->personalBests.size()) {
        x = att->personalBests[static_cast<std::size_t>(raceEvent)];
    }

    if (isUser) {
        // Only a flag: manageRace() opens the results screen in its next step.
        playerFinished = true;
        if (finishPlaceHolder != nullptr) {
            finishPlaceHolder->setPosition(racer.position());
            auto* holderBody = finishPlaceHolder->getComponent<engine::RigidBody>();
            auto* racerBody = racer.getComponent<engine::RigidBody>();
            if (holderBody != nullptr && racerBody != nullptr) {
                engine::Vec3 v = racerBody->velocity();
                v.y = 0.0f;
                holderBody->setVelocity(v);
            }
            if (cameraController != nullptr) {
                cameraController->setCameraFocus(finishPlaceHolder,
                                                 cameraController->currentCameraMode());
            }
        }
        if (results != nullptr) {
            // A replay shows the time on the finish clock but does not evaluate it for bests and
            // records.
            if (raceMode == RACE_MODE_LIVE) {
                results->evaluateUserFinish(x);
            }
            results->SetClockText(x, results->GetDisplayName());
        }
    }

    if (anim != nullptr) {
        anim->finished = true;
        if (anim->marker != nullptr) {
            anim->marker->setActive(false);
        }
    }

    if (raceMode == RACE_MODE_LIVE) {
        // Written in live races only, so a replay leaves the recorded time and length as they are.
        if (att != nullptr) {
            att->finishTime = x;
            att->pathLength = raceTick;
        }
        if (results != nullptr) {
            results->addFinisherLine(racer, place, x);
        }
    } else if (!isUser && cameraController != nullptr &&
               cameraController->currentTarget() == &racer && player != nullptr) {
        // In a replay, when the followed racer finishes, the camera moves to the player if the
        // player is still running.
        const auto* userAnim = player->getComponent<PlayerAnimationV2>();
        if (userAnim != nullptr && !userAnim->finished) {
            cameraController->setCameraFocus(player, cameraController->replayCameraMode());
        }
    }

    if (anim != nullptr) {
        anim->startRoutine("pop", anim->pop(kPlayerFinishPopDelay));
    }
}

void RaceManager::quitRace() {
    // Comes first because a pending false-start routine would otherwise go on to call
    // restartRace() after the race was left.
    FalseStartCancel();
    // setOffRacers() does nothing while this is set.
    fStart = false;
    if (gc != nullptr) {
        gc->addTask(TaskIds::SAVE_DEFAULT_CAMERA_MODES);
        gc->clearListAndObjects(racers);
    }
    if (cameraController != nullptr) {
        cameraController->setCameraFocusOnStart();
    }
    if (gc != nullptr) {
        gc->goSetupScreen();
    }
}

void RaceManager::ExitRace() {
    if (gc != nullptr) {
        gc->addTask(TaskIds::SAVE_DEFAULT_CAMERA_MODES);
        // A time of 9.99 s qualifies, 10.00 s does not.
        if (userPB && raceEvent == RACE_EVENT_100M && userPB_time < 10.0f &&
            !gc->HasRequestedAppStoreReview()) {
            gc->addTask(TaskIds::REQUEST_STORE_REVIEW);
        }
    }
    // Unlike quitRace(), this only moves the racers away; the objects and the list remain.
    BanishRacers();
    if (cameraController != nullptr) {
        cameraController->setCameraFocusOnStart();
    }
    DAILY_CHALLENGE = false;
    if (gc != nullptr) {
        gc->goSetupScreen();
    }
}

void RaceManager::BanishRacers() {
    for (engine::GameObject* racer : racers) {
        if (racer != nullptr) {
            racer->setPosition(kBanishedPosition);
        }
    }
}

void RaceManager::beginFalseStart() {
    FalseStartStart();
}

void RaceManager::kickStartingBlock(int lane) {
    // Lanes count from 1 and the table from 0, so lane 8 uses slot 7. A lane out of range or
    // without a block is ignored.
    if (lane >= 1 && lane <= LANE_COUNT &&
        startingBlocks_current[static_cast<std::size_t>(lane - 1)] != nullptr) {
        startingBlocks_current[static_cast<std::size_t>(lane - 1)]->addLaunchForce();
    }
}

void RaceManager::playSound(int soundId) {
    if (sound != nullptr) {
        sound->PlaySound(soundId);
    }
}

// Checks the mode chosen for replays, not the one the camera is in now.
bool RaceManager::seenInFirstPerson(const engine::GameObject& racer) const {
    return raceMode == RACE_MODE_REPLAY && cameraController != nullptr &&
           cameraController->currentTarget() == &racer &&
           cameraController->replayCameraMode() == RaceCamera::FIRSTPERSON;
}

engine::Vec3 RaceManager::finishLinePosition() const {
    // Without a finish line the result is the origin.
    return finishLineController != nullptr ? finishLineController->gameObject().position()
                                           : engine::Vec3{0.0f};
}

}  // namespace game
