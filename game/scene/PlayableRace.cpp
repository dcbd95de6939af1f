/*
 * Assembles a playable race and runs its loop from countdown to result sheet. The PlayableRace
 * constructor builds the ground, HUD, sounds and controls, wires them to one RaceStage, makes the
 * racer templates and starts the first race. From then on the stage's update drives the flow:
 * input, a pending restart, the countdown, the gun, then the script and HUD effects. RaceManager
 * calls back into the stage through the interfaces it implements, for false starts, results and
 * camera focus. Keys, on-screen buttons and the script end in the same leg operations. Templates
 * outlive a race, while the racers made from them are replaced at every start.
 */
#include "game/scene/PlayableRace.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/random/Random.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiDriver.h"
#include "game/race/CountdownController.h"
#include "game/race/RaceManager.h"
#include "game/race/ResultSheet.h"
#include "game/scene/RaceGround.h"
#include "game/scene/RaceSounds.h"
#include "game/scene/RacerTemplate.h"
#include "game/sim/Controls.h"
#include "game/sim/HurdleFeedback.h"
#include "game/sim/HurdleManager.h"

namespace game {
namespace {

// Bot i carries flag 10 + i; the player's template has flag 0.
constexpr std::int32_t kBotFlagBase = 10;
/// The scripted player's reaction (a press in the first fixed steps after the gun would be
/// a false start) and its frames per leg.
constexpr int kScriptReactionFrames = 10;
constexpr int kScriptStrideFrames = 6;
/// Every race button ignores a press this soon after the last one it accepted.
constexpr double kButtonRepeatSeconds = 0.5;
/// How long "GO!" stays up after the gun, in unscaled seconds.
constexpr double kGoCaptionSeconds = 0.8;
/// How long a hurdle flash takes to fade, in unscaled seconds.
constexpr double kHurdleFlashSeconds = 0.35;
/// Pointer ids of the scripted player's two legs, apart from the mouse and fingers.
constexpr int kScriptRightPointer = engine::ui::kDriverPointerId;
constexpr int kScriptLeftPointer = engine::ui::kDriverPointerId + 1;

/// Kit colours by racer (the player first): top, bottoms, shoes. The racer record carries
/// them as its clothing tints.
struct Kit {
    TintColor top;
    TintColor bottoms;
    TintColor shoes;
};
constexpr std::array<Kit, 8> kKits{{
    {{0.9f, 0.12f, 0.1f}, {0.1f, 0.1f, 0.14f}, {1.0f, 0.85f, 0.1f}},
    {{0.1f, 0.35f, 0.85f}, {0.08f, 0.12f, 0.35f}, {0.95f, 0.95f, 0.95f}},
    {{0.1f, 0.65f, 0.3f}, {0.95f, 0.95f, 0.95f}, {0.1f, 0.1f, 0.1f}},
    {{1.0f, 0.6f, 0.05f}, {0.1f, 0.1f, 0.1f}, {0.2f, 0.6f, 1.0f}},
    {{0.95f, 0.95f, 0.95f}, {0.8f, 0.1f, 0.2f}, {0.9f, 0.2f, 0.2f}},
    {{0.55f, 0.2f, 0.7f}, {0.2f, 0.2f, 0.25f}, {0.95f, 0.95f, 0.95f}},
    {{1.0f, 0.9f, 0.15f}, {0.05f, 0.3f, 0.15f}, {0.1f, 0.1f, 0.1f}},
    {{0.1f, 0.75f, 0.8f}, {0.1f, 0.1f, 0.1f}, {1.0f, 0.4f, 0.7f}},
}};
/// Skin tones, assigned round the field.
constexpr std::array<TintColor, 4> kSkins{{
    {0.82f, 0.70f, 0.48f},
    {0.45f, 0.30f, 0.2f},
    {0.93f, 0.78f, 0.65f},
    {0.62f, 0.44f, 0.3f},
}};

// Builds one inactive racer to serve as a pattern for setupRace. The kind picks both the back-end
// template and the attribute setting: bots get random ones, the player the defaults. The index
// picks the colours.
engine::GameObject& makeTemplate(engine::Scene& scene, engine::GameObject& parent,
                                 const std::string& kind, const std::string& name, int flag,
                                 std::size_t index) {
    engine::GameObject& t = makeRacerFromTemplate(scene, name, kind + " (Back End)");
    t.setParent(&parent);
    auto& att = *t.getComponent<PlayerAttributes>();
    att.racerName = name;
    att.flagNumber = flag;
    const int setting = kind == "Bot" ? PlayerAttributes::RANDOM : PlayerAttributes::DEFAULT;
    att.setBodyProportions(setting, -1);
    att.setStats(setting, -1);
    att.setAnimations(setting, -1);
    att.setPaths(PlayerAttributes::DEFAULT_PATH_LENGTH);
    att.pathLength = PlayerAttributes::DEFAULT_PATH_LENGTH;
    // Both tables wrap round, so a field larger than either still gets colours. Index 9 takes kit
    // 1 and skin 1, and index 4 is the first to repeat a skin.
    const Kit& kit = kKits[index % kKits.size()];
    att.topRGB = kit.top;
    att.sleeveRGB = kit.top;
    att.bottomsRGB = kit.bottoms;
    att.shoesRGB = kit.shoes;
    att.socksRGB = {0.95f, 0.95f, 0.95f};
    att.dummyRGB = kSkins[index % kSkins.size()];
    att.faceRGB = att.dummyRGB;
    t.setActive(false);
    return t;
}

}  // namespace

/// The main controller of the playable loop: watches the countdown, shows the race screen at
/// the gun and the result sheet at the player's finish, reruns the field after a false start,
/// maps the keys onto the same operations as the leg buttons, and plays the script.
class RaceStage : public engine::Component,
                  public RaceFlow,
                  public RaceScreens,
                  public SetupChoices,
                  public DeviceClock,
                  public RaceCamera,
                  public HurdleFeedback {
  public:
    enum class Leg { Right, Left };
    /// The one camera mode until the camera modes exist: from the side.
    static constexpr int SIDE_CAMERA_MODE = 0;

    // These pointers are not owned. The PlayableRace constructor sets them before the first
    // startRace, which uses the manager, countdown, controls, sounds and HUD without null checks.
    RaceManager* rm = nullptr;
    CountdownController* countdown = nullptr;
    Controls* controls = nullptr;
    RaceSounds* sounds = nullptr;
    const RaceHud* hud = nullptr;
    const engine::Input* input = nullptr;
    PlayableRaceSettings settings;
    // The player's template comes first, matching playerIndex; the bots follow.
    std::vector<engine::GameObject*> templates;
    RaceEvent raceEvent = RaceVocabulary::RACE_EVENT_100M;
    bool onCountdownScreen = false;
    // A request that the next check in update consumes, so several requests before it lead to one
    // restart.
    bool restartDue = false;
    bool quit = false;
    int falseStarts = 0;
    // -1 until the gun, 0 in the frame of the gun, then one more per update until the next start.
    // The script is timed by this count, not by seconds.
    int framesSinceGun = -1;
    // Negative means no caption is waiting to be hidden; hurdleFlashAt uses the same convention.
    double goShownAt = -1.0;
    // Far in the past, so the first press is accepted even at time zero.
    double lastButtonPress = -1e9;
    double hurdleFlashAt = -1.0;
    float hurdleFlashFrom = 0.0f;
    ScriptedLegs scriptLegs;
    // Key state of the last frame, right leg at index 0 and left at 1, used to detect changes.
    std::array<bool, 2> keyHeld{};
    engine::GameObject* cameraFocus = nullptr;

    // Tears down the running race and begins a new countdown; it works from every phase. Pending
    // false-start and countdown activity is cancelled before the racers go, and the countdown
    // starts last, when the new field and the HUD are ready. The false-start tally is left alone.
    void startRace(bool newLanes) {
        rm->FalseStartCancel();
        countdown->cancelCountdown();
        scene().time().setTimeScale(1.0f);
        for (engine::GameObject* racer : rm->racers) {
            scene().destroy(*racer);
        }
        // Lets go of the script's buttons before the controls are hidden, so no leg stays pressed
        // into the new race.
        releaseScript();
        controls->StopFlashControls();
        controls->Hide();
        hud->resultsPanel->setActive(false);
        hud->splitPanel->setActive(false);
        hud->notice->text.clear();
        rm->setupRace(templates, raceEvent, RaceVocabulary::RACE_MODE_LIVE, newLanes);
        // Must follow setupRace: the racer that the camera followed so far has been destroyed
        // above.
        cameraFocus = rm->player;
        sounds->reset();
        onCountdownScreen = true;
        framesSinceGun = -1;
        goShownAt = -1.0;
        hud->countdown->setActive(true);
        hud->eventTitle->text = "<b>" + RaceVocabulary::RaceEventToString(raceEvent) + "</b>";
        countdown->startCountdown(RaceVocabulary::RACE_MODE_LIVE);
    }

    void legDown(Leg leg) {
        // The first press of either leg ends the flashing hint that goRaceScreen started.
        controls->StopFlashControls();
        if (leg == Leg::Right) {
            controls->OnRightPress();
            controls->UpdateRightColor(true);
        } else {
            controls->OnLeftPress();
            controls->UpdateLeftColor(true);
        }
    }
    void legUp(Leg leg) {
        if (leg == Leg::Right) {
            controls->OnRightRelease();
            controls->UpdateRightColor(false);
        } else {
            controls->OnLeftRelease();
            controls->UpdateLeftColor(false);
        }
    }

    /// A race button's press, unless it comes too soon after the last accepted one.
    bool acceptButtonPress() {
        const double now = scene().time().unscaledTime();
        if (now - lastButtonPress < kButtonRepeatSeconds) {
            return false;
        }
        // Only accepted presses move this mark, so rapid tapping cannot lock the button out:
        // presses at 1.0, 1.3 and 1.6 s are accepted, refused and accepted. Unscaled time keeps
        // the gap the same under a changed time scale.
        lastButtonPress = now;
        return true;
    }

    void chooseEvent(RaceEvent e) {
        raceEvent = e;
        startRace(true);
    }

    void update() override {
        // Keys come first, so a restart asked for by a key happens in this same frame.
        readKeys();
        if (restartDue) {
            // Cleared before the call, so a request raised while the race is being set up is kept
            // for the next frame.
            restartDue = false;
            startRace(false);
        }
        if (onCountdownScreen) {
            if (countdown->state == CountdownController::SET) {
                rm->raceStatus = RaceVocabulary::STATUS_SET;
            }
            // Written before the finished test, because goRaceScreen replaces it with the GO
            // caption in the same frame.
            hud->countdownText->text =
                countdown->state == CountdownController::MARKS ? "On your marks" : "Set";
            if (countdown->finished) {
                goRaceScreen();
            }
        } else if (framesSinceGun >= 0) {
            // Skipped in the frame of the gun, as the branch above ran instead; the script
            // therefore sees a 0 first.
            ++framesSinceGun;
        }
        if (goShownAt >= 0.0 && scene().time().unscaledTime() - goShownAt > kGoCaptionSeconds) {
            hud->countdown->setActive(false);
            goShownAt = -1.0;
        }
        playScript();
        fadeHurdleFlash();
        if (rm->playerEmc != nullptr) {
            // Energy runs on a scale of 100 while the fill amount is a fraction: 50 fills half the
            // bar.
            hud->energyFill->setFillAmount(rm->playerEmc->energy / 100.0f);
        }
    }

    void readKeys() {
        using engine::Key;
        if (input == nullptr) {
            return;
        }
        if (input->getKeyDown(Key::Escape)) {
            quit = true;
        }
        if (input->getKeyDown(Key::R)) {
            restartDue = true;
        }
        for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
            // Event value 0 lies on Digit1, value 1 on the next key and so on, so this mapping
            // depends on the event values being consecutive from zero.
            const auto key = static_cast<Key>(static_cast<int>(Key::Digit1) + e);
            if (input->getKeyDown(key)) {
                raceEvent = e;
                restartDue = true;
            }
        }
        // With a script running, the leg and hurdle keys are ignored so they cannot disturb it;
        // quit, restart and event keys above still work.
        if (settings.script) {
            return;
        }
        // Two keys serve each leg and count as one: letting go of L while the right arrow is still
        // down is no release.
        const std::array<bool, 2> held{input->getKey(Key::L) || input->getKey(Key::RightArrow),
                                       input->getKey(Key::A) || input->getKey(Key::LeftArrow)};
        for (std::size_t i = 0; i < held.size(); ++i) {
            // Acts only on a change, so a held key gives one press and one release instead of a
            // press per frame.
            if (held[i] != keyHeld[i]) {
                keyHeld[i] = held[i];
                const Leg leg = i == 0 ? Leg::Right : Leg::Left;
                held[i] ? legDown(leg) : legUp(leg);
            }
        }
        // One key works the hurdle input of both legs, which on screen are two separate drags.
        if (input->getKeyDown(Key::Space)) {
            controls->OnHurdleDragRight();
            controls->OnHurdleDragLeft();
        }
        if (input->getKeyUp(Key::Space)) {
            controls->OnHurdleReleaseRight();
            controls->OnHurdleReleaseLeft();
        }
    }

