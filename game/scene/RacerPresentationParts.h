#pragma once

#include "engine/scene/Scene.h"

namespace game {

class PlayerAnimationV2;
class RacerAudio;

/// The racer template's presentation objects: the name tag (its visual with the text, its
/// background) and the point over the head where it belongs, the position indicator, the
/// dust at the feet, the sweat on `head`, the puff and the two wind streaks (off).
void addRacerPresentation(engine::Scene& scene, engine::GameObject& body, engine::GameObject& head,
                          PlayerAnimationV2& anim);

/// The racer's own sound sources, each on an object of its own under `body`, heard from
/// where the racer is.
RacerAudio& addRacerAudio(engine::Scene& scene, engine::GameObject& body);

}  // namespace game
