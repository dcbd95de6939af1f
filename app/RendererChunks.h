#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace app {

/// A run of a mesh's elements (vertices, or indices) and the box (world units) that holds
/// what they draw; drawn only when the box lies in the view and within reach of it.
struct SceneryChunk {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    int first = 0;
    int count = 0;
};

/// A corner of a painted line's strip on the ground: where it lies, the point of the line's
/// middle across from it, the way the line runs there, and the paint's colour. The renderer
/// widens a strip that would be narrower than a pixel and fades it to match, so a distant
/// line stays whole.
struct LineVertex {
    glm::vec3 position{0.0f};
    glm::vec3 centre{0.0f};
    glm::vec3 along{0.0f, 0.0f, 1.0f};
    glm::vec4 color{1.0f};
};

/// One spectator's corner as the crowd shader takes it (four a spectator).
struct CrowdVertex {
    glm::vec3 seat{0.0f};
    /// x −1 to 1 across, y 0 to 1 up the figure's quad.
    glm::vec2 corner{0.0f};
    glm::vec3 shirt{1.0f};
    glm::vec3 skin{1.0f};
    /// The way the seat faces, on the ground (x, z).
    glm::vec2 facing{1.0f, 0.0f};
    /// The seated height of the shoulders (world units) and the spectator's index.
    glm::vec2 figure{1.0f, 0.0f};
};

/// The most the line shader widens a strip by.
inline constexpr float kLineMaxGrowth = 64.0f;

/// The lines (whole triangles, in order) cut into chunks of about `cornersPerChunk` corners,
/// each boxed round its strips as wide as they may grow.
std::vector<SceneryChunk> lineChunks(const std::vector<LineVertex>& lines, int cornersPerChunk);
/// The crowd (four corners a spectator, in seat order, drawn as six indices a spectator) cut
/// into chunks of `seatsPerChunk` spectators, each boxed round its figures as tall and wide
/// as they stand cheering; a chunk's first and count are in indices.
std::vector<SceneryChunk> crowdChunks(const std::vector<CrowdVertex>& corners, int seatsPerChunk);

/// Whether the chunk's box lies (partly) inside the view of `viewProjection` and within
/// `reach` of `eye`.
bool inView(const SceneryChunk& chunk, const glm::mat4& viewProjection, const glm::vec3& eye,
            float reach);

/// One draw: a first element and a count.
struct DrawRun {
    int first = 0;
    int count = 0;
};
/// The chunks in view as runs: chunks that follow on from each other in the mesh are drawn
/// together, in as few draws as they allow.
std::vector<DrawRun> runsInView(const std::vector<SceneryChunk>& chunks,
                                const glm::mat4& viewProjection, const glm::vec3& eye, float reach);

}  // namespace app