    /// The script presses the leg buttons themselves, so it takes the on-screen path.
    void playScript() {
        if (!settings.script || hud->resultsPanel->activeInHierarchy()) {
            return;
        }
        // Asked before the visibility test, so the script is also called during the countdown,
        // with -1, and must accept that value.
        const ScriptedLegs want = settings.script(framesSinceGun);
        if (!hud->controlsButtons->activeInHierarchy()) {
            return;
        }
        const auto apply = [this](bool wanted, bool& current, const char* name, int pointer) {
            if (wanted == current) {
                return;
            }
            const bool ok = wanted ? engine::ui::pressButton(scene(), name, pointer)
                                   : engine::ui::releaseButton(scene(), name, pointer);
            // If the button did not take the event, the old state stays and the same change is
            // tried again next frame.
            current = ok ? wanted : current;
        };
        apply(want.right, scriptLegs.right, hud_names::RIGHT_LEG_BUTTON, kScriptRightPointer);
        apply(want.left, scriptLegs.left, hud_names::LEFT_LEG_BUTTON, kScriptLeftPointer);
    }

    // Releases only the legs the script holds, through the buttons, so the usual release handlers
    // run. The record is cleared whatever the buttons answer.
    void releaseScript() {
        if (scriptLegs.right) {
            static_cast<void>(engine::ui::releaseButton(scene(), hud_names::RIGHT_LEG_BUTTON,
                                                        kScriptRightPointer));
        }
        if (scriptLegs.left) {
            static_cast<void>(
                engine::ui::releaseButton(scene(), hud_names::LEFT_LEG_BUTTON, kScriptLeftPointer));
        }
        scriptLegs = {};
    }

