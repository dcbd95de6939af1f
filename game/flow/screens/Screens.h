#pragma once

#include <array>

#include "engine/anim/Animator.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/RaceVocabulary.h"
#include "game/flow/KeyBindings.h"

namespace game {

/// Object names of the screens' widgets, for tests, the scripted player and the app's
/// automation (engine::ui::pressButton presses by name).
namespace screen_names {
// Setup screen. The event buttons are the prefix followed by the event's short name
// ("EventButton_100m"), the opponent buttons the prefix followed by the type's label.
inline constexpr const char* EVENT_BUTTON_PREFIX = "EventButton_";
inline constexpr const char* OPPONENT_BUTTON_PREFIX = "OpponentButton_";
inline constexpr const char* PREVIOUS_RACER_BUTTON = "PreviousRacerButton";
inline constexpr const char* NEXT_RACER_BUTTON = "NextRacerButton";
inline constexpr const char* EDIT_RACER_BUTTON = "EditRacerButton";
inline constexpr const char* LEADERBOARD_BUTTON = "LeaderboardButton";
inline constexpr const char* DAILY_CHALLENGE_BUTTON = "DailyChallengeButton";
inline constexpr const char* QUIT_GAME_BUTTON = "QuitGameButton";
inline constexpr const char* SETTINGS_BUTTON = "SettingsButton";
inline constexpr const char* HELP_BUTTON = "HelpButton";
inline constexpr const char* CREDITS_BUTTON = "CreditsButton";
// The settings window. The key buttons are the prefix followed by the action's index
// (KeyBindings::Action): "KeyBinding_0" is the right leg.
inline constexpr const char* CAMERA_DISTANCE_SLIDER = "CameraDistanceSlider";
inline constexpr const char* SCREEN_STRETCH_SLIDER = "ScreenStretchSlider";
inline constexpr const char* RESOLUTION_DIVISOR_SLIDER = "ResolutionDivisorSlider";
inline constexpr const char* OPPONENT_DIFFICULTY_SLIDER = "OpponentDifficultySlider";
inline constexpr const char* VOLUME_SLIDER = "VolumeSlider";
inline constexpr const char* MUTE_BUTTON = "MuteButton";
inline constexpr const char* INCLUDE_GHOST_TOGGLE = "IncludeGhostToggle";
inline constexpr const char* SEND_SCORES_SETTING_TOGGLE = "SendScoresSettingToggle";
inline constexpr const char* RENDER_QUALITY_TOGGLE = "RenderQualityToggle";
inline constexpr const char* PREVIOUS_THEME_BUTTON = "PreviousThemeButton";
inline constexpr const char* NEXT_THEME_BUTTON = "NextThemeButton";
inline constexpr const char* KEY_BINDING_PREFIX = "KeyBinding_";
inline constexpr const char* SAVE_SETTINGS_BUTTON = "SaveSettingsButton";
inline constexpr const char* CLOSE_SETTINGS_BUTTON = "CloseSettingsButton";
// The guidance windows.
inline constexpr const char* TIPS_OK_BUTTON = "TipsOkButton";
inline constexpr const char* UNLOCK_CLOSE_BUTTON = "UnlockCloseButton";
inline constexpr const char* WELCOME_CLOSE_BUTTON = "WelcomeCloseButton";
inline constexpr const char* HELP_CLOSE_BUTTON = "HelpCloseButton";
inline constexpr const char* CREDITS_CLOSE_BUTTON = "CreditsCloseButton";
inline constexpr const char* CREDITS_PREVIOUS_BUTTON = "CreditsPreviousButton";
inline constexpr const char* CREDITS_NEXT_BUTTON = "CreditsNextButton";
// Race screen.
inline constexpr const char* RIGHT_LEG_BUTTON = "RightLegButton";
inline constexpr const char* LEFT_LEG_BUTTON = "LeftLegButton";
inline constexpr const char* RESTART_BUTTON = "RestartButton";
inline constexpr const char* QUIT_RACE_BUTTON = "QuitRaceButton";
inline constexpr const char* SKIP_REPLAY_BUTTON = "SkipReplayButton";
inline constexpr const char* CAMERA_BUTTON = "CameraButton";
inline constexpr const char* RACER_VIEW_LEFT_BUTTON = "RacerViewLeftButton";
inline constexpr const char* RACER_VIEW_RIGHT_BUTTON = "RacerViewRightButton";
// Finish screen.
inline constexpr const char* RACE_AGAIN_BUTTON = "RaceAgainButton";
inline constexpr const char* WATCH_REPLAY_BUTTON = "WatchReplayButton";
inline constexpr const char* FINISH_LEADERBOARD_BUTTON = "FinishLeaderboardButton";
inline constexpr const char* EXIT_RACE_BUTTON = "ExitRaceButton";
// Windows and the other screens.
inline constexpr const char* NAME_FIELD = "NameField";
inline constexpr const char* SEND_SCORES_TOGGLE = "SendScoresToggle";
inline constexpr const char* CONFIRM_NAME_BUTTON = "ConfirmNameButton";
/// Opens the flag chooser from the name window.
inline constexpr const char* FLAG_CHOOSER_BUTTON = "FlagChooserButton";
inline constexpr const char* START_PLAY_BUTTON = "StartPlayButton";
inline constexpr const char* LEADERBOARD_BACK_BUTTON = "LeaderboardBackButton";
// Leaderboard screen. The board buttons are the prefix followed by the event's short name
// ("LeaderboardEvent_100m"); the rows the prefix followed by 0 to 9, top first.
inline constexpr const char* LEADERBOARD_EVENT_PREFIX = "LeaderboardEvent_";
inline constexpr const char* LEADERBOARD_TOTAL_BUTTON = "LeaderboardTotalScore";
inline constexpr const char* LEADERBOARD_DAILY_BUTTON = "LeaderboardDailyChallenge";
inline constexpr const char* LEADERBOARD_ROW_PREFIX = "LeaderboardRow_";
inline constexpr const char* LEADERBOARD_PREVIOUS_PAGE = "LeaderboardPreviousPage";
inline constexpr const char* LEADERBOARD_NEXT_PAGE = "LeaderboardNextPage";
inline constexpr const char* LEADERBOARD_REFRESH = "LeaderboardRefresh";
inline constexpr const char* LEADERBOARD_MY_RANK = "LeaderboardMyRank";
/// The character creator's way back (hidden on a first start until the racer exists).
inline constexpr const char* CREATOR_BACK_BUTTON = "Back Button";
}  // namespace screen_names

/// Sprite names of the app's catalogue that the screens use.
namespace sprites {
/// The hurdle flash: the colour glows in from the picture's edges and leaves its middle
/// clear, so the racer stays in sight.
inline constexpr const char* HURDLE_FLASH = "HurdleFlash";
}  // namespace sprites

/// The race screen: clock, speedometer with the energy meter, the split panel, the false
/// start notice, and the in-race buttons (RaceUI: restart and quit; in replays the skip,
/// camera and racer-view buttons, which race setup shows and hides).
struct RaceScreenWidgets {
    engine::GameObject* root = nullptr;
    engine::GameObject* raceUI = nullptr;
    engine::Text* eventTitle = nullptr;
    engine::Text* clockText = nullptr;
    engine::Text* speedText = nullptr;
    /// Its fill amount is the energy over 100.
    engine::Image* energyFill = nullptr;
    engine::GameObject* splitPanel = nullptr;
    engine::Text* splitText = nullptr;
    engine::Text* notice = nullptr;
    engine::Button* restartButton = nullptr;
    engine::Button* quitButton = nullptr;
    engine::Button* skipReplayButton = nullptr;
    engine::Button* cameraButton = nullptr;
    engine::Button* racerViewLeftButton = nullptr;
    engine::Button* racerViewRightButton = nullptr;
};

/// The countdown screen: the event and the starter's call (the countdown's interface).
struct CountdownScreenWidgets {
    engine::GameObject* root = nullptr;
    engine::Text* eventTitle = nullptr;
    engine::GameObject* countdownInterface = nullptr;
    engine::Text* caption = nullptr;
};

/// The finish screen: the result sheet and its four ways on.
struct FinishScreenWidgets {
    engine::GameObject* root = nullptr;
    engine::Text* header = nullptr;
    engine::Text* records = nullptr;
    engine::Text* results = nullptr;
    engine::Button* raceAgain = nullptr;
    engine::Button* watchReplay = nullptr;
    engine::Button* leaderboard = nullptr;
    engine::Button* exit = nullptr;
};

/// The setup screen: the six events with the player's bests, the racer slot with the preview
/// racer seen through its frame, the opponents, and the ways to the windows.
struct SetupScreenWidgets {
    engine::GameObject* root = nullptr;
    /// The entry animation, with the trigger "Enter".
    engine::Animator* animator = nullptr;
    /// The two columns that slide in on arrival (the entry animation).
    engine::GameObject* eventColumn = nullptr;
    engine::GameObject* racerColumn = nullptr;
    std::array<engine::Button*, RaceVocabulary::TotalNumberOfRaceEvents> eventButtons{};
    std::array<engine::Text*, RaceVocabulary::TotalNumberOfRaceEvents> eventBests{};
    engine::Text* slotLabel = nullptr;
    engine::Text* racerName = nullptr;
    engine::Button* previousRacer = nullptr;
    engine::Button* nextRacer = nullptr;
    engine::Button* editButton = nullptr;
    /// The empty frame the preview racer is seen through (the app frames its view on it).
    engine::GameObject* previewFrame = nullptr;
    /// By opponent type (online, bots, none).
    std::array<engine::Button*, 3> opponentButtons{};
    engine::Button* settings = nullptr;
    engine::Button* help = nullptr;
    engine::Button* credits = nullptr;
    engine::Button* leaderboard = nullptr;
    /// Today's daily challenge: one event and one racer, the same for every player.
    engine::Button* dailyChallenge = nullptr;
    engine::Button* quit = nullptr;
};

/// One slider row of the settings window: its slider and the text showing its value.
struct SettingSlider {
    engine::Slider* slider = nullptr;
    engine::Text* value = nullptr;
};

/// The settings window: the view and opponent settings, the sound and the keys.
struct SettingsWindowWidgets {
    engine::GameObject* root = nullptr;
    SettingSlider cameraDistance;
    SettingSlider screenStretch;
    SettingSlider resolutionDivisor;
    SettingSlider opponentDifficulty;
    /// The one volume of music and effects, and the mute button beside it (the music
    /// manager binds them).
    SettingSlider volume;
    engine::Button* mute = nullptr;
    engine::Toggle* includeGhost = nullptr;
    engine::Toggle* sendScores = nullptr;
    /// Shadows and smooth edges (off for slow machines).
    engine::Toggle* renderQuality = nullptr;
    /// The stadium's look: its name between the steps back and on.
    engine::Button* previousTheme = nullptr;
    engine::Text* themeName = nullptr;
    engine::Button* nextTheme = nullptr;
    /// By KeyBindings::Action.
    std::array<engine::Button*, KeyBindings::ActionCount> keyButtons{};
    /// Says what the key buttons do, or that the window waits for a key.
    engine::Text* keysHint = nullptr;
    engine::Button* save = nullptr;
    engine::Button* close = nullptr;
};

/// A window with a title, a text and a way out: tips, unlocks, welcome, help.
struct MessageWindowWidgets {
    engine::GameObject* root = nullptr;
    engine::Text* title = nullptr;
    engine::Text* text = nullptr;
    engine::Button* close = nullptr;
};

/// The credits window: a page of the credits text at a time.
struct CreditsWindowWidgets {
    engine::GameObject* root = nullptr;
    engine::Text* text = nullptr;
    /// The title, with the page number.
    engine::Text* page = nullptr;
    engine::Button* previous = nullptr;
    engine::Button* next = nullptr;
    engine::Button* close = nullptr;
};

/// The notification blip: a short message over the screens that lets pointers through.
struct NotificationBlipWidgets {
    engine::GameObject* root = nullptr;
    engine::Text* text = nullptr;
};

/// The name window of the first start.
struct NameWindowWidgets {
    engine::GameObject* root = nullptr;
    engine::InputField* field = nullptr;
    /// Shows the field's text (the field itself draws only its box).
    engine::Text* fieldText = nullptr;
    engine::Text* message = nullptr;
    engine::Toggle* sendScores = nullptr;
    engine::GameObject* sendScoresCheck = nullptr;
    engine::Button* confirm = nullptr;
    /// Opens the flag chooser; its caption shows the chosen flag.
    engine::Button* flagChooserButton = nullptr;
    engine::Text* flagChooserButtonText = nullptr;
};

/// One entry's row of the leaderboard screen: a button holding the entry's texts, named
/// "Text_Placing", "Text_Username", "Text_Date", "Text_Flag" and "Text_Score".
struct LeaderboardRowWidgets {
    engine::Button* button = nullptr;
    engine::Text* placing = nullptr;
    engine::Text* username = nullptr;
    engine::Text* date = nullptr;
    engine::Text* flag = nullptr;
    engine::Text* score = nullptr;
};

/// The leaderboard screen: the board buttons (the six events, the total score, the daily
/// challenge), the board's name, ten rows, paging, the my-rank line with its button, the
/// indicators of a page loading, of no connection and of no board chosen, a notice line and the
/// way back.
struct LeaderboardScreenWidgets {
    static constexpr std::size_t ROWS = 10;

