/*
 * Turns the interface tree into one list of coloured, textured triangles and draws it in a few
 * calls. draw fits the canvases, then walks labels and nodes in order, and the helpers for
 * rectangles, pictures, flags and text end in glyphQuad, which appends to vertices_. useTexture
 * splits that list into batches_ and sets spriting_, the flag glyphQuad copies into its vertices.
 * The lists are rebuilt on each draw, the atlas is uploaded after the quads are built, and init
 * must have succeeded before.
 */
#include "app/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/scene/Scene.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UiTree.h"

namespace app {
namespace {

/// Line height per pixel of the line's largest font size.
constexpr float kLineSpacing = 1.18f;
/// Horizontal shear of italic glyphs per pixel of height.
constexpr float kItalicSkew = 0.2f;
/// Behind the racers' name tags: dark and see-through.
constexpr glm::vec4 kNametagBackground{0.05f, 0.06f, 0.1f, 0.55f};
/// The focus ring: its colour and its width in canvas pixels.
constexpr glm::vec4 kFocusColor{1.0f, 0.78f, 0.18f, 1.0f};
constexpr float kFocusRingWidth = 8.0f;
/// The packaged flag sheet in the sprite catalogue: cells of this many pixels, in flag-number
/// order, row by row.
constexpr const char* kFlagSheet = "flags.png";
constexpr int kFlagCellWidth = 40;
constexpr int kFlagCellHeight = 30;

// Positions arrive in pixels from the top left, with y down, and clip space has y up, hence the
// minus. On an 800 by 600 screen the pixel (200, 150) becomes (-0.5, 0.5).
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSprite;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vSprite;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSprite = aSprite;
    vec2 p = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)";

// The flag is equal at the corners of a quad, so interpolation leaves it at 0 or 1 and 0.5 parts
// the two cases.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in float vSprite;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
out vec4 fragColor;
void main() {
    // Text and plain rectangles take the font atlas's coverage; pictures their own colours.
    // Both in one draw, so a line of flags and names is not a draw a flag.
    vec4 picture = texture(uSprite, vUv) * vColor;
    vec4 glyph = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
    fragColor = vSprite > 0.5 ? picture : glyph;
}
)";

/// One character (or inline sprite) of laid-out text.
struct Item {
    char32_t codePoint = 0;
    // Cell number on the flag sheet; -1 marks an ordinary character, drawn from `glyph`.
    int sprite = -1;
    Glyph glyph;
    // Font size in screen pixels, after the canvas scale; `advance` is in the same pixels.
    float pixels = 0.0f;
    float advance = 0.0f;
    glm::vec4 color{1.0f};
    bool italic = false;
    bool underline = false;
    /// Advance of a `<mspace>` cell, or 0.
    float cell = 0.0f;
};

// A row of items before alignment. `width` is the sum of their advances and `size` the largest
// font size met, which stays 0 on a line that nothing has sized.
struct Line {
    std::vector<Item> items;
    float width = 0.0f;
    float size = 0.0f;
};

glm::vec4 clampAlpha(glm::vec4 c) {
    c.a = std::clamp(c.a, 0.0f, 1.0f);
    return c;
}

}  // namespace

// The handles are 0 if init did not get as far as creating them, and then no GL call is made.
// Otherwise the GL context must still be current here.
UiRenderer::~UiRenderer() {
    if (vbo_ != 0) {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
    }
}

bool UiRenderer::init(bool gles) {
    // Failing here leaves vao_ and vbo_ at 0, so the destructor has nothing to delete.
    if (!atlas_.init() || !program_.build(gles, kVertexShader, kFragmentShader)) {
        return false;
    }
    screen_ = program_.uniform("uScreen");
    atlasSampler_ = program_.uniform("uAtlas");
    spriteSampler_ = program_.uniform("uSprite");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The attribute numbers, component counts and offsets below must agree with the locations in
    // the vertex shader and with UiVertex; a change to one needs the others changed too.
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, sprite)));
    glBindVertexArray(0);
    return true;
}