    void goRaceScreen() override {
        onCountdownScreen = false;
        // Starts the frame count that the script's reaction delay is measured from.
        framesSinceGun = 0;
        // The status is set before the racers are set off, so code run by setOffRacers already
        // finds the race under way.
        rm->raceStatus = RaceVocabulary::STATUS_GO;
        rm->setOffRacers();
        hud->countdownText->text = "<color=#ffc72e><b>GO!</b></color>";
        goShownAt = scene().time().unscaledTime();
        controls->Show();
        controls->StartFlashControls();
        sounds->playBlockExit();
    }
    void restartRace() override {
        ++falseStarts;
        // Only requests the restart. Starting at once would destroy the racers while the caller is
        // still inside its own call.
        restartDue = true;
    }
    // The notice stays up until startRace clears it; the end of the flash does nothing here.
    void FalseStartFlashStart() override { hud->notice->text = "<b>False start!</b>"; }
    void FalseStartFlashEnd() override {}
    void CelebratoryFlashStart() override {}
    int playerIndex() const override { return 0; }

    void showResultsScreen() override {
        // Done while the leg buttons are still shown; playScript then stays idle as long as the
        // results panel is visible.
        releaseScript();
        controls->StopFlashControls();
        controls->Hide();
        hud->resultsPanel->setActive(true);
        hud->splitPanel->setActive(false);
        sounds->playFinish();
    }
    // There is no setup screen in this loop, so leaving for it is reported as a request to quit.
    void goSetupScreen() override { quit = true; }
    void clearListAndObjects(std::vector<engine::GameObject*>& list) override {
        for (engine::GameObject* racer : list) {
            // Destroys the objects before emptying the list, since the list holds the pointers
            // needed to reach them.
            scene().destroy(*racer);
        }
        list.clear();
    }
    void addTask(int) override {}
    bool HasRequestedAppStoreReview() const override { return true; }

