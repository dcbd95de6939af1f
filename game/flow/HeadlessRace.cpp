/*
 * Sets up a race, advances it a frame at a time and gathers its outcome. The constructor builds a
 * session, lists the racer templates in the order player, random bots, seeded bots, ghosts, and
 * hands that list to the controller. Each step checks the stop conditions, finds the gun from the
 * countdown screen, feeds the player's controls and runs one frame. Hurdle flashes pass through a
 * counter on their way to the controller, and its totals go into the result along with the racers
 * and the sheet.
 */
#include "game/flow/HeadlessRace.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/RichText.h"
#include "engine/ui/Text.h"
#include "game/core/WorldMeasures.h"
#include "game/flow/FixedClock.h"
#include "game/flow/GlobalController.h"
#include "game/flow/HeadlessGhosts.h"
#include "game/flow/RaceSession.h"
#include "game/flow/RandomBot.h"
#include "game/flow/SettingsManager.h"
#include "game/flow/SetupManager.h"
#include "game/race/RaceManager.h"
#include "game/race/ResultSheet.h"
#include "game/race/UserRecords.h"
#include "game/scene/HurdleSets.h"
#include "game/scene/RacerTemplate.h"
#include "game/sim/Controls.h"
#include "game/sim/HurdleFeedback.h"
#include "game/sim/HurdleManager.h"

namespace game {

/// Counts the player's hurdle flashes on their way to the main controller: a clearance
/// flashes green, a touch yellow (red and green both up).
class FlashCounter : public HurdleFeedback {
  public:
    explicit FlashCounter(HurdleFeedback& next) : next_(next) {}
    void ScreenFlashHurdle(const engine::Color& colour, float strength) override {
        // Red alone tells the two flashes apart, since green is up in both.
        ++(colour.r > 0.5f ? yellow : green);
        next_.ScreenFlashHurdle(colour, strength);
    }
    void PlaySound(int soundId) override { next_.PlaySound(soundId); }

    int green = 0;
    int yellow = 0;

  private:
    HurdleFeedback& next_;
};

namespace {

/// The flag the headless player wears (the flag chooser's default).
constexpr std::int32_t kPlayerFlag = 73;

/// The player's racer: the default custom racer with the given name.
engine::GameObject& makePlayerTemplate(engine::Scene& scene, engine::GameObject& parent,
                                       const HeadlessRaceSettings& settings) {
    const std::string& name = settings.playerName;
    engine::GameObject& t =
        makeRacerFromTemplate(scene, name, std::string(RaceVocabulary::PLAYER_BACK_END_TAG));
    t.setParent(&parent);
    auto& att = *t.getComponent<PlayerAttributes>();
    att.racerName = name;
    att.flagNumber = kPlayerFlag;
    // A caller's function replaces all three default calls, so it has to set body, stats and
    // animations itself.
    if (settings.playerRacer) {
        settings.playerRacer(att);
    } else {
        att.setBodyProportions(PlayerAttributes::DEFAULT, -1);
        att.setStats(PlayerAttributes::DEFAULT, -1);
        att.setAnimations(PlayerAttributes::DEFAULT, -1);
    }
    att.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    att.pathLength = PlayerAttributes::DEFAULT_PATH_LENGTH;
    t.setActive(false);
    return t;
}

// Height is left out, so the rise and fall of a racer over a hurdle adds nothing to the distance.
float horizontalDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec2{b.x - a.x, b.z - a.z});
}

}  // namespace

std::function<bool(float metresRun)> hurdleScript(RaceEvent event, float before, float after) {
    const hurdle_measures::HurdleSetMeasures* set = hurdle_measures::ForEvent(event);
    // An event without a hurdle set gives an empty list, for which the returned function always
    // answers false.
    const std::vector<float> hurdles =
        set != nullptr ? hurdle_measures::HurdleDistances(*set) : std::vector<float>{};
    // The distances are captured by value because the function outlives this call. With before 2
    // and after 1, a hurdle at 50 m answers true from 48 to 51 m, both ends included.
    return [hurdles, before, after](float metresRun) {
        return std::any_of(hurdles.begin(), hurdles.end(), [&](float at) {
            return metresRun >= at - before && metresRun <= at + after;
        });
    };
}

