#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Color.h"
#include "game/core/PlayerAttributes.h"
#include "game/core/RaceVocabulary.h"
#include "game/flow/CreationHooks.h"
#include "game/flow/FlowServices.h"
#include "game/flow/GameCamera.h"
#include "game/flow/GameEnvironment.h"
#include "game/flow/KeyBindings.h"
#include "game/flow/LeaderboardScreenHooks.h"
#include "game/flow/MusicControl.h"
#include "game/flow/screens/Screens.h"
#include "game/race/FirstTimeFlags.h"
#include "game/race/RaceHooks.h"
#include "game/race/SetupHooks.h"
#include "game/sim/HurdleFeedback.h"

namespace game {

class AppVersionManager;
class ButtonHandler;
class Controls;
class CountdownController;
class CreditsWindowController;
class HelpWindowController;
class LoadingImageController;
class MenuNavigator;
class NameInputWindowController;
class NotificationBlipController;
class PreviewCameraSetup;
class RaceManager;
class SettingsManager;
class SetupManager;
class TaskManager;
class TipsManager;
class UnlockManager;
class WelcomeManager;

/// The main controller: start-up, the screens and the transitions between them, the race
/// sessions (tasks, races, replays, the end of a race), the opponents, and the local racer
/// store. It implements the race's flow, screen and hurdle-feedback hooks; one per session.
///
/// Durability of the store: the store commits every write on its own, so an operation that is
/// cut short (a full disk, a killed process) leaves its earlier writes. Each operation orders
/// its writes so that any prefix of them is a readable state: racer texts are written before
/// an id is added to a list, and an id leaves its list before its texts are deleted; saving a
/// racer writes all of its keys in one transaction.
class GlobalController : public engine::Component,
                         public FirstTimeFlags,
                         public RaceFlow,
                         public RaceScreens,
                         public HurdleFeedback {
  public:
    /// Store keys of the two id lists, passed to saveRacer and forgetRacer.
    static constexpr std::string_view PLAYABLE_RACER_MEMORY = "PLAYABLE_RACER_IDS";
    static constexpr std::string_view SAVED_RACER_MEMORY = "SAVED_RACER_IDS";
    static constexpr float DEFAULT_TIME_SCALE = 1.0f;
    /// Seconds between two accepted presses of the race, setup and finish buttons.
    static constexpr float COOLDOWN_BUTTON_PRESS = 0.5f;
    /// The status line while other players' ghosts are searched for.
    static constexpr const char* SEARCHING_OPPONENTS = "寻找对手";

    // Transition names of the screens.
    static constexpr const char* START_SCREEN = "Start Screen";
    static constexpr const char* SETUP_SCREEN = "Setup Screen";
    static constexpr const char* LEADERBOARD_SCREEN = "Leaderboard Screen";
    static constexpr const char* CHARACTER_CREATOR_SCREEN = "Character Creator Screen";
    static constexpr const char* COUNTDOWN_SCREEN = "Countdown Screen";
    static constexpr const char* RACE_SCREEN = "Race Screen";
    static constexpr const char* FINISH_SCREEN = "Finish Screen";
    static constexpr const char* EMPTY_SCREEN = "Empty Screen";

    // Links, set by the race session that builds the game; each must outlive this.
    /// Makes a racer object from the racer template (installed by the scene layer).
    std::function<engine::GameObject&(engine::Scene&, const std::string& name,
                                      const std::string& tag)>
        racerFactory;
    engine::PreferenceStore* store = nullptr;
    /// Identity, score sending and the online opponents.
    FlowServices* services = nullptr;
    DeviceClock* deviceClock = nullptr;
    RaceManager* raceManager = nullptr;
    /// Parents the hidden template racers (the back-end racers).
    engine::GameObject* racersBackEndHolder = nullptr;
    TaskManager* taskManager = nullptr;
    ButtonHandler* buttonHandler = nullptr;
    CountdownController* countdownController = nullptr;
    SetupManager* setupManager = nullptr;
    SettingsManager* settingsManager = nullptr;
    TipsManager* tipsManager = nullptr;
    UnlockManager* unlockManager = nullptr;
    AppVersionManager* appVersionManager = nullptr;
    LoadingImageController* loadingImageController = nullptr;
    NotificationBlipController* notificationBlipController = nullptr;
    WelcomeManager* welcomeManager = nullptr;
    HelpWindowController* helpWindowController = nullptr;
    CreditsWindowController* creditsWindowController = nullptr;
    /// The menus by keys and gamepad; the shortcuts wait while one of its windows shows.
    const MenuNavigator* menuNavigator = nullptr;
    /// The setup screen's preview camera, shown with the setup screen.
    PreviewCameraSetup* previewCamera_setup = nullptr;
    NameInputWindowController* nameInputWindow = nullptr;
    /// The race's input channel: the touch controls shown and hidden with the screens.
    Controls* controls = nullptr;
    /// What the camera follows and its modes.
    GameCamera* cameraController = nullptr;
    /// The stadium's theme; may be null (headless, nothing to show).
    GameEnvironment* environmentController = nullptr;
    /// Plays sounds by id; may be null (silent).
    SoundPlayer* audioController = nullptr;
    /// The music and the volume setting; may be null (no music).
    MusicControl* musicManager = nullptr;
    /// Keys and the gamepad, read once a frame for the shortcuts; may be null.
    const engine::Input* input = nullptr;
    /// The character creator and the flag chooser, installed by the creation layer; null in
    /// sessions without one.
    CharacterCreatorScreen* colorPicker = nullptr;
    FlagChooserWindow* flagChooserWindowController = nullptr;
    /// The character creator's preview racer (a racer object of its own, never raced).
    engine::GameObject* previewRacer_creation = nullptr;
    /// Drives the leaderboard screen; null without the online parts.
    LeaderboardScreenHooks* leaderboardScreen = nullptr;
    ScreenSet screens;
    /// The keys of the remappable actions in force (the settings window changes them).
    KeyBindings keyBindings;

    /// Non-immediate transitions raise and lower their cover over 10 frames each; off, they
    /// switch at once (headless tools, which show no screens).
    bool coverTransitions = true;

    // Screens.
    std::string currentScreen;
    std::string returnScreen;
    /// Seconds since the last accepted button press and keyboard shortcut.
    float timeSinceButtonpress = 0.0f;
    float keyPressAgo = 0.0f;
    float cooldown_keyPress = 0.0f;
    std::string statusMessage;

    // Flags of the session.
    bool initialized = false;
    /// False while a screen transition runs.
    bool allowInput = true;
    bool allTasksCompleted = false;
    bool opponentsLoaded = false;
    bool newGhostsFetched = false;
    bool hasInitialSetup = false;
    /// This start shows the name window: the first start, or a later one while no name was
    /// ever chosen (the first was closed at the name window).
    bool firstStart = false;
    /// The welcome window has shown in this (first) start.
    bool welcomeShown = false;
    bool hasFirstLeaderboard = false;
    bool includePlayerGhost = false;
    bool userChoicePreventLeaderboardSend = false;
    /// exitGame was called: the shell closes the game.
    bool quitRequested = false;

    // The race session.
    /// The hidden templates of the live field and of the replay.
    std::vector<engine::GameObject*> racers_backEnd;
    std::vector<engine::GameObject*> racers_backEnd_replay;
    /// Position of the user's racer in racers_backEnd_replay.
    int playerIndex = 0;
    /// A new best of this race is to be sent to the leaderboard.
    bool lbUpdate = false;

    std::vector<std::string> playableRacerIDs;
    std::vector<std::string> savedRacerIDs;

    // Start-up and the frame (GlobalController.cpp).
    /// The start-up steps in their order: first-time flags, store upkeep, settings, the
    /// managers, then the setup screen (or, on a first start, the name window).
    void startUp();
    /// Loads the first-time flags and user choices from the store.
    void readFirstTimeFlags();
    /// Loads the user choices alone (the own ghost, the leaderboard sending).
    void readUserChoices();
    /// The countdown watch, the keyboard shortcuts and the interface clocks.
    void update() override;
    /// "Requested App Store Review" is 1.
    bool HasRequestedAppStoreReview() const override;
    void RequestAppStoreReview();
    void exitGame() { quitRequested = true; }

    // Screens (ScreenFlow.cpp).
    void goStartScreen();
    void goSetupScreen() override;
    void goLeaderboardScreen();
    /// The creator with the selected racer on its preview (the default kit of the player's
    /// flag when no racer is selected yet).
    void goCharacterCreatorScreen();
    /// Fills the preview racer from the stored racer `racerId` (its event-0 form).
    void SetPreviewRacerFromPlayer(const std::string& racerId);
    /// Leaves the creator: to the setup screen, or in the game's very first run straight into
    /// the first race.
    void goScreenAfterCharacterCreation();
    void goCountDownScreen(RaceMode raceMode);
    void goRaceScreen() override;
    void goFinishScreen();
    void goEmptyScreen();
    /// Back to the screen left last.
    void goReturnScreen();
    /// Moves currentScreen into returnScreen and stores `cur`.
    void SetCurrentScreen(const std::string& cur);
    /// Covers the screen (unless immediate), works off the deferred tasks, switches to
    /// `nextScreen` and uncovers it.
    engine::Routine screenTransition(std::string nextScreen, bool immediate);
    void SetStatusMessage(const std::string& msg);
    void AnimateLoadingTextStart();
    void AnimateLoadingTextCancel();
    /// The green flash at the gun.
    void startFlash();
    void CelebratoryFlashStart() override;
    void CelebratoryFlashEnd();
    void FalseStartFlashStart() override;
    void FalseStartFlashEnd() override;
    void ScreenFlashHurdle(const engine::Color& colour, float strength) override;
    void PlaySound(int soundId) override;
    /// Shows `message` on the notification blip for `time` seconds of game time (and logs it
    /// as "notification: " + message); a new one replaces one still showing.
    void showNotificationBlip(const std::string& message, float time);
    /// Makes every button tagged "Button" non-interactive; returns their objects.
    std::vector<engine::GameObject*> deactivateAllButtons();
    /// Makes the buttons of `objects` that still exist interactive again.
    void activateButtons(const std::vector<engine::GameObject*>& objects);

    // Race sessions and replays (RaceSessionFlow.cpp).
    /// A new session from the setup screen: a fresh field for the selected event.
    void OnRaceSelect(bool dailyChallenge);
    void startNewRace() { startRaceAsLive(true); }
    void startRaceAsLive(bool newLanes);
    void startRaceAsReplay();
    void startRace(RaceEvent raceEvent, RaceMode raceMode, bool newLanes);
    /// Reruns the same field, or builds a new one after a best.
    void restartRace() override;
    void restartRaceNoPBCheck();
    void showResultsScreen() override;
    /// Turns every finisher of the race just run into a ghost template for the replay.
    void setupReplay();
    /// Races `field` (hidden templates) now, with no deferred tasks: the headless tools' way
    /// in, through the same countdown, race and finish as a played race.
    void raceField(const std::vector<engine::GameObject*>& field, RaceEvent raceEvent);
    /// The task runner; a run already going takes new tasks in, so each runs once.
    void startTaskRunner();
    int replayPlayerIndex() const override { return playerIndex; }
    void addTask(int taskId) override;

    // The buttons of the setup, race and finish screens (RaceSessionFlow.cpp).
    void OnButtonPressStartRaceEvent(RaceEvent raceEvent);
    void OnButtonPressRestart();
    void OnButtonPressQuitRace();
    void OnButtonPressSkipReplay();
    void OnButtonPressRaceAgain();
    void OnButtonPressWatchReplay();
    void OnButtonPressGoToLeaderboardFromRaceFinishScreen();
    void OnButtonPressExitRace();
    /// The race screen's camera button: the next camera mode of the race's mode list.
    void OnButtonPressCycleCamera();
    /// The race screen's racer-view buttons: the next (`direction` true) or previous racer.
    void OnButtonPressCycleRacerView(bool direction);
    /// True (and the cooldown restarted) when the last accepted press is more than
    /// COOLDOWN_BUTTON_PRESS ago.
    bool acceptButtonPress();

    // The daily challenge (DailyChallengeFlow.cpp).
    /// The setup screen's daily-challenge button, with the buttons' cooldown: the services
    /// start the daily session.
    void OnButtonPressStartDailyChallenge();
    /// The event of a daily-challenge iteration; reseeds the shared generator with it.
    static RaceEvent GetDailyChallengeRaceEvent(std::int32_t iteration);
    /// Deletes the downloaded ghosts of `raceEvent` from the store (the list first, so it
    /// never names a missing racer), and the ghost chosen on the leaderboard screen with
    /// them, and marks the event as needing new ones. False when a write was refused (logged).
    [[nodiscard]] bool ClearOnlineGhostMemory(RaceEvent raceEvent);
    /// The above for every event, and the daily challenge needs new ghosts too: start-up
    /// throws away every ghost downloaded before.
    [[nodiscard]] bool ClearOnlineGhostMemory();
    /// Forgets which downloaded ghosts the last search for `raceEvent` found.
    void ClearFoundGhostMemory(RaceEvent raceEvent);

    // Opponents (Opponents.cpp).
    /// Fills racers_backEnd with the opponents of the selected event; ends by setting
    /// opponentsLoaded.
    engine::Routine LoadOpponents();
    /// A new, inactive random bot under the back-end holder.
    engine::GameObject& getRandomBot();
    /// Empties `racers`; the back-end and field lists destroy their holders' racers too.
    void clearListAndObjects(std::vector<engine::GameObject*>& racers) override;
    void clearRacersFromScene();
    void BanishRacers();

    // The name window (NameEntry.cpp).
    /// Keeps the legal part of the typed name as the display name, and the send-scores
    /// choice; false when the store refused a write (logged).
    bool SaveDisplayNameFromInputField();
    /// The name window's confirm: the name and flag saved, the racer made, on to the
    /// character creator.
    void OnConfirmName();
    void SetNameInputWindowActive(bool active);
    void SetFlagChooserWindowActive(bool active);
    std::string GetDisplayName() const;
    /// The player's flag number under "player_flag_number"; 0 when none is stored.
    std::int32_t GetFlagNumber() const;
    /// The inline sprite of a flag in the game's text ("<sprite=N>"); " " for flag -1.
    static std::string GetFlagTag(int flagNumber);
    /// `str` with everything but ASCII letters, digits and spaces removed.
    static std::string legalizeEnteredName(std::string_view str);

    // The racer store (RacerStore.cpp).
    /// Stores the racer's racer data string and its path data string for `raceEvent`, and adds
    /// its id to the listed memories; with `forReplay` under id + "_REPLAY", lists untouched.
    /// With `sendToLeaderboard` it also starts score submission. All of its writes commit
    /// together; false when the store refused them (logged), nothing written then.
    [[nodiscard]] bool saveRacer(engine::GameObject& racer, RaceEvent raceEvent,
                                 std::span<const std::string_view> targetMemoryLocations,
                                 bool sendToLeaderboard, bool forReplay,
                                 std::string_view overrideDate, bool dailyChallenge);
    /// A new, active racer object tagged `asTag` with the stored (or, `fromLeaderboard`, the
    /// downloaded) racer filled in; nothing when the texts do not decode (logged as
    /// "error loading racer: " + id).
    engine::GameObject* loadRacer(std::string_view id, RaceEvent raceEvent, std::string_view asTag,
                                  bool fromLeaderboard, int entryIndex, bool forReplay);
    engine::GameObject* loadRacer(std::string_view id, RaceEvent raceEvent, std::string_view asTag,
                                  bool fromLeaderboard, bool forReplay);
    /// Drops `id` from the listed memories and, when no saved list names it, its racer data
    /// string; path data strings stay. False when a write was refused (logged).
    [[nodiscard]] bool forgetRacer(std::string_view id,
                                   std::span<const std::string_view> sourceMemoryLocations,
                                   bool forReplay);

    // The player's racers (PlayerRacers.cpp).
    /// A new, inactive "Player" racer holding the default custom racer with a new base id.
    engine::GameObject& CreateDefaultRacer();
    /// Saves `racerTemplate` into every custom slot under base id + "-" + slot key, for each
    /// of the events; the template keeps the last slot's id.
    [[nodiscard]] bool InitializeCustomRacers(engine::GameObject& racerTemplate,
                                              std::span<const RaceEvent> raceEventsToSaveFor);
    /// Stores the race's player as the player's ghost of the selected event.
    [[nodiscard]] bool savePlayer(bool sendToLeaderboard, bool saveDailyChallenge);
    /// Loads the selected racer for the selected event into racers_backEnd; a racer without
    /// a recording for the event gets one copied from event 0. Null when it cannot be loaded
    /// even so.
    engine::GameObject* loadSelectedPlayer();
    /// Carries the character creator's look and stats into the selected racer, for every
    /// flat event.
    [[nodiscard]] bool SavePlayerCustomizations();

    // Start-up upkeep of the store (StoreUpkeep.cpp).
    /// The start-up steps on the store in their order: first-time operations (once), the
    /// hurdle migration (once), the id lists, the custom slot repair. False when a write
    /// was refused; a later start-up finishes the work.
    [[nodiscard]] bool upkeepStoreAtStartUp();
    /// Records of 99999 dated today and every event unlocked, and the first settings.
    [[nodiscard]] bool runFirstTimeOperations();
    /// Opens the two hurdle events; marks "setup_2.0" last, so a cut-short run is redone.
    [[nodiscard]] bool runHurdleMigration();
    /// Fills playableRacerIDs and savedRacerIDs from the store.
    void loadRacerIdLists();
    /// Gives every absent custom slot one shared new default racer, saved for all events.
    [[nodiscard]] bool CheckForUninitializedCustomRacerSlots();

  private:
    engine::Routine setupRaceWhenReady(RaceEvent raceEvent, RaceMode raceMode, bool newLanes);
    engine::Routine endRace();
    engine::Routine doTasks();
    /// Performs one task; a routine, as some wait.
    engine::Routine doTask(int taskId);
    engine::Routine animateLoadingText();
    engine::Routine fadeFlash(engine::Color colour, float opacity, float perRealSecond);
    engine::Routine celebratoryFlash();
    engine::Routine falseStartFlash();
    engine::Routine notificationBlip(std::string message, float time);
    /// The shortcuts of the screen shown (the keys and the gamepad stand for its buttons).
    void readScreenKeys();
    void showScreen(const std::string& nextScreen);
    void hideScreens();
    void readKeys();
    void startRaceSetup(RaceEvent raceEvent, RaceMode raceMode, bool newLanes);
    /// Loads the player's own ghost for the selected event into racers_backEnd; false when
    /// there is none to race.
    bool addOwnGhost(RaceEvent raceEvent, float userRecord);
    /// Puts the ghost the player chose on the leaderboard screen for this event (or the daily
    /// challenge) into racers_backEnd, in place of the last opponent when the field is full.
    void addChosenGhost(RaceEvent raceEvent, bool dailyChallenge);

    /// Decodes the texts into a new racer object and applies them to its body; null when
    /// they do not decode.
    engine::GameObject* makeLoadedRacer(std::string_view racerData, std::string_view pathData,
                                        RaceEvent raceEvent, std::string_view asTag,
                                        std::optional<std::string_view> replacementId);
    /// The in-memory id list of a memory location; null for one that keeps none.
    std::vector<std::string>* memoryList(std::string_view memory);
    /// Appends `id` to the stored list of `memory`.
    bool addToList(std::string_view memory, RaceEvent raceEvent, const std::string& id);
    bool saveForEvents(engine::GameObject& racer, std::span<const RaceEvent> events);
    std::string accountId() const;
    std::string todayText() const;
    RaceEvent selectedRaceEvent() const;
};

}  // namespace game