    void setCameraFocus(engine::GameObject* target, int) override { cameraFocus = target; }
    void setCameraFocusOnStart() override { cameraFocus = rm->player; }
    engine::GameObject* currentTarget() const override { return cameraFocus; }
    int currentCameraMode() const override { return SIDE_CAMERA_MODE; }
    int replayCameraMode() const override { return SIDE_CAMERA_MODE; }

    void ScreenFlashHurdle(const engine::Color& colour, float strength) override {
        // The strength becomes the starting opacity. A new hit during a fade overwrites strength
        // and time, so the flash starts afresh instead of adding up.
        hud->hurdleFlash->color = engine::Color{colour.r, colour.g, colour.b, strength};
        hurdleFlashFrom = strength;
        hurdleFlashAt = scene().time().unscaledTime();
    }
    void PlaySound(int soundId) override { sounds->PlaySound(soundId); }

    /// The hurdle flash fades out from the strength it was given.
    void fadeHurdleFlash() {
        if (hurdleFlashAt < 0.0) {
            return;
        }
        const double since = scene().time().unscaledTime() - hurdleFlashAt;
        // Linear fade from 1 to 0: a flash of strength 0.8 is at half after 0.175 s, giving an
        // alpha of 0.4.
        const float left = 1.0f - static_cast<float>(since / kHurdleFlashSeconds);
        // The clamp matters in the last frame, which usually lands past the end and would
        // otherwise leave a negative alpha.
        hud->hurdleFlash->color.a = hurdleFlashFrom * std::max(left, 0.0f);
        if (left <= 0.0f) {
            hurdleFlashAt = -1.0;
        }
    }

