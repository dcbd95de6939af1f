#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/FontAtlas.h"
#include "app/GlProgram.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {
class Scene;
}

namespace app {

/// Draws the interface model over the 3D frame: every canvas fitted to the window, in the
/// order collectUi gives, its panels, images (tinted by their selectable's state, filled by
/// their fill amount), pictures (palettes) and rich texts (colour, size, bold, italic,
/// underline, monospace, inline sprites: the flags of the packaged flag sheet).
class UiRenderer {
  public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    [[nodiscard]] bool init(bool gles);
    /// Fits every canvas to a drawable of `pixels` and draws the interface.
    void draw(engine::Scene& scene, glm::ivec2 pixels);

  private:
    struct UiVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    void rect(float x, float y, float w, float h, glm::vec4 color);
    void glyphQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                   float skew, glm::vec4 color);
    void text(const engine::Text& text, const engine::Rect& rect, float scale);
    void sprite(float x, float baseline, float size, int index, float alpha);
    void picture(const engine::Picture& picture, const engine::Rect& rect);
    /// Starts a run of quads drawn from `texture` (the glyph atlas or the flag sheet).
    void useTexture(GLuint texture);
    bool loadFlagSheet();

    /// A stretch of the vertex list drawn with one texture.
    struct Run {
        GLuint texture = 0;
        std::size_t first = 0;
    };

    FontAtlas atlas_;
    GLuint flags_ = 0;
    int flagColumns_ = 0;
    int flagRows_ = 0;
    GLint textureMode_ = -1;
    std::vector<Run> runs_;
    GlProgram program_;
    GLint screen_ = -1;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::vector<UiVertex> vertices_;
};

}  // namespace app