    engine::GameObject* root = nullptr;
    std::array<engine::Button*, RaceVocabulary::TotalNumberOfRaceEvents> eventButtons{};
    engine::Button* totalButton = nullptr;
    engine::Button* dailyButton = nullptr;
    engine::Text* eventText = nullptr;
    engine::GameObject* loadingIcon = nullptr;
    engine::GameObject* noConnectionIndicator = nullptr;
    engine::GameObject* selectEventIndicator = nullptr;
    /// Holds the rows.
    engine::GameObject* grid = nullptr;
    std::array<LeaderboardRowWidgets, ROWS> rows{};
    engine::Button* previousPage = nullptr;
    engine::Button* nextPage = nullptr;
    engine::Button* refresh = nullptr;
    engine::Text* pageNumText = nullptr;
    engine::Text* yourRankNumText = nullptr;
    engine::Button* yourRankButton = nullptr;
    /// What became of the last row pressed.
    engine::Text* notice = nullptr;
    engine::Button* back = nullptr;
};

/// The two leg buttons, shown from the countdown to the finish.
struct ControlsWidgets {
    engine::GameObject* root = nullptr;
    engine::Button* right = nullptr;
    engine::Button* left = nullptr;
};

/// Every screen of the game as interface objects on one canvas, drawn in this order: the
/// colour flash over the 3D view, the screens, the leg buttons, the windows (a window shown
/// during the countdown covers the legs), the notification blip, and the transition cover
/// over everything (it takes the pointers while it shows). Each rect has a landscape layout
/// and, where the shape asks for it, a portrait one (see engine::Canvas).
struct ScreenSet {
    engine::GameObject* canvas = nullptr;
    engine::Image* screenFlash = nullptr;
    engine::GameObject* StartScreen = nullptr;
    engine::GameObject* SetupScreen = nullptr;
    engine::GameObject* LeaderboardScreen = nullptr;
    engine::GameObject* CharacterCreatorScreen = nullptr;
    engine::GameObject* CountdownScreen = nullptr;
    engine::GameObject* RaceScreen = nullptr;
    engine::GameObject* RaceUI = nullptr;
    engine::GameObject* FinishScreen = nullptr;
    engine::GameObject* EmptyScreen = nullptr;
    engine::GameObject* TransitionScreen = nullptr;
    /// The cover; its alpha is the cover's opacity.
    engine::Image* transitionCover = nullptr;
    /// The loading picture on the cover, as opaque as the cover.
    engine::Image* loadingPicture = nullptr;
    /// The start screen's picture, faded in on arrival.
    engine::Image* startPicture = nullptr;
    engine::Text* statusText = nullptr;
    engine::Text* dotdotdotText = nullptr;
    engine::GameObject* nameInputWindow = nullptr;
    /// The character creator's way back; the rest of that screen is built into it by the
    /// creation layer.
    engine::GameObject* creatorBackButton = nullptr;
    engine::Button* startPlayButton = nullptr;
    engine::Button* leaderboardBackButton = nullptr;

    RaceScreenWidgets race;
    CountdownScreenWidgets countdown;
    FinishScreenWidgets finish;
    SetupScreenWidgets setup;
    LeaderboardScreenWidgets leaderboard;
    NameWindowWidgets nameWindow;
    ControlsWidgets controls;
    SettingsWindowWidgets settingsWindow;
    MessageWindowWidgets tipsWindow;
    MessageWindowWidgets unlockWindow;
    MessageWindowWidgets welcomeWindow;
    MessageWindowWidgets helpWindow;
    CreditsWindowWidgets creditsWindow;
    NotificationBlipWidgets blip;
};

/// Builds every screen into `scene`, all hidden but the transition cover, which starts
/// fully opaque (the first screen is uncovered by the start-up's transition).
ScreenSet buildScreens(engine::Scene& scene);

}  // namespace game