    int opponentType() const override { return 1; }
    float opponentDifficulty() const override { return settings.opponentDifficulty; }
    int currentSecond() const override { return settings.clockSecond; }
    std::string dateText() const override { return "1/1/2024"; }
};

// Alternates the legs in blocks of six frames after the reaction time: nothing up to frame 9,
// right in 10 to 15, left in 16 to 21, then right again. From frame 10 on exactly one leg is down.
// The -1 of the countdown falls under the reaction test.
ScriptedLegs scriptedPlayer(int framesSinceGun) {
    if (framesSinceGun < kScriptReactionFrames) {
        return {};
    }
    const bool right = (framesSinceGun - kScriptReactionFrames) / kScriptStrideFrames % 2 == 0;
    return {right, !right};
}

PlayableRace::PlayableRace(const PlayableRaceSettings& settings)
    : scene_(std::make_unique<engine::Scene>()) {
    engine::PreferenceStore* store = settings.store;
    if (store == nullptr) {
        // Without a store from the caller, the race keeps its preferences in memory and owns that
        // store itself; a store passed in remains the caller's and must outlive the race.
        ownStore_ = std::make_unique<engine::PreferenceStore>(":memory:");
        store = ownStore_.get();
    }
    engine::Scene& scene = *scene_;
    // Refreshes the input at the start of a frame, so the key edges read in the stage's update
    // belong to that frame. The hook holds this object's address, as the stage does with hud_ and
    // input_, so the object must stay where it was built.
    scene.addFrameStartHook([this] { input_.update(); });

    const RaceGround ground = buildRaceGround(scene, *store);
    rm_ = ground.rm;
    RaceManager& rm = *rm_;

    hud_ = buildRaceHud(scene);
    rm.clockText = hud_.clockText;
    rm.speedText = hud_.speedText;
    ground.track.splits->splitUI = hud_.splitPanel;
    ground.track.splits->splitText = hud_.splitText;

    auto& sheet = scene.createObject("ResultSheet").addComponent<ResultSheet>();
    sheet.rm = &rm;
    sheet.resultsText_eventHeader = hud_.resultsHeader;
    sheet.resultsText_wrAndPb = hud_.resultsRecords;
    sheet.resultsText_results = hud_.resultsList;
    rm.results = &sheet;

    engine::GameObject& soundObject = scene.createObject("Sound");
    auto& sounds = soundObject.addComponent<RaceSounds>();
    sounds.rm = &rm;
    // Effects and crowd get separate sources on separate objects, so one can play without taking
    // over the other's source.
    effects_ = &soundObject.addComponent<engine::AudioSource>();
    sounds.effects = effects_;
    sounds.crowd = &scene.createObject("Crowd").addComponent<engine::AudioSource>();
    rm.sound = &sounds;

    auto& controls = scene.createObject("Controls").addComponent<Controls>();
    controls.controlsButtons = hud_.controlsButtons;
    controls.right = hud_.rightLeg;
    controls.left = hud_.leftLeg;
    auto& countdown = scene.createObject("CountdownController").addComponent<CountdownController>();
    countdown.sound = &sounds;

    stage_ = &scene.createObject("Stage").addComponent<RaceStage>();
    RaceStage& stage = *stage_;
    stage.rm = &rm;
    stage.countdown = &countdown;
    stage.controls = &controls;
    stage.sounds = &sounds;
    stage.hud = &hud_;
    stage.input = &input_;
    stage.settings = settings;
    stage.raceEvent = settings.raceEvent;
    // One stage fills five roles of the manager, and hurdle feedback besides. They must be set
    // before startRace below, which already runs setupRace.
    rm.gc = &stage;
    rm.screens = &stage;
    rm.setupChoices = &stage;
    rm.deviceClock = &stage;
    rm.cameraController = &stage;
    ground.hurdles->feedback = &stage;

    using Leg = RaceStage::Leg;
    for (auto [button, leg] :
         {std::pair{hud_.rightLeg, Leg::Right}, std::pair{hud_.leftLeg, Leg::Left}}) {
        // The init-capture gives the listener its own copy of the leg; a structured binding cannot
        // be captured by plain name before C++20, and a reference would dangle after the loop.
        button->onPointerDown.addListener([&stage, leg = leg] { stage.legDown(leg); });
        button->onPointerUp.addListener([&stage, leg = leg] { stage.legUp(leg); });
    }
    hud_.rightLeg->onDrag.addListener([&controls] { controls.OnHurdleDragRight(); });
    hud_.rightLeg->onDragEnd.addListener([&controls] { controls.OnHurdleReleaseRight(); });
    hud_.leftLeg->onDrag.addListener([&controls] { controls.OnHurdleDragLeft(); });
    hud_.leftLeg->onDragEnd.addListener([&controls] { controls.OnHurdleReleaseLeft(); });
    for (RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        // Indexed by event value, so the HUD needs a button for every event in the array, in value
        // order.
        hud_.eventButtons[static_cast<std::size_t>(e)]->onClick.addListener([&stage, e] {
            if (stage.acceptButtonPress()) {
                stage.chooseEvent(e);
            }
        });
    }

    engine::GameObject& backEnd = scene.createObject("RacersBackEnd");
    // Reseeded before the templates are made, so whatever draws on the shared generator from here
    // on repeats for the same seed, number of bots and sequence of play.
    engine::sharedRandom().reseed(settings.seed);
    // Has to be pushed first: playerIndex answers 0, and index 0 also selects the player's kit.
    stage.templates.push_back(&makeTemplate(scene, backEnd, "Player", settings.playerName, 0, 0));
    for (int i = 0; i < settings.bots; ++i) {
        // Shifted by one because the player took index 0: the first bot is "Bot 1" with flag 10
        // and kit 1. Zero bots leave the player alone on the track.
        const auto index = static_cast<std::size_t>(i + 1);
        stage.templates.push_back(&makeTemplate(
            scene, backEnd, "Bot", "Bot " + std::to_string(i + 1), kBotFlagBase + i, index));
    }
    // Comes last, as it uses the templates and the wiring above; a new PlayableRace is therefore
    // already in its countdown.
    stage.startRace(true);
}

