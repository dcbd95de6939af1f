#pragma once

#include <functional>
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace game {

/// The setup screen's preview camera, as data for a shell that draws the scene: it looks at
/// `focus` from the side `facing` points to, framing a figure `subjectHeight` tall into the
/// setup screen's preview frame. Active while the setup screen shows.
class PreviewCameraSetup : public engine::Component {
  public:
    engine::Vec3 focus{0.0f};
    /// Unit vector along the ground from the focus toward the eye.
    engine::Vec3 facing{0.0f, 0.0f, 1.0f};
    /// World units.
    float subjectHeight = 4.0f;
    /// The interface rect the figure is framed into.
    const engine::GameObject* frame = nullptr;
};

/// Where the preview racer stands: beside the home straight, beyond lane 8, facing the
/// infield with the main stand behind it (world units).
engine::Vec3 previewRacerSpot();
/// The way the preview racer faces (toward the infield), along the ground.
engine::Vec3 previewRacerFacing();

/// A racer from `factory` that only stands: kinematic, its running model, recorder, feet and
/// extra forces switched off, posed upright; hidden, at the preview spot.
engine::GameObject& makePreviewRacer(
    engine::Scene& scene,
    const std::function<engine::GameObject&(engine::Scene&, const std::string&,
                                            const std::string&)>& factory);

}  // namespace game
