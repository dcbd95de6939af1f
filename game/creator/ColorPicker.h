#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerAttributes.h"
#include "game/creator/PreviewRacerAnimation.h"
#include "game/flow/CreationHooks.h"

namespace game {

/// The character creator screen: one preview racer on a platform, restyled by choosing an
/// article and cycling its mesh, painting it from a palette, or randomising clothing, colours
/// and body (the body re-rolls the stats); two stat bars and a height read-out follow it.
/// Nothing is stored until the main controller saves the preview into the selected racer.
class ColorPicker : public engine::Component, public CharacterCreatorScreen {
  public:
    /// Stat bars move this fraction of the way per second of frame time (times the frame).
    static constexpr float STAT_BAR_RATE = 12.0f;
    /// Inches of shoe and sole between the foot bone and the head bone's measure, in metres.
    static constexpr float SOLE_ALLOWANCE = 0.0762f;

    // Links, set by the creation layer's installation; each must outlive this.
    engine::GameObject* previewRacer = nullptr;
    PlayerAttributes* att = nullptr;
    engine::GameObject* previewRacerBody = nullptr;
    engine::GameObject* previewRacerSurfacePlatformT = nullptr;
    PreviewRacerAnimation* pa = nullptr;
    engine::GameObject* footT = nullptr;
    engine::GameObject* headT = nullptr;
    engine::GameObject* colorPickers = nullptr;
    engine::Picture* colorPicker_skin = nullptr;
    engine::Picture* colorPicker_clothing = nullptr;
    engine::GameObject* chooserPopup = nullptr;
    engine::Image* statbar_power = nullptr;
    engine::Image* statbar_endurance = nullptr;
    engine::Text* heightDisplayText = nullptr;
    /// Shows the selected article's name.
    engine::Text* articleText = nullptr;

    std::string selectedArticle = "top";
    engine::Color selectedColor{1.0f};
    bool optionsOpen = false;

    void setSelectedArticle(const std::string& article);
    void ShowCustomizationOptions();
    void HideCustomizationOptions() override;
    void ToggleChooserPopup(bool active);
    void SetColorPicker();
    void CloseColorPicker();
    /// The article's next (+1) or previous (-1) mesh, wrapping round its usable meshes; for
    /// "dummy" a new body and stats.
    void cycleMesh(int direction);
    /// New mesh numbers from `seed` (-1: drawn); materials and colours stay.
    void setRandomClothing(int seed);
    /// New random colours, the skin's too, from `seed` (-1: drawn, negative).
    void setRandomColors(int seed);
    void setRandomBodyProportions();
    void setRandomStats();
    void MovePreviewRacerFeetToPlatformSurface();
    void previewResetPos();
    void previewLand() override;
    /// Restarts the stat bars' glide to the preview racer's power and endurance.
    void SetStatbars();
    void SetHeightDisplay();
    void onScreenShown() override;

    /// The power and endurance the bars show for a racer of legX `L` and CRUISE `C`.
    static float powerOf(float L, float C);
    /// "height: F'I" for a measured head-to-foot distance of `metres`.
    static std::string heightText(float metres);
    /// "height: F'I" for a length of `x` feet, the inches rounded (12 carries into the feet).
    static std::string feetAndInches(float x);

    /// The palette touch: while options are open and a palette is held, repaints the
    /// selected article with the colour under the pointer.
    void fixedUpdate() override;

  private:
    engine::Routine setStatBars();
};

}  // namespace game
