/*
 * Builds the scene of a whole game session and connects its parts by plain pointers. The
 * constructor creates the ground and screens first, then the race parts and the main controller,
 * and last the links that need both ends to exist. The install methods then replace or add outside
 * parts, each in all the places that hold it. After that startGame() starts the controller and
 * runFrame() drives the scene frame by frame. Installed parts are not owned here and must outlive
 * their use by the scene.
 */
#include "game/flow/RaceSession.h"

#include <random>

#include "engine/random/Random.h"
#include "engine/resources/TextResources.h"
#include "game/flow/GameCamera.h"
#include "game/flow/GlobalController.h"
#include "game/flow/KeyCatalogue.h"
#include "game/flow/LegControls.h"
#include "game/flow/NameInputWindowController.h"
#include "game/flow/OfflineServices.h"
#include "game/flow/ScreenPresenter.h"
#include "game/flow/SettingsManager.h"
#include "game/flow/SetupManager.h"
#include "game/flow/TaskManager.h"
#include "game/race/CountdownController.h"
#include "game/race/RaceManager.h"
#include "game/race/ResultSheet.h"
#include "game/scene/RaceGround.h"
#include "game/scene/RacerTemplate.h"
#include "game/sim/Controls.h"
#include "game/sim/HurdleManager.h"

