#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace app {

/// What the scene shader makes of a vertex's colour.
enum class Surface : int {
    /// Lit as it is.
    Plain = 0,
    /// The track's surface: the colour is a shade of the theme's track colour.
    Track = 1,
    /// A floodlight's lamp: lit at night.
    Lamp = 2,
};

/// One vertex as the scene shader takes it: world position, normal, colour and surface.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
    float surface = 0.0f;
};

/// Collects flat-shaded triangles in world space. The scenery is built once into one; the
/// racers are rebuilt every frame into another (a few thousand vertices).
class MeshBuilder {
  public:
    void clear() { vertices_.clear(); }
    /// The surface of the triangles added from now on (Plain at first).
    void setSurface(Surface surface) { surface_ = static_cast<float>(surface); }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    std::size_t size() const { return vertices_.size(); }

    /// An axis-aligned box between two corners.
    void box(glm::vec3 min, glm::vec3 max, glm::vec4 color);
    /// A box around `centre` with half extents `half` along the axes `x`, `y`, `z` (unit,
    /// orthogonal).
    void orientedBox(glm::vec3 centre, glm::vec3 x, glm::vec3 y, glm::vec3 z, glm::vec3 half,
                     glm::vec4 color);
    /// A limb from `a` to `b`: a box `width` wide and `depth` deep, its depth along
    /// `forwardHint` (made orthogonal to the limb).
    void limb(glm::vec3 a, glm::vec3 b, float width, float depth, glm::vec3 forwardHint,
              glm::vec4 color);
    /// A low-poly sphere.
    void sphere(glm::vec3 centre, float radius, glm::vec4 color);
    /// A four-sided diamond pointing down at `tip`, `length` tall and `radius` across its
    /// widest, three quarters of the way up; its faces square to `facing` and its side, lit
    /// as a face looking up.
    void pointer(glm::vec3 tip, float length, float radius, glm::vec3 facing, glm::vec4 color);
    /// A flat quad lying on y = `height`, between two corners in x and z, facing up.
    void flat(float x0, float z0, float x1, float z1, float height, glm::vec4 color);
    /// A flat quad on y = `height` with corners `a`, `b`, `c`, `d` in turn (each x and z),
    /// facing up.
    void ground(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float height, glm::vec4 color);
    /// A flat triangle on y = `height` (corners x and z), facing up.
    void ground(glm::vec2 a, glm::vec2 b, glm::vec2 c, float height, glm::vec4 color);
    /// A block with straight sides standing on the four-cornered `footprint` (x and z, in
    /// turn round it), from y = `bottom` to `top`; open underneath. `sides` picks the sides
    /// built, bit i the side from corner i to corner i + 1 (a side that a neighbour always
    /// hides need not be drawn).
    void prism(const std::array<glm::vec2, 4>& footprint, float bottom, float top, glm::vec4 color,
               unsigned sides = 0xF);
    /// A flat ellipse on y = `height` (contact shadows), facing up.
    void disc(glm::vec3 centre, float radiusX, float radiusZ, glm::vec4 color);

  private:
    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, glm::vec4 color);
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color);

    std::vector<Vertex> vertices_;
    float surface_ = 0.0f;
};

}  // namespace app
