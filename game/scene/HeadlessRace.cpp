/*
 * Runs a whole race without a display and returns times, hurdle counts and the result sheet's
 * text. runHeadlessRace builds the ground, the sheet and a stage that plays the part of screens,
 * setup choices and clock, fills a list of racer templates, and then steps frames, feeding
 * scripted presses before each one. The stage turns countdown states into race statuses; the loop
 * learns of the gun from onCountdownScreen and of a false start from restartDue. Seed, clock
 * second, date and frame time come from settings or constants, not from the device.
 */
#include "game/scene/HeadlessRace.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/store/PreferenceStore.h"
#include "engine/text/RichText.h"
#include "engine/ui/Text.h"
#include "game/race/CountdownController.h"
#include "game/race/RaceManager.h"
#include "game/race/ResultSheet.h"
#include "game/race/UserRecords.h"
#include "game/scene/HeadlessGhosts.h"
#include "game/scene/HurdleSets.h"
#include "game/scene/RaceGround.h"
#include "game/scene/RacerTemplate.h"
#include "game/scene/RandomBot.h"
#include "game/scene/WorldMeasures.h"
#include "game/sim/Controls.h"
#include "game/sim/HurdleFeedback.h"
#include "game/sim/HurdleManager.h"

namespace game {
namespace {

/// The default script: the first press this many frames after the gun (a reaction of about
/// 0.17 s; a press in the first two fixed steps after the gun would be a false start), then
/// this many frames per leg.
constexpr int kDefaultReactionFrames = 10;
constexpr int kDefaultStrideFrames = 6;
/// The flag the headless player wears (the flag chooser's default).
constexpr std::int32_t kPlayerFlag = 73;

/// What the main controller does around a headless race: it watches the countdown, shows
/// the race screen at the gun, reruns the field after a false start and ends the race.
class HeadlessStage : public engine::Component,
                      public RaceFlow,
                      public RaceScreens,
                      public SetupChoices,
                      public DeviceClock,
                      public HurdleFeedback {
  public:
    RaceManager* rm = nullptr;
    CountdownController* countdown = nullptr;
    const HeadlessRaceSettings* settings = nullptr;
    // The player's template comes first when there is one. The list is kept across restarts, while
    // the racers in the race manager are destroyed.
    std::vector<engine::GameObject*> templates;
    // True from startRace until the gun; runHeadlessRace reads the change to false as the gun.
    bool onCountdownScreen = false;
    bool restartDue = false;
    int falseStarts = 0;
    int greenFlashes = 0;
    int yellowFlashes = 0;

    // A countdown or false start still in progress is cancelled before the old racers are
    // destroyed, so neither goes on with racers that are gone. The new field comes from the same
    // templates.
    void startRace(bool newLanes) {
        rm->FalseStartCancel();
        countdown->cancelCountdown();
        for (engine::GameObject* racer : rm->racers) {
            scene().destroy(*racer);
        }
        rm->setupRace(templates, settings->raceEvent, RaceVocabulary::RACE_MODE_LIVE, newLanes);
        onCountdownScreen = true;
        countdown->startCountdown(RaceVocabulary::RACE_MODE_LIVE);
    }

    void update() override {
        if (!onCountdownScreen) {
            return;
        }
        if (countdown->state == CountdownController::SET) {
            rm->raceStatus = RaceVocabulary::STATUS_SET;
        }
        if (countdown->finished) {
            goRaceScreen();
        }
    }

    void goRaceScreen() override {
        onCountdownScreen = false;
        rm->raceStatus = RaceVocabulary::STATUS_GO;
        rm->setOffRacers();
    }
    // Only marks the restart. The loop in runHeadlessRace rebuilds the field between frames, so
    // racers are not destroyed while a frame is still updating them.
    void restartRace() override {
        ++falseStarts;
        restartDue = true;
    }
    void FalseStartFlashStart() override {}
    void FalseStartFlashEnd() override {}
    void CelebratoryFlashStart() override {}
    int playerIndex() const override { return 0; }

    void showResultsScreen() override {}
    void goSetupScreen() override {}
    void clearListAndObjects(std::vector<engine::GameObject*>& list) override { list.clear(); }
    void addTask(int) override {}
    bool HasRequestedAppStoreReview() const override { return true; }

    // A clearance flashes green; a touch flashes yellow (red and green both up).
    void ScreenFlashHurdle(const engine::Color& colour, float) override {
        ++(colour.r > 0.5f ? yellowFlashes : greenFlashes);
    }
    void PlaySound(int) override {}

    int opponentType() const override { return 1; }
    float opponentDifficulty() const override { return settings->opponentDifficulty; }
    int currentSecond() const override { return settings->clockSecond; }
    std::string dateText() const override { return "1/1/2024"; }
};

engine::Text& textWidget(engine::Scene& scene, const char* name) {
    return scene.createObject(name).addComponent<engine::Text>();
}

/// The player's racer: the default custom racer with the given name.
engine::GameObject& makePlayerTemplate(engine::Scene& scene, engine::GameObject& parent,
                                       const std::string& name) {
    engine::GameObject& t =
        makeRacerFromTemplate(scene, name, std::string(RaceVocabulary::PLAYER_BACK_END_TAG));
    t.setParent(&parent);
    auto& att = *t.getComponent<PlayerAttributes>();
    att.racerName = name;
    att.flagNumber = kPlayerFlag;
    att.setBodyProportions(PlayerAttributes::DEFAULT, -1);
    att.setStats(PlayerAttributes::DEFAULT, -1);
    att.setAnimations(PlayerAttributes::DEFAULT, -1);
    att.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    att.pathLength = PlayerAttributes::DEFAULT_PATH_LENGTH;
    t.setActive(false);
    return t;
}

// Height is left out, so the rise and fall over a hurdle adds nothing to the metres run.
float horizontalDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec2{b.x - a.x, b.z - a.z});
}