// Appends a quad as two triangles, six vertices. `skew` shifts the top corners only, so the shape
// leans right while its foot stays put. The sprite flag comes from spriting_, so useTexture must
// be called before this for a picture.
void UiRenderer::glyphQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                           float v1, float skew, glm::vec4 color) {
    const float sprite = spriting_ != 0 ? 1.0f : 0.0f;
    const UiVertex a{{x0 + skew, y0}, {u0, v0}, color, sprite};
    const UiVertex b{{x1 + skew, y0}, {u1, v0}, color, sprite};
    const UiVertex c{{x1, y1}, {u1, v1}, color, sprite};
    const UiVertex d{{x0, y1}, {u0, v1}, color, sprite};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiRenderer::rect(float x, float y, float w, float h, glm::vec4 color) {
    if (color.a <= 0.0f || w <= 0.0f || h <= 0.0f) {
        return;
    }
    // One texture coordinate for the four corners gives the whole rectangle the same atlas
    // coverage, so plain fills can share a draw with text.
    const float u = atlas_.whiteU();
    const float v = atlas_.whiteV();
    glyphQuad(x, y, x + w, y + h, u, v, u, v, 0.0f, clampAlpha(color));
}

// Needs at least one batch to exist, which draw sees to before adding quads.
void UiRenderer::useTexture(GLuint texture) {
    spriting_ = texture;
    // Going back to 0 changes the flag for later quads but ends no batch, so text after a flag
    // stays in the same draw, and the same flag sheet can be used again without a new one.
    if (texture == 0 || batches_.back().texture == texture) {
        return;
    }
    if (batches_.back().texture == 0) {
        // No picture drawn in this batch yet: it can take this one.
        batches_.back().texture = texture;
    } else {
        // The new batch starts at the next vertex to be added. Picture A, some text, then picture
        // B make two batches, with the text in the first.
        batches_.push_back({texture, vertices_.size()});
    }
}

void UiRenderer::picture(const engine::Image& image, const engine::Rect& r, glm::vec4 color) {
    const SpriteTexture& texture = sprites_.get(image.sprite);
    // Without a usable texture the picture becomes a plain rectangle in its tint, still cut to the
    // fill amount.
    if (!texture.ok()) {
        rect(r.x, r.y, r.width * image.fillAmount(), r.height, color);
        return;
    }
    // Besides saving an empty quad, this keeps the aspect division below from a zero height and
    // avoids opening a batch for nothing.
    if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) {
        return;
    }
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (image.scaling == engine::Image::Scaling::Cover) {
        // Keep the picture's proportions: cut what passes the rect's sides or its top and
        // bottom, evenly.
        const float pictureAspect =
            static_cast<float>(texture.width) / static_cast<float>(texture.height);
        const float rectAspect = r.width / r.height;
        // A picture of 2:1 in a rect of 4:1 shows half its height, v from 0.25 to 0.75. In a
        // square rect it shows half its width instead, u from 0.25 to 0.75.
        if (rectAspect > pictureAspect) {
            const float shown = pictureAspect / rectAspect;
            v0 = 0.5f - shown / 2.0f;
            v1 = 0.5f + shown / 2.0f;
        } else {
            const float shown = rectAspect / pictureAspect;
            u0 = 0.5f - shown / 2.0f;
            u1 = 0.5f + shown / 2.0f;
        }
    }
    const float fill = image.fillAmount();
    useTexture(texture.texture);
    // The fill shortens the quad and its u range by the same share, so a half-filled picture shows
    // its left half unsqueezed.
    glyphQuad(r.x, r.y, r.x + r.width * fill, r.y + r.height, u0, v0, u0 + (u1 - u0) * fill, v1,
              0.0f, clampAlpha(color));
    // Without this reset the text and rectangles that follow would be flagged as pictures and
    // sample the sprite.
    useTexture(0);
}

void UiRenderer::focusRing(const engine::Rect& r, float scale) {
    // The ring scales with the canvas but never gets thinner than 2 pixels: a scale of 0.5 gives
    // 4, a scale of 0.1 gives 2.
    const float w = std::max(2.0f, kFocusRingWidth * scale);
    // The ring lies wholly outside the rect. The top and bottom bars take the corners and the side
    // bars span just the rect's height, so no two bars overlap.
    rect(r.x - w, r.y - w, r.width + 2 * w, w, kFocusColor);
    rect(r.x - w, r.y + r.height, r.width + 2 * w, w, kFocusColor);
    rect(r.x - w, r.y, w, r.height, kFocusColor);
    rect(r.x + r.width, r.y, w, r.height, kFocusColor);
}