namespace game {

// settings.store must not be null, and the store must outlive the session, which keeps a reference
// to it.
RaceSession::RaceSession(const RaceSessionSettings& settings)
    : store_(*settings.store),
      censor_(settings.readTexts ? engine::ProfanityCensor::load(engine::TextResources())
                                 : std::nullopt),
      scene_(std::make_unique<engine::Scene>()) {
    engine::Scene& scene = *scene_;
    // Input is read at the start of the frame, so the components see one state throughout it. The
    // hook captures this, so the session must stay at its address.
    scene.addFrameStartHook([this] { input_.update(); });
    FlowServices* services = settings.services;
    if (services == nullptr) {
        // The session owns this fallback; the controller gets only a pointer.
        offline_ = std::make_unique<OfflineServices>(store_);
        services = offline_.get();
    }

    const RaceGround ground = buildRaceGround(scene, store_);
    stadium_ = ground.track;
    rm_ = ground.rm;
    hurdles_ = ground.hurdles;
    RaceManager& rm = *rm_;
    const ScreenSet screens = buildScreens(scene);
    rm.clockText = screens.race.clockText;
    rm.speedText = screens.race.speedText;
    rm.cameraButton = &screens.race.cameraButton->gameObject();
    rm.racerViewCycleButtonLeft = &screens.race.racerViewLeftButton->gameObject();
    rm.racerViewCycleButtonRight = &screens.race.racerViewRightButton->gameObject();
    rm.skipReplayButton = &screens.race.skipReplayButton->gameObject();
    stadium_.splits->splitUI = screens.race.splitPanel;
    stadium_.splits->splitText = screens.race.splitText;

    sheet_ = &scene.createObject("ResultSheet").addComponent<ResultSheet>();
    sheet_->rm = &rm;
    // Null when texts are not read or the censor could not be loaded. Otherwise it points into
    // censor_, which must stay in place while the sheet and the race manager use it.
    sheet_->censor = censor_ ? &*censor_ : nullptr;
    rm.censor = sheet_->censor;
    sheet_->resultsText_eventHeader = screens.finish.header;
    sheet_->resultsText_wrAndPb = screens.finish.records;
    sheet_->resultsText_results = screens.finish.results;
    rm.results = sheet_;

    controls_ = &scene.createObject("Controls").addComponent<Controls>();
    bindLegButtons(screens.controls, *controls_);
    rm.controls = controls_;
    countdown_ = &scene.createObject("CountdownController").addComponent<CountdownController>();
    countdown_->_interface = screens.countdown.countdownInterface;
    camera_ = &scene.createObject("CameraController").addComponent<CameraFocus>();
    auto& tasks = scene.createObject("TaskManager").addComponent<TaskManager>();
    auto& buttonHandler = scene.createObject("ButtonHandler").addComponent<ButtonHandler>();
    buttonHandler.taskManager = &tasks;
    setup_ = &scene.createObject("SetupManager").addComponent<SetupManager>();
    setup_->store = &store_;
    setup_->editButton = &screens.setup.editButton->gameObject();
    setup_->playerButtonText = screens.setup.slotLabel;
    setup_->camera = camera_;
    // The button's position becomes its type: the first gets 0, the second 1. Reordering
    // opponentButtons therefore changes what each button stands for.
    for (std::size_t type = 0; type < screens.setup.opponentButtons.size(); ++type) {
        auto& colour =
            screens.setup.opponentButtons[type]->gameObject().addComponent<SetupButtonController>();
        colour.type = static_cast<std::int32_t>(type);
    }
    auto& nameWindow =
        scene.createObject("NameInputWindowController").addComponent<NameInputWindowController>();
    // The window's start() and update() use these pointers unchecked, so they are set before the
    // first frame runs.
    nameWindow.widgets = screens.nameWindow;

    gc_ = &scene.createObject("GlobalController").addComponent<GlobalController>();
    GlobalController& gc = *gc_;
    gc.racerFactory = makeRacerFromTemplate;
    gc.store = &store_;
    gc.services = services;
    gc.deviceClock = settings.clock;
    gc.raceManager = &rm;
    gc.racersBackEndHolder = &scene.createObject("RacersBackEnd");
    gc.taskManager = &tasks;
    gc.buttonHandler = &buttonHandler;
    gc.countdownController = countdown_;
    gc.setupManager = setup_;
    gc.nameInputWindow = &nameWindow;
    gc.controls = controls_;
    gc.cameraController = camera_;
    gc.input = &input_;
    // The controller keeps its own copy, and that is the one screens() returns; the local set ends
    // with the constructor.
    gc.screens = screens;
    gc.coverTransitions = settings.coverTransitions;

    // The race manager and the controller point at each other, so this half waits until the
    // controller exists. The controller fills two roles for it, gc and screens.
    rm.gc = &gc;
    rm.screens = &gc;
    rm.setupChoices = setup_;
    rm.deviceClock = settings.clock;
    rm.cameraController = camera_;
    hurdles_->feedback = &gc;

    auto& legInputs = scene.createObject("LegInputs").addComponent<LegInputs>();
    legInputs.input = &input_;
    legInputs.controls = controls_;
    // A pointer to the controller's bindings, so a key changed there reaches the leg inputs
    // without being passed on.
    legInputs.keys = &gc.keyBindings;
    auto& presenter = scene.createObject("ScreenPresenter").addComponent<ScreenPresenter>();
    presenter.gc = &gc;
    presenter.raceManager = &rm;
    presenter.setupManager = setup_;
    presenter.countdown = countdown_;
    presenter.store = &store_;
    buildInterfaceManagers(settings);
    bindButtons();
    bindNavigation();
    // Reseeded at the end, so random draws made while building do not shift the sequence a given
    // seed produces. The random_device is asked even when a seed is given, since value_or
    // evaluates its argument first.
    engine::sharedRandom().reseed(
        settings.seed.value_or(static_cast<std::int32_t>(std::random_device{}())));
}

// Defined here, where OfflineServices is a complete type, as the unique_ptr that owns it needs for
// deletion.
RaceSession::~RaceSession() = default;

const ScreenSet& RaceSession::screens() const {
    return gc_->screens;
}

// Three parts hold the sound player separately; a new holder must be added here too.
void RaceSession::installSound(SoundPlayer& sound) {
    rm_->sound = &sound;
    countdown_->sound = &sound;
    gc_->audioController = &sound;
}

// All five pointers must change together, or one part would go on steering the CameraFocus made in
// the constructor.
void RaceSession::installCamera(GameCamera& camera) {
    camera_ = &camera;
    rm_->cameraController = &camera;
    gc_->cameraController = &camera;
    setup_->camera = &camera;
    settings_->camera = &camera;
}

void RaceSession::installEnvironment(GameEnvironment& environment) {
    gc_->environmentController = &environment;
}

// Until this is called, SavePlayerCustomizations() fails for want of a preview racer, and
// confirming the name stores the default flag.
void RaceSession::installCharacterCreation(CharacterCreatorScreen& creator,
                                           FlagChooserWindow& flags,
                                           engine::GameObject& previewRacer) {
    gc_->colorPicker = &creator;
    gc_->flagChooserWindowController = &flags;
    gc_->previewRacer_creation = &previewRacer;
}

void RaceSession::installMusic(MusicControl& music) {
    gc_->musicManager = &music;
}

// The offline services, if made, are kept and not freed, so a wait that still holds them stays
// valid.
void RaceSession::installServices(FlowServices& services) {
    gc_->services = &services;
}

void RaceSession::installRecordLookups(RecordLookups& lookups) {
    sheet_->lookups = &lookups;
}

// The controller and the race manager must read the same clock, just as the constructor sets them
// up.
void RaceSession::installClock(DeviceClock& clock) {
    gc_->deviceClock = &clock;
    rm_->deviceClock = &clock;
}

// Construction only connects the parts, so whatever start-up should find has to be installed
// before this call.
void RaceSession::startGame() {
    gc_->startUp();
}

void RaceSession::runFrame(double seconds) {
    scene_->runFrame(seconds);
}

// Only reports the wish to quit: runFrame() does not look at it, so the caller's loop has to stop
// by itself.
bool RaceSession::quitRequested() const {
    return gc_->quitRequested;
}

}  // namespace game
