#pragma once

#include "game/flow/RaceSession.h"

namespace game {

class ColorPicker;
class FlagChooserWindowController;

/// Object names of the creator's and the flag chooser's widgets (tests and automation press
/// them by name). The article buttons are the prefix followed by the article's name
/// ("Article_top"); the flag buttons are named by their flag number.
namespace creator_names {
inline constexpr const char* ARTICLE_BUTTON_PREFIX = "Article_";
inline constexpr const char* PREVIOUS_MESH_BUTTON = "PreviousMeshButton";
inline constexpr const char* NEXT_MESH_BUTTON = "NextMeshButton";
inline constexpr const char* RANDOM_CLOTHING_BUTTON = "RandomClothingButton";
inline constexpr const char* RANDOM_COLORS_BUTTON = "RandomColorsButton";
inline constexpr const char* RANDOM_BODY_BUTTON = "RandomBodyButton";
inline constexpr const char* SAVE_BUTTON = "SaveRacerButton";
inline constexpr const char* SKIN_PALETTE = "SkinPalette";
inline constexpr const char* CLOTHING_PALETTE = "ClothingPalette";
inline constexpr const char* FLAG_CHOOSER_WINDOW = "FlagChooserWindow";
/// The object the creator's preview racer stands on.
inline constexpr const char* PREVIEW_PLATFORM = "PreviewPlatform";
}  // namespace creator_names

/// The creation layer's parts of one session, as installed.
struct CharacterCreation {
    ColorPicker* colorPicker = nullptr;
    FlagChooserWindowController* flagChooser = nullptr;
    engine::GameObject* previewRacer = nullptr;
};

/// Builds the character creator into the session's creator screen (its preview racer on a
/// platform in the infield, the article buttons, palettes, random buttons, stat bars, height
/// read-out and save button), and the flag chooser window over the name window, and installs
/// both into the main controller. Also installs the appearance for the process. Before
/// startGame.
CharacterCreation installCharacterCreation(RaceSession& session);

}  // namespace game
