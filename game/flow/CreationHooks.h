#pragma once

namespace game {

/// What the main controller asks of the character creator screen, which the creation layer
/// builds and installs above it (game/creator). Without one (headless sessions) the creator
/// screen is an empty panel and these steps are left out.
class CharacterCreatorScreen {
  public:
    virtual ~CharacterCreatorScreen() = default;
    /// Hides the article chooser and the palettes.
    virtual void HideCustomizationOptions() = 0;
    /// On arrival at the screen: the stat bars start, the preview racer stands on its
    /// platform and the height read-out follows it.
    virtual void onScreenShown() = 0;
    /// The preview racer's landing animation.
    virtual void previewLand() = 0;
};

/// The flag chooser window, likewise installed by the creation layer.
class FlagChooserWindow {
  public:
    virtual ~FlagChooserWindow() = default;
    /// Selects the default flag.
    virtual void Init() = 0;
    /// Stores the selected flag as the player's; false when the store refused it (logged).
    [[nodiscard]] virtual bool SaveSelectedFlagTag() = 0;
    virtual void setWindowActive(bool active) = 0;
};

}  // namespace game