// Legs alternate in blocks of 6 frames from frame 10 on: right for 10 to 15, left for 16 to 21,
// and so on. Frame 17 gives (17 - 10) / 6 = 1, which is odd, so left. The -1 passed before the gun
// is below the reaction limit and presses nothing.
ScriptedLegs defaultLegs(int framesSinceGun) {
    if (framesSinceGun < kDefaultReactionFrames) {
        return {};
    }
    const bool right = (framesSinceGun - kDefaultReactionFrames) / kDefaultStrideFrames % 2 == 0;
    return {right, !right};
}

}  // namespace

// The returned function holds its own copy of the distances, so it stays valid after this call.
// Both ends of a window count: with before 2 and after 1, a hurdle at 45 m gives true from 43 to
// 46. An event without a hurdle set has an empty list and gives false everywhere.
std::function<bool(float metresRun)> hurdleScript(RaceEvent event, float before, float after) {
    const hurdle_measures::HurdleSetMeasures* set = hurdle_measures::ForEvent(event);
    const std::vector<float> hurdles =
        set != nullptr ? hurdle_measures::HurdleDistances(*set) : std::vector<float>{};
    return [hurdles, before, after](float metresRun) {
        return std::any_of(hurdles.begin(), hurdles.end(), [&](float at) {
            return metresRun >= at - before && metresRun <= at + after;
        });
    };
}

