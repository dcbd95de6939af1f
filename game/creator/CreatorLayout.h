#pragma once

#include "engine/scene/Scene.h"
#include "engine/ui/Picture.h"

namespace game {

class ColorPicker;
class FlagChooserWindowController;
class GlobalController;

/// Builds the creator's widgets into `screen` (the creator screen, which holds its way back
/// already), links them to `picker` and binds its buttons (save into the selected racer and
/// leave goes through `gc`).
void buildCreatorScreen(engine::Scene& scene, GlobalController& gc, ColorPicker& picker,
                        engine::GameObject& screen);
/// Builds the flag chooser window (hidden) over `nameWindow`, its grid linked to `flags`;
/// the flags' buttons are made by the chooser's Init.
void buildFlagChooserWindow(engine::Scene& scene, FlagChooserWindowController& flags,
                            engine::GameObject& canvas, engine::GameObject& nameWindow);

/// The palette pictures: every hue at several saturations and values with a row of greys,
/// and the skin tones the random kits draw from.
void paintClothingPalette(engine::Picture& picture);
void paintSkinPalette(engine::Picture& picture);

}  // namespace game
