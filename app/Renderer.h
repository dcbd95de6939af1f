#pragma once

#include <functional>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "app/GlProgram.h"
#include "app/MeshBuilder.h"

namespace app {

/// Where the scene is seen from: world units, field of view in degrees.
struct Camera {
    glm::vec3 eye{0.0f, 5.0f, -10.0f};
    glm::vec3 target{0.0f};
    float fieldOfView = 38.0f;
};

/// A run of the scenery's vertices and the box (world units) that holds them; drawn only when
/// the box lies in the camera's view and within reach of it.
struct SceneryChunk {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    GLint first = 0;
    GLsizei count = 0;
};

/// Draws the 3D scene: the scenery uploaded once, then each frame's racers and hurdles, their
/// contact shades and what is see-through, lit by one sun and a sky term, fading into haze
/// with distance.
class Renderer {
  public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    /// Builds the shader and buffers; false when the GL context cannot.
    [[nodiscard]] bool init(bool gles);
    /// Uploads the scenery; `chunks` index into `vertices`.
    void setScenery(const std::vector<Vertex>& vertices, std::vector<SceneryChunk> chunks);
    /// Clears the frame and sets the view for a drawable of `width` × `height` pixels.
    void beginFrame(int width, int height, const Camera& camera);
    /// Draws the scenery chunks inside this frame's view and within `reach` world units of
    /// the eye.
    void drawScenery(float reach);
    /// Draws this frame's solid mesh, then its shades over it, then `racers` (the racers'
    /// own draw), then what is see-through (`seeThrough`, already ordered from far to near).
    void drawDynamic(const MeshBuilder& solid, const MeshBuilder& shades,
                     const MeshBuilder& seeThrough, const std::function<void()>& racers);
    /// The drawable's height in pixels, as the frame began.
    int viewportHeight() const { return viewportHeight_; }

    /// The view and projection of the frame begun last.
    const glm::mat4& viewProjection() const { return viewProjectionMatrix_; }

  private:
    struct Buffer {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLsizeiptr capacity = 0;
    };
    void makeBuffer(Buffer& buffer);
    void upload(Buffer& buffer, const std::vector<Vertex>& vertices);
    bool inView(const SceneryChunk& chunk, float reach) const;

    GlProgram program_;
    GLint viewProjection_ = -1;
    GLint eye_ = -1;
    Buffer scenery_;
    Buffer dynamic_;
    Buffer shades_;
    Buffer seeThrough_;
    std::vector<SceneryChunk> chunks_;
    glm::mat4 viewProjectionMatrix_{1.0f};
    glm::vec3 eyePosition_{0.0f};
    int viewportHeight_ = 0;
};

}  // namespace app
