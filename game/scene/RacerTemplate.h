#pragma once

#include <string>

#include "engine/scene/Scene.h"
#include "game/scene/RaceLayers.h"

namespace game {

/// Name of the point at the racer's eyes, on its head, that a first-person view looks from.
inline constexpr const char* kHeadCameraName = "HeadCamera";

/// Makes a racer from the racer template: a rigid body with the racer's record, running
/// model, recorder, bend controller, energy meter and animator, a heading object "Gyro",
/// the root bone "Root" with the chest collider tagged "Chest" above it, the eyes
/// "HeadCamera" on its head, and two feet, each a collider of its own with its foot
/// component (layers: see RaceLayers). The record holds the template's values.
engine::GameObject& makeRacerFromTemplate(engine::Scene& scene, const std::string& name,
                                          const std::string& tag);

}  // namespace game
