#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"

namespace engine {

/// A material as the renderer sees it: a named look with a tint and an optional outline.
struct Material {
    std::string name;
    /// The "ColorTint" property: red, green, blue, alpha in [0, 1].
    glm::vec4 colorTint{1.0f};
    /// The "OutlineThickness" property of outline materials.
    float outlineThickness = 0.0f;
    /// Draw order among materials; higher draws later.
    int renderQueue = 2000;
    /// Name of a render texture (a camera's target) shown on the surface; empty: none.
    std::string texture{};
};

/// Draws a named mesh with a list of materials (the first is the surface, a second one an
/// outline). Plain state: the game sets it, the app draws it.
class MeshRenderer : public Component {
  public:
    /// Name of the mesh in the app's catalogue; empty draws nothing.
    std::string mesh;
    std::vector<Material> materials;
};

}  // namespace engine