PlayableRace::~PlayableRace() = default;

void PlayableRace::runFrame(double seconds) {
    scene_->runFrame(seconds);
}

void PlayableRace::restart() {
    // Takes effect at once, unlike the restart key, so call it between frames and not from inside
    // one.
    stage_->startRace(false);
}

void PlayableRace::chooseEvent(RaceEvent raceEvent) {
    // Goes past the repeat guard of the on-screen event buttons, so each call restarts the race.
    stage_->chooseEvent(raceEvent);
}

RaceEvent PlayableRace::currentEvent() const {
    return stage_->raceEvent;
}

PlayableRace::Phase PlayableRace::phase() const {
    // Tested first, so the countdown wins over the panel. After it, the results panel alone
    // separates racing from results, and a false start counts as racing until the restart has run.
    if (stage_->onCountdownScreen) {
        return Phase::Countdown;
    }
    return hud_.resultsPanel->activeSelf() ? Phase::Results : Phase::Racing;
}

bool PlayableRace::quitRequested() const {
    // Once set it stays set, even through a restart; the caller has to poll it and end the loop.
    return stage_->quit;
}

int PlayableRace::falseStarts() const {
    // Counts over the whole life of this object, across restarts and changes of event.
    return stage_->falseStarts;
}

const engine::GameObject* PlayableRace::cameraTarget() const {
    // Each start destroys the racers and picks a new focus, so fetch this afresh every frame
    // instead of keeping the pointer.
    return stage_->cameraFocus;
}

}  // namespace game