HeadlessRaceResult runHeadlessRace(const HeadlessRaceSettings& settings) {
    // Declared before the scene, so it is destroyed after the objects that were built with a
    // reference to it. The in-memory store starts empty, so no bests carry over from another run.
    std::unique_ptr<engine::PreferenceStore> ownStore;
    engine::PreferenceStore* store = settings.store;
    if (store == nullptr) {
        ownStore = std::make_unique<engine::PreferenceStore>(":memory:");
        store = ownStore.get();
    }

    engine::Scene scene;
    const RaceGround ground = buildRaceGround(scene, *store);
    RaceManager& rm = *ground.rm;

    // lookups stays null, so the header counts the records as failed and has nothing to wait for;
    // censor stays null too, so names appear unmasked.
    auto& sheet = scene.createObject("ResultSheet").addComponent<ResultSheet>();
    sheet.rm = &rm;
    sheet.resultsText_eventHeader = &textWidget(scene, "ResultsHeader");
    sheet.resultsText_wrAndPb = &textWidget(scene, "ResultsRecords");
    sheet.resultsText_results = &textWidget(scene, "ResultsList");
    rm.results = &sheet;

    auto& controls = scene.createObject("Controls").addComponent<Controls>();
    auto& countdown = scene.createObject("Countdown").addComponent<CountdownController>();
    auto& stage = scene.createObject("Stage").addComponent<HeadlessStage>();
    stage.rm = &rm;
    stage.countdown = &countdown;
    stage.settings = &settings;
    rm.gc = &stage;
    rm.screens = &stage;
    rm.setupChoices = &stage;
    rm.deviceClock = &stage;
    ground.hurdles->feedback = &stage;

    engine::GameObject& backEnd = scene.createObject("RacersBackEnd");
    // Seeded before the first bot is made, so its random draws start from the given seed.
    engine::sharedRandom().reseed(settings.seed);
    rm.fixedBotDifficulty = settings.botDifficulty;
    if (!settings.withPlayer && !settings.botDifficulty) {
        // No player's record to measure the bots against: they run as for a new user.
        rm.fixedBotDifficulty =
            rm.calculateDifficulty(settings.raceEvent, UserRecords::DEFAULT_RECORD_TIME);
    }
    if (settings.withPlayer) {
        // Must be the first template, because the stage's playerIndex answers 0.
        stage.templates.push_back(&makePlayerTemplate(scene, backEnd, settings.playerName));
    }
    for (int i = 0; i < settings.bots; ++i) {
        stage.templates.push_back(&getRandomBot(scene, backEnd));
    }
    HeadlessRaceResult result;
    addGhostTemplates(scene, backEnd, settings, stage.templates, result.refusedGhosts);

    const auto legs = settings.input ? settings.input : defaultLegs;
    stage.startRace(true);
    int gunFrame = -1;
    std::int64_t stepsAtGun = 0;
    float metresRun = 0.0f;
    engine::Vec3 lastPlayerPosition{0.0f};
    for (; result.frames < HeadlessRaceSettings::MAX_FRAMES; ++result.frames) {
        // Handled before positions and presses, so this frame already belongs to the new
        // countdown. With a limit of 2, say, two restarts are run and the third false start ends
        // the loop.
        if (stage.restartDue) {
            stage.restartDue = false;
            if (stage.falseStarts > HeadlessRaceSettings::MAX_FALSE_STARTS) {
                break;
            }
            gunFrame = -1;
            stage.startRace(false);
        }
        if (rm.player != nullptr) {
            // Adding up the distance of each frame follows the bends, which a straight line from
            // the start would cut. The position is tracked before the gun too, so being placed at
            // the start adds no metres.
            const engine::Vec3 position = rm.player->position();
            metresRun = gunFrame < 0
                            ? 0.0f
                            : metresRun + horizontalDistance(lastPlayerPosition, position) /
                                              measures::kUnitsPerMetre;
            lastPlayerPosition = position;
        }
        // The gun fires inside runFrame, so it is seen here at the start of the next frame, which
        // gets sinceGun 0.
        if (gunFrame < 0 && !stage.onCountdownScreen) {
            gunFrame = result.frames;
            stepsAtGun = scene.time().fixedStepCount();
        }
        const int sinceGun = gunFrame < 0 ? -1 : result.frames - gunFrame;
        // Called in each frame, with -1 before the gun, so a script can also press too early and
        // bring about a false start.
        const ScriptedLegs l = legs(sinceGun);
        l.right ? controls.OnRightPress() : controls.OnRightRelease();
        l.left ? controls.OnLeftPress() : controls.OnLeftRelease();
        const bool drag = settings.hurdleInput && gunFrame >= 0 && settings.hurdleInput(metresRun);
        drag ? controls.OnHurdleDragRight() : controls.OnHurdleReleaseRight();
        scene.runFrame(engine::Time::kHeadlessFrameTime);
        if (settings.onFrame) {
            settings.onFrame(rm);
        }
        // Leaving here skips the loop's increment: a race that ends in the frame with index 600
        // reports 600 frames. Reaching MAX_FRAMES ends the loop as well, and racers still running
        // are then reported with a time of -1.
        if (rm.raceStatus == RaceVocabulary::STATUS_FINISHED) {
            break;
        }
    }

    result.falseStarts = stage.falseStarts;
    result.hurdlesCleared = stage.greenFlashes;
    result.hurdleHits = stage.yellowFlashes;
    result.raceSteps = gunFrame < 0 ? 0 : scene.time().fixedStepCount() - stepsAtGun;
    result.racerCount = static_cast<int>(rm.racers.size());
    // A copy is sorted, so the race manager's own order stays as it is.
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
            // pathLength is taken as a number of ticks, so dividing by the tick rate gives
            // seconds.
            line.crossingTime = static_cast<float>(att.pathLength) / kTicksPerSecond;
            line.ghostText = finisherGhostText(att, settings.raceEvent);
        }
        result.racers.push_back(std::move(line));
    }
    // Without a player playerAnim is null and the time becomes -1; playerAtt is read only after a
    // finish.
    result.playerFinished = rm.playerAnim != nullptr && rm.playerAnim->finished;
    result.playerTime = result.playerFinished ? rm.playerAtt->finishTime : -1.0f;
    for (const engine::Text* part :
         {sheet.resultsText_eventHeader, sheet.resultsText_wrAndPb, sheet.resultsText_results}) {
        result.sheet += part->text + "\n";
        result.plainSheet += engine::stripTags(part->text) + "\n";
    }
    return result;
}

}  // namespace game