void UiRenderer::sprite(float x, float baseline, float size, int index, float alpha) {
    const SpriteTexture& sheet = sprites_.get(kFlagSheet);
    const int columns = sheet.width / kFlagCellWidth;
    const int rows = sheet.height / kFlagCellHeight;
    // A sheet smaller than one cell has no columns or rows, so this turns down any index before
    // the remainder and division by `columns` below.
    if (!sheet.ok() || index < 0 || index >= columns * rows) {
        return;
    }
    // The flag fills 0.92 of the advance text() gives it, with 0.04 of a margin on either side.
    // Its height is 0.69 of the size, so from a top 0.7 above the baseline it ends just over the
    // baseline.
    const float w = size * 0.92f;
    const float h = w * static_cast<float>(kFlagCellHeight) / kFlagCellWidth;
    const float top = baseline - size * 0.7f;
    const float cw = static_cast<float>(kFlagCellWidth) / static_cast<float>(sheet.width);
    const float ch = static_cast<float>(kFlagCellHeight) / static_cast<float>(sheet.height);
    // Cells count along a row first: with 10 columns, index 23 is column 3 of row 2, both from 0.
    const float u = static_cast<float>(index % columns) * cw;
    const float v = static_cast<float>(index / columns) * ch;
    useTexture(sheet.texture);
    glyphQuad(x + size * 0.04f, top, x + size * 0.04f + w, top + h, u, v, u + cw, v + ch, 0.0f,
              {1.0f, 1.0f, 1.0f, alpha});
    useTexture(0);
}

void UiRenderer::palette(const engine::Picture& p, const engine::Rect& r) {
    // Fewer pixels than cells would make the loop read past the end, so such a picture is not
    // drawn.
    if (p.width <= 0 || p.height <= 0 ||
        p.pixels.size() < static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) {
        return;
    }
    const float cw = r.width / static_cast<float>(p.width);
    const float ch = r.height / static_cast<float>(p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // The extra half pixel makes neighbouring cells overlap, so rounding leaves no gaps
            // between them.
            rect(r.x + cw * static_cast<float>(x), r.y + ch * static_cast<float>(y), cw + 0.5f,
                 ch + 0.5f, p.pixels[static_cast<std::size_t>(y * p.width + x)]);
        }
    }
}

