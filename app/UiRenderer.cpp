#include "app/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <stb_image.h>

#include "engine/log/Log.h"
#include "engine/resources/AssetFolder.h"
#include "engine/scene/Scene.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiTree.h"

namespace app {
namespace {

/// Line height per pixel of the line's largest font size.
constexpr float kLineSpacing = 1.18f;
/// Horizontal shear of italic glyphs per pixel of height.
constexpr float kItalicSkew = 0.2f;
/// The packaged flag sheet: cells of this many pixels, in flag-number order, row by row.
constexpr const char* kFlagSheet = "flags.png";
constexpr int kFlagCellWidth = 40;
constexpr int kFlagCellHeight = 30;

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 p = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform int uTextureMode;
out vec4 fragColor;
void main() {
    vec4 t = texture(uAtlas, vUv);
    // 0: the glyph atlas, whose red channel is coverage; 1: a colour picture (the flags).
    fragColor = uTextureMode == 0 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

/// One character (or inline sprite) of laid-out text.
struct Item {
    char32_t codePoint = 0;
    int sprite = -1;
    Glyph glyph;
    float pixels = 0.0f;
    float advance = 0.0f;
    glm::vec4 color{1.0f};
    bool italic = false;
    bool underline = false;
    /// Advance of a `<mspace>` cell, or 0.
    float cell = 0.0f;
};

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

UiRenderer::~UiRenderer() {
    if (flags_ != 0) {
        glDeleteTextures(1, &flags_);
    }
    if (vbo_ != 0) {
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
    }
}

bool UiRenderer::init(bool gles) {
    if (!atlas_.init() || !program_.build(gles, kVertexShader, kFragmentShader)) {
        return false;
    }
    screen_ = program_.uniform("uScreen");
    textureMode_ = program_.uniform("uTextureMode");
    static_cast<void>(loadFlagSheet());
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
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
    glBindVertexArray(0);
    return true;
}

void UiRenderer::glyphQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                           float v1, float skew, glm::vec4 color) {
    const UiVertex a{{x0 + skew, y0}, {u0, v0}, color};
    const UiVertex b{{x1 + skew, y0}, {u1, v0}, color};
    const UiVertex c{{x1, y1}, {u1, v1}, color};
    const UiVertex d{{x0, y1}, {u0, v1}, color};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiRenderer::rect(float x, float y, float w, float h, glm::vec4 color) {
    if (color.a <= 0.0f || w <= 0.0f || h <= 0.0f) {
        return;
    }
    const float u = atlas_.whiteU();
    const float v = atlas_.whiteV();
    glyphQuad(x, y, x + w, y + h, u, v, u, v, 0.0f, clampAlpha(color));
}

bool UiRenderer::loadFlagSheet() {
    const engine::AssetSearch assets = engine::locateAssets();
    const std::string file = (assets.found / kFlagSheet).string();
    int w = 0, h = 0, channels = 0;
    unsigned char* data = assets.ok() ? stbi_load(file.c_str(), &w, &h, &channels, 4) : nullptr;
    if (data == nullptr || w % kFlagCellWidth != 0 || h % kFlagCellHeight != 0) {
        engine::log("WARNING: no flag sheet at " + file + "; flags are left out");
        stbi_image_free(data);
        return false;
    }
    flagColumns_ = w / kFlagCellWidth;
    flagRows_ = h / kFlagCellHeight;
    glGenTextures(1, &flags_);
    glBindTexture(GL_TEXTURE_2D, flags_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    stbi_image_free(data);
    return true;
}

void UiRenderer::useTexture(GLuint texture) {
    if (runs_.empty() || runs_.back().texture != texture) {
        runs_.push_back({texture, vertices_.size()});
    }
}

void UiRenderer::sprite(float x, float baseline, float size, int index, float alpha) {
    if (flags_ == 0 || index < 0 || index >= flagColumns_ * flagRows_) {
        return;
    }
    const float w = size * 0.92f;
    const float h = w * static_cast<float>(kFlagCellHeight) / kFlagCellWidth;
    const float top = baseline - size * 0.7f;
    const float cw = 1.0f / static_cast<float>(flagColumns_);
    const float ch = 1.0f / static_cast<float>(flagRows_);
    const float u = static_cast<float>(index % flagColumns_) * cw;
    const float v = static_cast<float>(index / flagColumns_) * ch;
    useTexture(flags_);
    glyphQuad(x + size * 0.04f, top, x + size * 0.04f + w, top + h, u, v, u + cw, v + ch, 0.0f,
              {1.0f, 1.0f, 1.0f, alpha});
    useTexture(atlas_.texture());
}

void UiRenderer::picture(const engine::Picture& p, const engine::Rect& r) {
    if (p.width <= 0 || p.height <= 0 ||
        p.pixels.size() < static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) {
        return;
    }
    const float cw = r.width / static_cast<float>(p.width);
    const float ch = r.height / static_cast<float>(p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            rect(r.x + cw * static_cast<float>(x), r.y + ch * static_cast<float>(y), cw + 0.5f,
                 ch + 0.5f, p.pixels[static_cast<std::size_t>(y * p.width + x)]);
        }
    }
}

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
            base.cell = style.monospace->inEm ? style.monospace->value * base.pixels
                                              : style.monospace->value * scale;
        }
        if (element.kind == engine::RichTextElement::Kind::Sprite) {
            Item item = base;
            item.sprite = element.sprite;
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
                lines.back().size = std::max(lines.back().size, base.pixels);
                lines.emplace_back();
                haveSpace = false;
                continue;
            }
            Item item = base;
            item.codePoint = cp.value;
            item.glyph = atlas_.glyph(cp.value, style.bold, item.pixels);
            const float f = item.pixels / item.glyph.bakedSize;
            item.advance = item.cell > 0.0f ? item.cell : item.glyph.advance * f;
            Line& line = lines.back();
            if (cp.value == U' ') {
                lastSpace = line.items.size();
                haveSpace = true;
            }
            line.items.push_back(item);
            line.width += item.advance;
            line.size = std::max(line.size, item.pixels);
            if (line.width > maxWidth && haveSpace && cp.value != U' ') {
                // Wrap at the last space: what follows it starts the next line.
                Line next;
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
                lines.push_back(std::move(next));
                haveSpace = false;
            }
        }
    }

    float total = 0.0f;
    for (Line& line : lines) {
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
    float y = box.y + (middle ? (box.height - total) * 0.5f : lower ? box.height - total : 0.0f);
    for (const Line& line : lines) {
        const float height = line.size * kLineSpacing;
        const float baseline = y + (height - line.size) * 0.5f + line.size * atlas_.ascent();
        float x = box.x + (centre  ? (box.width - line.width) * 0.5f
                           : right ? box.width - line.width
                                   : 0.0f);
        for (const Item& item : line.items) {
            if (item.color.a > 0.0f) {
                if (item.sprite >= 0) {
                    sprite(x, baseline, item.pixels, item.sprite, item.color.a);
                } else if (item.glyph.width > 0.0f) {
                    const Glyph& g = item.glyph;
                    const float f = item.pixels / g.bakedSize;
                    const float cellShift =
                        item.cell > 0.0f ? (item.cell - g.advance * f) * 0.5f : 0.0f;
                    const float x0 = x + cellShift + g.xOffset * f;
                    const float y0 = baseline + g.yOffset * f;
                    const float skew = item.italic ? kItalicSkew * g.height * f : 0.0f;
                    glyphQuad(x0, y0, x0 + g.width * f, y0 + g.height * f, g.u0, g.v0, g.u1, g.v1,
                              skew, clampAlpha(item.color));
                }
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

void UiRenderer::draw(engine::Scene& scene, glm::ivec2 pixels) {
    const glm::vec2 screen{static_cast<float>(pixels.x), static_cast<float>(pixels.y)};
    for (engine::Canvas* canvas : engine::rootCanvases(scene)) {
        canvas->fitToScreen(screen);
    }
    vertices_.clear();
    runs_.clear();
    useTexture(atlas_.texture());
    for (const engine::UiNode& node : engine::collectUi(scene)) {
        const float s = node.canvas != nullptr ? node.canvas->scale() : 1.0f;
        const engine::Rect r{node.rect.x * s, node.rect.y * s, node.rect.width * s,
                             node.rect.height * s};
        const engine::GameObject& o = *node.object;
        if (const auto* panel = o.getComponent<engine::Panel>();
            panel != nullptr && panel->enabled()) {
            rect(r.x, r.y, r.width, r.height, panel->color);
        }
        const auto* selectable = o.getComponent<engine::Selectable>();
        const glm::vec4 state =
            selectable != nullptr ? selectable->currentColor() : glm::vec4(1.0f);
        if (const auto* pic = o.getComponent<engine::Picture>(); pic != nullptr && pic->enabled()) {
            picture(*pic, r);
        } else if (const auto* image = o.getComponent<engine::Image>();
                   image != nullptr && image->enabled()) {
            rect(r.x, r.y, r.width * image->fillAmount(), r.height, image->color * state);
        } else if (selectable != nullptr) {
            rect(r.x, r.y, r.width, r.height, state);
        }
        if (const auto* t = o.getComponent<engine::Text>(); t != nullptr && t->enabled()) {
            text(*t, r, s);
        }
    }
    atlas_.upload();

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform2f(screen_, screen.x, screen.y);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        const std::size_t end = i + 1 < runs_.size() ? runs_[i + 1].first : vertices_.size();
        if (end == runs_[i].first) {
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, runs_[i].texture);
        glUniform1i(textureMode_, runs_[i].texture == flags_ ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_[i].first),
                     static_cast<GLsizei>(end - runs_[i].first));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace app