HeadlessRace::HeadlessRace(const HeadlessRaceSettings& settings) : settings_(settings) {
    engine::PreferenceStore* store = settings.store;
    if (store == nullptr) {
        ownStore_ = std::make_unique<engine::PreferenceStore>(":memory:");
        store = ownStore_.get();
    }
    // The session gets plain pointers to the store and the clock. Both members are declared ahead
    // of session_, so they are destroyed after it.
    clock_ = std::make_unique<FixedClock>(settings.clockSecond);
    RaceSessionSettings sessionSettings;
    sessionSettings.store = store;
    sessionSettings.clock = clock_.get();
    sessionSettings.seed = settings.seed;
    sessionSettings.coverTransitions = false;
    sessionSettings.showTips = false;
    session_ = std::make_unique<RaceSession>(sessionSettings);
    RaceSession& session = *session_;
    engine::Scene& scene = session.scene();
    scene.setShown(settings.shown);
    GlobalController& gc = session.gc();
    RaceManager& rm = session.raceManager();
    flashes_ = std::make_unique<FlashCounter>(gc);
    // The counter takes the controller's place as feedback and passes each call on to it, so the
    // session still reacts to flashes and sounds.
    session.hurdles().feedback = flashes_.get();
    session.settings().opponentDifficulty = settings.opponentDifficulty;
    session.setup().SetOpponentType(SetupManager::BOTS);
    gc.readFirstTimeFlags();

    rm.fixedBotDifficulty = settings.botDifficulty;
    rm.fixedFirstLane = settings.firstLane;
    if (!settings.withPlayer && !settings.botDifficulty) {
        // No player's record to measure the bots against: they run as for a new user.
        rm.fixedBotDifficulty =
            rm.calculateDifficulty(settings.raceEvent, UserRecords::DEFAULT_RECORD_TIME);
    }
    engine::GameObject& backEnd = *gc.racersBackEndHolder;
    std::vector<engine::GameObject*> templates;
    if (settings.withPlayer) {
        templates.push_back(&makePlayerTemplate(scene, backEnd, settings));
    }
    for (int i = 0; i < settings.bots; ++i) {
        templates.push_back(&makeRandomBot(scene, backEnd, makeRacerFromTemplate));
    }
    for (const HeadlessRaceSettings::SeededBot& seeded : settings.seededBots) {
        // The player and the random bots are already in the list, so seeded bots only get the
        // lanes those leave free.
        if (templates.size() == static_cast<std::size_t>(RaceManager::LANE_COUNT)) {
            engine::log("headless race: a seeded bot past the lanes is left out");
            break;
        }
        // The bot's draws come from its own seed; the race's draws go on as they were.
        engine::Random& shared = engine::sharedRandom();
        // A copy of the generator's state, put back once the bot is made. Without it, adding a
        // seeded bot would shift every later draw of the race.
        const engine::Random raceDraws = shared;
        shared.reseed(seeded.seed);
        engine::GameObject& bot = makeRandomBot(scene, backEnd, makeRacerFromTemplate);
        shared = raceDraws;
        if (!seeded.id.empty()) {
            bot.getComponent<PlayerAttributes>()->id = seeded.id;
        }
        // Keyed by the template's address, so each seeded bot keeps its own difficulty beside the
        // one fixed for the field.
        rm.fixedBotDifficulties[&bot] = seeded.difficulty;
        templates.push_back(&bot);
    }
    addGhostTemplates(scene, backEnd, settings, templates, refusedGhosts_);
    legs_ = settings.input ? settings.input : scriptedPlayer;
    // These frames run before the field is handed over, so they take place ahead of the race but
    // do not count towards frames_.
    for (int i = 0; i < settings.framesBefore; ++i) {
        session.runFrame(engine::Time::kHeadlessFrameTime);
    }
    gc.raceField(templates, settings.raceEvent);
}

// Defined here, where FlashCounter and RaceSession are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
HeadlessRace::~HeadlessRace() = default;