// Works in two passes, because alignment needs the finished line widths and the total height
// before the first glyph can be placed. `box` is already in screen pixels; `scale` takes the
// widget's font sizes there.
void UiRenderer::text(const engine::Text& widget, const engine::Rect& box, float scale) {
    std::vector<Line> lines(1);
    const float maxWidth = box.width;
    std::size_t lastSpace = 0;
    bool haveSpace = false;
    for (const engine::RichTextElement& element : widget.elements()) {
        const engine::TextStyle& style = element.style;
        Item base;
        base.pixels = style.size.value_or(widget.fontSize) * scale;
        base.color = style.color.value_or(widget.color);
        base.color.a *= widget.color.a;
        base.italic = style.italic;
        base.underline = style.underline;
        if (style.monospace) {
            // A cell in em follows the font size, 0.6 em at 20 pixels being 12; a plain value
            // follows the canvas scale alone.
            base.cell = style.monospace->inEm ? style.monospace->value * base.pixels
                                              : style.monospace->value * scale;
        }
        if (element.kind == engine::RichTextElement::Kind::Sprite) {
            Item item = base;
            item.sprite = element.sprite;
            // A sprite advances by its full font size, also inside a monospace run.
            item.advance = base.pixels;
            lines.back().items.push_back(item);
            lines.back().width += item.advance;
            lines.back().size = std::max(lines.back().size, item.pixels);
            continue;
        }
        for (std::size_t at = 0; at < element.text.size();) {
            const engine::DecodedCodePoint cp = engine::decodeUtf8(element.text, at);
            at += cp.length;
            if (cp.value == U'\n') {
                // Gives a line with no characters the height of the font it stands in. The
                // remembered space belongs to the line just ended, so it is forgotten below.
                lines.back().size = std::max(lines.back().size, base.pixels);
                lines.emplace_back();
                haveSpace = false;
                continue;
            }
            Item item = base;
            item.codePoint = cp.value;
            item.glyph = atlas_.glyph(cp.value, style.bold, item.pixels);
            // Glyph measures are in the size they were baked at: drawn at 24 pixels from a baked
            // size of 48, an advance of 30 becomes 15.
            const float f = item.pixels / item.glyph.bakedSize;
            item.advance = item.cell > 0.0f ? item.cell : item.glyph.advance * f;
            Line& line = lines.back();
            if (cp.value == U' ') {
                // Taken before the item is added, so it is the index of the space itself.
                lastSpace = line.items.size();
                haveSpace = true;
            }
            line.items.push_back(item);
            line.width += item.advance;
            line.size = std::max(line.size, item.pixels);
            // A space past the edge does not wrap by itself; the next visible character does. A
            // word with no space before it on its line runs on past the box.
            if (line.width > maxWidth && haveSpace && cp.value != U' ') {
                // Wrap at the last space: what follows it starts the next line.
                Line next;
                // With "ab cd" the space is item 2: "cd" is copied to the next line, then the
                // resize leaves "ab", so the space is dropped from both. The copy must come before
                // the resize.
                next.items.assign(line.items.begin() + static_cast<std::ptrdiff_t>(lastSpace) + 1,
                                  line.items.end());
                line.items.resize(lastSpace);
                line.width = 0.0f;
                for (const Item& i : line.items) {
                    line.width += i.advance;
                }
                for (const Item& i : next.items) {
                    next.width += i.advance;
                    next.size = std::max(next.size, i.pixels);
                }
                // `line` refers into `lines`, and this push may move the storage, so it must not
                // be used after this.
                lines.push_back(std::move(next));
                haveSpace = false;
            }
        }
    }

    float total = 0.0f;
    for (Line& line : lines) {
        // A line that nothing has sized, such as that of an empty text, takes the widget's own
        // size.
        if (line.size <= 0.0f) {
            line.size = widget.fontSize * scale;
        }
        total += line.size * kLineSpacing;
    }
    using A = engine::TextAlignment;
    const A a = widget.alignment;
    const bool middle = a == A::MiddleLeft || a == A::MiddleCenter || a == A::MiddleRight;
    const bool lower = a == A::LowerLeft || a == A::LowerCenter || a == A::LowerRight;
    const bool centre = a == A::UpperCenter || a == A::MiddleCenter || a == A::LowerCenter;
    const bool right = a == A::UpperRight || a == A::MiddleRight || a == A::LowerRight;
    // Text taller than its box starts above it when centred or set low, and nothing here clips it.
    float y = box.y + (middle ? (box.height - total) * 0.5f : lower ? box.height - total : 0.0f);
    for (const Line& line : lines) {
        const float height = line.size * kLineSpacing;
        // The extra spacing is split evenly above and below: a size of 100 makes a line of 118
        // with 9 on top, and the ascent then leads down to the baseline.
        const float baseline = y + (height - line.size) * 0.5f + line.size * atlas_.ascent();
        float x = box.x + (centre  ? (box.width - line.width) * 0.5f
                           : right ? box.width - line.width
                                   : 0.0f);
        for (const Item& item : line.items) {
            // Transparent items are not drawn but still advance `x` below, so what follows keeps
            // its place.
            if (item.color.a > 0.0f) {
                if (item.sprite >= 0) {
                    sprite(x, baseline, item.pixels, item.sprite, item.color.a);
                } else if (item.glyph.width > 0.0f) {
                    const Glyph& g = item.glyph;
                    const float f = item.pixels / g.bakedSize;
                    // Centres the glyph in its monospace cell: a cell of 12 with an advance of 8
                    // shifts it by 2.
                    const float cellShift =
                        item.cell > 0.0f ? (item.cell - g.advance * f) * 0.5f : 0.0f;
                    const float x0 = x + cellShift + g.xOffset * f;
                    const float y0 = baseline + g.yOffset * f;
                    const float skew = item.italic ? kItalicSkew * g.height * f : 0.0f;
                    glyphQuad(x0, y0, x0 + g.width * f, y0 + g.height * f, g.u0, g.v0, g.u1, g.v1,
                              skew, clampAlpha(item.color));
                }
                // Drawn over each item's advance, not its glyph, so the line runs unbroken through
                // spaces and letter gaps.
                if (item.underline) {
                    rect(x, baseline + item.pixels * 0.1f, item.advance,
                         std::max(1.0f, item.pixels * 0.06f), item.color);
                }
            }
            x += item.advance;
        }
        y += height;
    }
}

