#pragma once

#include <array>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "app/BodyMeshes.h"
#include "app/GlProgram.h"

namespace app {

/// One article of a racer as drawn: its mesh, its tint and shading, and its outline.
struct ArticleDraw {
    MeshRange mesh;
    glm::vec4 tint{1.0f};
    /// 0 matte, 1 a satin sheen.
    float sheen = 0.0f;
    /// Outline thickness in world units; 0 draws none.
    float outline = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

/// One racer as drawn: its bones' skinning matrices (bone world matrix times the inverse of
/// its rest place) and its articles; `xray` draws it through whatever hides it.
struct RacerDraw {
    std::array<glm::mat4, kSkinBones.size()> bones{};
    std::vector<ArticleDraw> articles;
    bool xray = false;
    glm::vec4 xrayColor{1.0f};
    glm::vec4 xrayInnerColor{1.0f};
};

/// Draws the racers' skinned bodies and articles: lit surfaces, inverted-hull outlines, and
/// the player's x-ray silhouette where other racers or hurdles hide it. The meshes are
/// uploaded once; each frame only the bone matrices change.
class RacerRenderer {
  public:
    RacerRenderer() = default;
    RacerRenderer(const RacerRenderer&) = delete;
    RacerRenderer& operator=(const RacerRenderer&) = delete;
    ~RacerRenderer();

    [[nodiscard]] bool init(bool gles);
    const BodyMeshes& meshes() const { return meshes_; }
    /// Surfaces, then outlines, of every racer; depth tested and written.
    void draw(const std::vector<RacerDraw>& racers, const glm::mat4& viewProjection,
              const glm::vec3& eye);
    /// The x-ray of the racers that ask for it, over everything drawn so far.
    void drawXray(const std::vector<RacerDraw>& racers, const glm::mat4& viewProjection,
                  const glm::vec3& eye);

  private:
    void setFrame(const glm::mat4& viewProjection, const glm::vec3& eye);
    void drawArticle(const MeshRange& mesh);

    BodyMeshes meshes_;
    GlProgram program_;
    GLint viewProjection_ = -1, eye_ = -1, bones_ = -1, tint_ = -1, tint2_ = -1, sheen_ = -1,
          extrude_ = -1, mode_ = -1;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace app
