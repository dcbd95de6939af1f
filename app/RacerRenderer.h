#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "app/BodyMeshes.h"
#include "app/GlProgram.h"
#include "app/Renderer.h"

namespace app {

/// How one article of a racer is drawn: its tint and shading, and its outline.
struct ArticleLook {
    glm::vec4 tint{1.0f};
    /// 0 matte, 1 a satin sheen.
    float sheen = 0.0f;
    /// Outline thickness in world units; 0 draws none.
    float outline = 0.0f;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

/// One racer as drawn: its bones' skinning matrices (bone world matrix times the inverse of
/// its rest place), the meshes it wears at the detail it is seen at, and each article's look
/// (by the article the mesh belongs to); `xray` draws it through whatever hides it.
struct RacerDraw {
    std::array<glm::mat4, kSkinBones.size()> bones{};
    std::vector<MeshRange> meshes;
    std::array<ArticleLook, kArticleSlots> looks{};
    /// Whether its outlines are drawn (they are left out where they would be thinner than
    /// a pixel would show).
    bool outlined = true;
    bool xray = false;
    /// Where the racer stands, and whether it fades out as it comes near a picture's eye (any
    /// racer but the player and the one the camera follows): one that runs between the camera
    /// and whom it follows would otherwise fill the picture with a limb.
    glm::vec3 at{0.0f};
    bool fadesNearEye = false;
    glm::vec4 xrayColor{1.0f};
    glm::vec4 xrayInnerColor{1.0f};
};

/// Draws the racers' skinned bodies and articles: lit surfaces, inverted-hull outlines, and
/// the player's x-ray silhouette where other racers or hurdles hide it. Each frame the worn
/// meshes are skinned on the CPU into one list of posed vertices (a software rasteriser
/// shades every vertex of every pass on one thread, so each vertex is posed once, not once a
/// pass), and each racer is one draw per pass, whatever it wears.
class RacerRenderer {
  public:
    RacerRenderer() = default;
    RacerRenderer(const RacerRenderer&) = delete;
    RacerRenderer& operator=(const RacerRenderer&) = delete;
    ~RacerRenderer();

    [[nodiscard]] bool init(bool gles);
    const BodyMeshes& meshes() const { return meshes_; }
    /// Poses this frame's racers, once for all the frame's pictures.
    void upload(const std::vector<RacerDraw>& racers);
    /// Surfaces, then outlines (of those outlined), of every racer last uploaded into `pass`;
    /// depth tested and written. A picture's surfaces are lit by `renderer`'s lighting (its
    /// sun and shadows, sky and ground), as the stadium is.
    void draw(const std::vector<RacerDraw>& racers, const PassContext& pass,
              const Renderer& renderer);
    /// The x-ray of the racers that ask for it, over everything drawn so far; the racers
    /// are the ones the frame's draw() was given.
    void drawXray(const std::vector<RacerDraw>& racers, const PassContext& pass,
                  const Renderer& renderer);

  private:
    /// A vertex as posed for the frame: world place and normal, the surface's colour with its
    /// sheen, and the outline's colour with its thickness.
    struct PosedVertex {
        glm::vec3 position;
        glm::vec3 normal;
        glm::vec4 albedo;
        glm::vec4 outline;
    };
    /// Appends `racer`'s worn meshes, posed by its bones and coloured by its looks, to
    /// `vertices` and their triangles to `indices`.
    static void pose(const BodyMeshes& meshes, const RacerDraw& racer,
                     std::vector<PosedVertex>& vertices, std::vector<std::uint32_t>& indices);

    /// Where a racer's triangles lie in the frame's list.
    struct Span {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    /// The racers' program, built without the shadows or with them, and its uniforms.
    struct Program {
        GlProgram program;
        GLint viewProjection = -1, xray = -1, xrayInner = -1, mode = -1, fade = -1;
    };
    /// Uses the program of `renderer`'s quality with `pass`'s view and lighting.
    const Program& setFrame(const PassContext& pass, const Renderer& renderer);
    void drawSpan(const Span& span);

    BodyMeshes meshes_;
    std::array<Program, 2> programs_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizeiptr vertexCapacity_ = 0, indexCapacity_ = 0;
    std::vector<PosedVertex> vertices_;
    std::vector<std::uint32_t> triangles_;
    std::vector<Span> spans_;
    /// Each racer's share drawn in the picture of the last draw().
    std::vector<float> fades_;
};

}  // namespace app