void UiRenderer::draw(engine::Scene& scene, glm::ivec2 pixels,
                      const std::vector<WorldLabel>& labels) {
    const glm::vec2 screen{static_cast<float>(pixels.x), static_cast<float>(pixels.y)};
    // The tree's rectangles follow its canvases' fit to the screen. Finding the canvases walks
    // every object of the scene (thousands, with the crowd), so the tree is collected once and
    // only collected again when fitting a canvas it found changed anything (a new size, a
    // canvas not yet fitted).
    std::vector<engine::UiNode> nodes = engine::collectUi(scene);
    bool refitted = false;
    for (const engine::UiNode& node : nodes) {
        engine::Canvas* canvas = node.canvas;
        // Nodes also name the canvas they belong to; fitting only at the canvas's own object
        // avoids doing it again for its children.
        if (canvas == nullptr || &canvas->gameObject() != node.object) {
            continue;
        }
        const float scale = canvas->scale();
        const glm::vec2 size = canvas->size();
        canvas->fitToScreen(screen);
        refitted = refitted || canvas->scale() != scale || canvas->size() != size;
    }
    if (refitted) {
        nodes = engine::collectUi(scene);
    }
    vertices_.clear();
    // useTexture looks at the last batch, so the list must never be empty while quads are added.
    batches_.assign(1, Batch{});
    spriting_ = 0;
    // Labels come first because later quads paint over earlier ones, which puts the interface on
    // top.
    for (const WorldLabel& label : labels) {
        const float height = label.textPixels * 1.5f;
        const engine::Rect r{label.centre.x - label.width * 0.5f, label.centre.y - height * 0.5f,
                             label.width, height};
        rect(r.x, r.y, r.width, r.height, kNametagBackground);
        // This scale brings the text's own font size out at textPixels: 20 over a font size of 40
        // gives 0.5. The floor of 1 prevents a division by zero.
        text(*label.text, r, label.textPixels / std::max(label.text->fontSize, 1.0f));
    }
    for (const engine::UiNode& node : nodes) {
        // Node rects are in canvas units and the scale takes them to pixels; a node with no canvas
        // counts as pixels already.
        const float s = node.canvas != nullptr ? node.canvas->scale() : 1.0f;
        const engine::Rect r{node.rect.x * s, node.rect.y * s, node.rect.width * s,
                             node.rect.height * s};
        const engine::GameObject& o = *node.object;
        // Within a node the order is panel, then picture, image or state colour, then focus ring,
        // and text last, so that a label stays readable on its button.
        if (const auto* panel = o.getComponent<engine::Panel>();
            panel != nullptr && panel->enabled()) {
            rect(r.x, r.y, r.width, r.height, panel->color);
        }
        const auto* selectable = o.getComponent<engine::Selectable>();
        // White leaves the image's colour unchanged when the object cannot be selected.
        const glm::vec4 state =
            selectable != nullptr ? selectable->currentColor() : glm::vec4(1.0f);
        if (const auto* pic = o.getComponent<engine::Picture>(); pic != nullptr && pic->enabled()) {
            palette(*pic, r);
        } else if (const auto* image = o.getComponent<engine::Image>();
                   image != nullptr && image->enabled()) {
            if (image->sprite.empty()) {
                rect(r.x, r.y, r.width * image->fillAmount(), r.height, image->color * state);
            } else {
                picture(*image, r, image->color * state);
            }
        } else if (selectable != nullptr) {
            rect(r.x, r.y, r.width, r.height, state);
        }
        if (selectable != nullptr && selectable->showsFocus()) {
            focusRing(r, s);
        }
        if (const auto* t = o.getComponent<engine::Text>(); t != nullptr && t->enabled()) {
            text(*t, r, s);
        }
    }
    // text() asks the atlas for glyphs while the quads are built, so the upload waits until the
    // last of them and must come before the draw calls.
    atlas_.upload();

    // With no depth test the order in the vertex list alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(screen_, screen.x, screen.y);
    glUniform1i(atlasSampler_, 0);
    glUniform1i(spriteSampler_, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    // Unit 1 stays active, so the binds in the loop below change the picture and leave the atlas
    // on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        // A batch stores just its start; it ends where the next begins, or at the end of the list.
        // With no quads at all the single batch is empty and skipped.
        const std::size_t end = b + 1 < batches_.size() ? batches_[b + 1].first : vertices_.size();
        if (end == batches_[b].first) {
            continue;
        }
        const GLuint texture = batches_[b].texture;
        // A batch without a picture still gets a texture to sample, since the shader reads both
        // samplers before choosing.
        glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : atlas_.texture());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batches_[b].first),
                     static_cast<GLsizei>(end - batches_[b].first));
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    // Blending is switched off again, but the depth test stays off for whatever is drawn next.
    glDisable(GL_BLEND);
}

}  // namespace app
