#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/store/PreferenceStore.h"
#include "game/flow/GameCamera.h"
#include "game/flow/KeyBindings.h"
#include "game/flow/screens/Screens.h"

namespace game {

class GlobalController;
class SetupManager;

/// The settings window: the camera's distance, stretch and resolution divisor and the
/// opponents' difficulty on sliders, the include-my-ghost, send-scores and picture-quality
/// toggles, the stadium's look and the keys. Slider moves and the quality apply at once; the
/// difficulty counts when the slider is let go of; nothing is stored until saveSettings, but
/// the stadium's look, which the environment stores at each step.
class SettingsManager : public engine::Component {
  public:
    static constexpr const char* KEYS_HINT =
        "Choose a key's button, then press the new key. Gamepad: triggers or shoulder buttons "
        "run the legs, A or a stick flick clears hurdles, the d-pad and A work the menus.";
    static constexpr const char* PRESS_A_KEY = "Press the new key for ";

    // Links, each set once by the session and outliving this.
    engine::PreferenceStore* store = nullptr;
    GlobalController* gc = nullptr;
    GameCamera* camera = nullptr;
    /// The keys in force (the main controller's); the window changes them at once.
    KeyBindings* keyBindings = nullptr;
    const engine::Input* input = nullptr;
    /// For the opponent type the choice buttons are coloured by.
    const SetupManager* setup = nullptr;
    SettingsWindowWidgets window;
    /// The opponent-type choice buttons (the setup screen's), recoloured when the window
    /// shows.
    std::array<engine::Button*, 3> opponentTypeButtons{};

    float cameraDistance = 0.6f;
    float screenStretch = 1.0f;
    std::int32_t screenResolutionDivisor = 1;
    float opponentDifficulty = 1.0f;
    /// Shadows and smooth edges in the picture (the shell draws by it).
    bool renderQuality = true;

    int executionOrder() const override;
    /// The stored values, onto the sliders (and the stored picture quality, onto its toggle).
    void init(float camD, float screenStch, int screenResDiv, float oppDiff);
    /// Binds the window's widgets to the operations below; once, after `window` is set.
    void bindWindow();
    void show();
    /// Hides the window, taking a slider's stepped moves first.
    void hide();
    bool isShowing() const;

    /// Each takes its slider's value and applies it through the camera at once.
    void adjustCameraDistance();
    void adjustScreenStretch();
    /// The divisor is the slider's value truncated to a whole number.
    void adjustScreenResolution();
    /// A value other than the one held asks every event and the daily challenge for new
    /// ghosts, then is taken.
    void adjustOpponentDifficulty();
    float GetOpponentDifficultySetting() const { return opponentDifficulty; }
    void includePlayerGhostToggleValue(bool value);
    void SetSendScoresToLeaderboardToggleValue(bool value);
    /// Stores the four values, the two toggles (into the main controller's flags too) and
    /// the keys; false when the store refused a write (logged; the values stay applied).
    [[nodiscard]] bool saveSettings();

    /// The next key pressed becomes `action`'s (Escape keeps the old one).
    void listenForKey(KeyBindings::Action action);
    bool isListeningForKey() const { return listening_.has_value(); }
    /// Catches the awaited key; keeps the value texts and key captions in step.
    void update() override;

  private:
    void catchKey();
    void showValues();

    std::optional<KeyBindings::Action> listening_;
    bool skipFrame_ = false;
    std::optional<engine::Key> refused_;
};

}  // namespace game