bool HeadlessRace::step() {
    RaceSession& session = *session_;
    const RaceManager& rm = session.raceManager();
    // The racerCount test keeps an empty field from counting as finished, since 0 >= 0 would end
    // the run at once.
    if (frames_ >= HeadlessRaceSettings::MAX_FRAMES ||
        (rm.racerCount > 0 && rm.racersFinished >= rm.racerCount)) {
        return false;
    }
    // Counts only the change from unset to set, so a flag that stays up for many frames is one
    // false start. With a limit of 3, the fourth one ends the run.
    if (rm.fStart && !falseStartSeen_) {
        ++falseStarts_;
    }
    falseStartSeen_ = rm.fStart;
    if (falseStarts_ > HeadlessRaceSettings::MAX_FALSE_STARTS) {
        return false;
    }
    const engine::GameObject& countdownScreen = *session.screens().CountdownScreen;
    // A countdown on screen means the gun has not gone, also when the race restarts after a false
    // start; clearing gunFrame_ makes the distance and the step count begin anew.
    if (countdownScreen.activeSelf()) {
        gunFrame_ = -1;
    }
    // This comes before the gun is looked for below, so on the gun's own frame the distance is
    // still 0 and the position saved is the starting one. The next frame adds the first stretch
    // run.
    if (rm.player != nullptr) {
        const engine::Vec3 position = rm.player->position();
        metresRun_ = gunFrame_ < 0
                         ? 0.0f
                         : metresRun_ + horizontalDistance(lastPlayerPosition_, position) /
                                            measures::kUnitsPerMetre;
        lastPlayerPosition_ = position;
    }
    // The first frame without the countdown screen is taken as the gun, and sinceGun is 0 there.
    // The step count is noted so that result() can subtract the countdown's steps.
    if (gunFrame_ < 0 && !countdownScreen.activeSelf()) {
        gunFrame_ = frames_;
        stepsAtGun_ = session.scene().time().fixedStepCount();
    }
    const int sinceGun = gunFrame_ < 0 ? -1 : frames_ - gunFrame_;
    Controls& controls = session.controls();
    const ScriptedLegs l = legs_(sinceGun);
    // Each leg is sent as pressed or released on every frame, not only when it changes, and before
    // runFrame so that this frame sees it.
    l.right ? controls.OnRightPress() : controls.OnRightRelease();
    l.left ? controls.OnLeftPress() : controls.OnLeftRelease();
    // The hurdle script is not asked before the gun, when metresRun_ means nothing yet.
    const bool drag = settings_.hurdleInput && gunFrame_ >= 0 && settings_.hurdleInput(metresRun_);
    drag ? controls.OnHurdleDragRight() : controls.OnHurdleReleaseRight();
    session.runFrame(engine::Time::kHeadlessFrameTime);
    ++frames_;
    if (settings_.onFrame) {
        settings_.onFrame(rm);
    }
    return true;
}

HeadlessRaceResult HeadlessRace::result() {
    const RaceSession& session = *session_;
    const RaceManager& rm = session.raceManager();
    HeadlessRaceResult result;
    result.refusedGhosts = refusedGhosts_;
    result.frames = frames_;
    result.falseStarts = falseStarts_;
    result.hurdlesCleared = flashes_->green;
    result.hurdleHits = flashes_->yellow;
    // If the clock stood at 300 steps at the gun and stands at 1500 now, the race ran 1200.
    result.raceSteps = gunFrame_ < 0 ? 0 : session.scene().time().fixedStepCount() - stepsAtGun_;
    result.racerCount = static_cast<int>(rm.racers.size());
    // Sorts a copy, so the race manager's own list keeps its order.
    std::vector<engine::GameObject*> byLane = rm.racers;
    std::sort(byLane.begin(), byLane.end(), [](engine::GameObject* a, engine::GameObject* b) {
        return a->getComponent<PlayerAttributes>()->lane <
               b->getComponent<PlayerAttributes>()->lane;
    });
    for (engine::GameObject* racer : byLane) {
        auto& att = *racer->getComponent<PlayerAttributes>();
        const auto& anim = *racer->getComponent<PlayerAnimationV2>();
        HeadlessRacerResult line;
        line.name = att.racerName;
        line.id = att.id;
        line.kind = std::string(RaceVocabulary::RacerKindOfTag(racer->tag));
        line.lane = att.lane;
        line.time = anim.finished ? att.finishTime : -1.0f;
        line.energy = anim.energy;
        if (anim.finished) {
            // The path length counts ticks of 0.01 s, so a finisher with 1000 of them crossed at
            // 10.0 s.
            line.crossingTime = static_cast<float>(att.pathLength) / measures::kTicksPerSecond;
            if (settings_.encodeGhosts) {
                // This writes to the racer's personal bests, which is why att is not const and why
                // result() is more than a read.
                line.ghostText = finisherGhostText(att, settings_.raceEvent);
            }
        }
        result.racers.push_back(std::move(line));
    }
    // The null check covers a field without a player, which reports not finished and a time of -1.
    result.playerFinished = rm.playerAnim != nullptr && rm.playerAnim->finished;
    result.playerTime = result.playerFinished ? rm.playerAtt->finishTime : -1.0f;
    const ResultSheet& sheet = session_->resultSheet();
    for (const engine::Text* part :
         {sheet.resultsText_eventHeader, sheet.resultsText_wrAndPb, sheet.resultsText_results}) {
        result.sheet += part->text + "\n";
        result.plainSheet += engine::stripTags(part->text) + "\n";
    }
    return result;
}

HeadlessRaceResult runHeadlessRace(const HeadlessRaceSettings& settings) {
    HeadlessRace race(settings);
    // The work is all in step(); the loop ends when it returns false, and a run that was cut short
    // still gives a result.
    while (race.step()) {
    }
    return race.result();
}

}  // namespace game
