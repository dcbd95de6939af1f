#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/FontAtlas.h"
#include "app/GlProgram.h"
#include "app/RacerEffects.h"
#include "app/SpriteTextures.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {
class Scene;
}

namespace app {

/// Draws the interface model over the 3D frame: every canvas fitted to the window, in the
/// order collectUi gives, its panels, images (pictures from the sprite catalogue, or plain
/// rectangles; tinted by their selectable's state, filled by their fill amount), colour
/// pictures (palettes), the ring of the shown focus, and rich texts (colour, size, bold,
/// italic, underline, monospace, inline sprites: the flags of the packaged flag sheet).
class UiRenderer {
  public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    [[nodiscard]] bool init(bool gles);
    /// Fits every canvas to a drawable of `pixels` and draws the interface, over the name
    /// tags of `labels`.
    void draw(engine::Scene& scene, glm::ivec2 pixels, const std::vector<WorldLabel>& labels = {});

  private:
    struct UiVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        /// 1 where the vertex is a picture's (from its batch's texture), 0 text or a plain
        /// rectangle (from the font atlas).
        float sprite;
    };
    void rect(float x, float y, float w, float h, glm::vec4 color);
    void glyphQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                   float skew, glm::vec4 color);
    void text(const engine::Text& text, const engine::Rect& rect, float scale);
    void sprite(float x, float baseline, float size, int index, float alpha);
    /// A picture over `rect`, stretched or cut to cover it.
    void picture(const engine::Image& image, const engine::Rect& rect, glm::vec4 color);
    /// A colour picture's cells over `rect`.
    void palette(const engine::Picture& picture, const engine::Rect& rect);
    void focusRing(const engine::Rect& rect, float scale);
    /// Later vertices draw from `texture` (0: the font atlas). Text and rectangles share a
    /// batch with whatever picture it holds: a batch ends only where another picture begins.
    void useTexture(GLuint texture);

    /// A run of vertices drawn in one draw: the text and rectangles from the font atlas, the
    /// pictures from `texture` (0: none yet).
    struct Batch {
        GLuint texture = 0;
        std::size_t first = 0;
    };

    FontAtlas atlas_;
    SpriteTextures sprites_;
    GlProgram program_;
    GLint screen_ = -1;
    GLint atlasSampler_ = -1;
    GLint spriteSampler_ = -1;
    /// The picture the quads now being added are drawn from; 0 the font atlas.
    GLuint spriting_ = 0;
    std::vector<Batch> batches_;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    std::vector<UiVertex> vertices_;
};

}  // namespace app
