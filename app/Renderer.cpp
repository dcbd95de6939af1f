/*
 * Draws the stadium with its crowd, track lines, sky, lamps and rain, either to the screen or into
 * named textures that surfaces in the scene can show. After init(), the setters load what seldom
 * changes, and beginFrame() then takes one frame's lighting, meshes and crowd states and brings
 * the shadow maps up to date. The render calls that follow all go through drawPicture(), so
 * several views can share one frame's uploads. Callers add their own objects through a callback
 * that is run once for the moving shadows and twice for a picture. The drawing steps pass GL state
 * on to one another, so their order and the state each one restores matter.
 */
#include "app/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/Shaders.h"

namespace app {
namespace {

/// Scenery is drawn this far from the eye at most (world units): the whole stadium and the
/// big screen behind the far stands.
constexpr float kSceneryReach = 650.0f;
/// Shadow maps: the stadium's over all of it, the moving objects' over a square this many
/// world units wide round the focus, this deep along the sun.
constexpr int kStaticShadowSize = 2048;
// Over the 64 unit square this gives 64 / 1024 = 0.0625 world units a texel, the step in which the
// square follows the focus.
constexpr int kDynamicShadowSize = 1024;
constexpr float kDynamicShadowWidth = 64.0f;
// Split evenly about the focus: 80 units toward the sun and 80 away from it.
constexpr float kDynamicShadowDepth = 160.0f;
/// How strongly the sun, the sky and the ground light the scene.
constexpr float kSunStrength = 0.78f;
constexpr float kSkyStrength = 0.62f;
constexpr float kGroundStrength = 0.5f;
/// The floodlights lift the shade at night by this much of their glow.
constexpr float kLampAmbient = 0.16f;
/// Haze: from this far (world units), thickening over this distance, at most this much.
constexpr glm::vec3 kHaze{140.0f, 900.0f, 0.5f};
// Spectator states fill a texture this wide row by row, so spectator 300 lies in row 1 at column
// 300 - 256 = 44.
constexpr int kCrowdStateWidth = 256;
/// The crowd is boxed in runs of this many consecutive seats (neighbours along a stand's
/// rows), the lines in runs of this many corners (along the lanes).
constexpr int kSeatsPerChunk = 96;
// A multiple of three, so a full run ends on a whole triangle: 240 corners are 80 triangles.
constexpr int kLineCornersPerChunk = 240;
constexpr int kRainStreaks = 2600;
constexpr float kGlowSize = 3.2f;
constexpr glm::vec3 kLampColor{1.0f, 0.95f, 0.82f};
constexpr glm::vec3 kRainColor{0.78f, 0.8f, 0.86f};

// As with the three setters below, the value goes to the program in use, so `program` must already
// be that one. A name the program does not have gives location -1, which GL ignores, so one set of
// values can be offered to programs that use only some of them.
void setVec3(GLuint program, const char* name, const glm::vec3& v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}

void setMat4(GLuint program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

void setFloat(GLuint program, const char* name, float v) {
    glUniform1f(glGetUniformLocation(program, name), v);
}

void setInt(GLuint program, const char* name, int v) {
    glUniform1i(glGetUniformLocation(program, name), v);
}

// Records into the bound vertex array and takes its data from the buffer bound to GL_ARRAY_BUFFER,
// so both must be bound first. `stride` and `offset` are in bytes.
void floatAttribute(GLuint index, int size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

/// An up that is not along `toSun`, for the light's view.
glm::vec3 lightUp(const glm::vec3& toSun) {
    // A view cannot be built with its up along its direction, since their cross product is zero.
    // Above 0.99, about 8 degrees from straight up for a unit `toSun`, z takes over from y.
    return std::abs(toSun.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
}

/// The rain's streaks: a place in the unit box and a corner each, six corners a streak.
std::vector<float> rainStreaks() {
    std::vector<float> data;
    // A fixed start, so the streaks fall in the same places on every run.
    std::uint32_t state = 977u;
    const auto next = [&state] {
        // Unsigned arithmetic wraps at 2^32, which is the generator's modulus. The next line keeps
        // the upper 24 bits and divides by 2^24: a float holds each such value exactly, and the
        // result stays below 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    };
    static constexpr std::array<glm::vec2, 6> kCorners{
        {{-1, 0}, {1, 0}, {1, 1}, {-1, 0}, {1, 1}, {-1, 1}}};
    // Each streak repeats its seed on all six corners, five floats a vertex, so 2600 streaks make
    // 15600 vertices.
    for (int i = 0; i < kRainStreaks; ++i) {
        const glm::vec3 seed{next(), next(), next()};
        for (const glm::vec2& c : kCorners) {
            data.insert(data.end(), {seed.x, seed.y, seed.z, c.x, c.y});
        }
    }
    return data;
}

/// The clouds' pattern: a tiling sum of three octaves of smooth value noise, 0 to 255.
std::vector<std::uint8_t> cloudPattern() {
    // init() uploads the result as a 256 × 256 texture with the size written out there, so the two
    // must change together.
    constexpr int kSize = 256;
    // A repeatable value from 0 to 1 for a lattice point. The coordinates wrap at `period`, which
    // is what makes the pattern tile: with period 8, x = 8 reads the same value as x = 0, and x =
    // -1 the same as x = 7. The period goes into the hash too, so the octaves do not repeat one
    // another's values.
    const auto lattice = [](int x, int y, int period) {
        const auto wrap = [period](int v) { return ((v % period) + period) % period; };
        std::uint32_t h = static_cast<std::uint32_t>(wrap(x)) * 73856093u ^
                          static_cast<std::uint32_t>(wrap(y)) * 19349663u ^
                          static_cast<std::uint32_t>(period) * 83492791u;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFFu) / 65535.0f;
    };
    const auto smooth = [&lattice](float x, float y, int period) {
        const int ix = static_cast<int>(std::floor(x));
        const int iy = static_cast<int>(std::floor(y));
        float fx = x - static_cast<float>(ix);
        float fy = y - static_cast<float>(iy);
        // The curve 3t² - 2t³ is flat at both ends, so no crease shows where two cells meet; 0.25
        // becomes 0.0625 × 2.5 = 0.15625. The blend then runs along x on both edges of the cell
        // and between those two along y.
        fx = fx * fx * (3.0f - 2.0f * fx);
        fy = fy * fy * (3.0f - 2.0f * fy);
        const float a =
            lattice(ix, iy, period) + (lattice(ix + 1, iy, period) - lattice(ix, iy, period)) * fx;
        const float b = lattice(ix, iy + 1, period) +
                        (lattice(ix + 1, iy + 1, period) - lattice(ix, iy + 1, period)) * fx;
        return a + (b - a) * fy;
    };
    std::vector<std::uint8_t> pattern(static_cast<std::size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float n = 0.0f;
            float weight = 0.55f;
            // A cell is 256 / period texels wide: 32, 16, then 8. Each octave weighs 0.55 of the
            // one before, 0.55 + 0.3025 + 0.1664, about 1.02 in all. Dividing by 0.85 below
            // therefore lets the highest peaks pass 1, and the clamp flattens them at 255 instead
            // of letting the byte conversion overflow.
            for (int period : {8, 16, 32}) {
                const float scale = static_cast<float>(period) / kSize;
                n += weight *
                     smooth(static_cast<float>(x) * scale, static_cast<float>(y) * scale, period);
                weight *= 0.55f;
            }
            pattern[static_cast<std::size_t>(y * kSize + x)] =
                static_cast<std::uint8_t>(std::clamp(n / 0.85f, 0.0f, 1.0f) * 255.0f);
        }
    }
    return pattern;
}

}  // namespace

// Names still 0 are passed over, so a renderer whose init() stopped early or never ran can be
// destroyed too. The GL context must still be current. The shadow maps and texture targets free
// themselves.
Renderer::~Renderer() {
    for (Buffer* b : {&scenery_, &solid_, &shades_, &seeThrough_}) {
        if (b->vbo != 0) {
            glDeleteBuffers(1, &b->vbo);
            glDeleteVertexArrays(1, &b->vao);
        }
    }
    for (GLuint* vbo : {&linesVbo_, &crowdVbo_, &crowdIbo_, &pictureVbo_, &rainVbo_, &glowVbo_}) {
        if (*vbo != 0) {
            glDeleteBuffers(1, vbo);
        }
    }
    for (GLuint* vao : {&linesVao_, &crowdVao_, &pictureVao_, &rainVao_, &glowVao_, &emptyVao_}) {
        if (*vao != 0) {
            glDeleteVertexArrays(1, vao);
        }
    }
    for (GLuint* texture : {&crowdStates_[0], &crowdStates_[1], &clouds_}) {
        if (*texture != 0) {
            glDeleteTextures(1, texture);
        }
    }
}

// Must succeed before any other call that touches GL. The lit programs are built both without
// shadows (index 0) and with them (index 1), so setQuality() has nothing to compile. The first
// program that fails to build ends it with false, before any buffer or texture is made.
bool Renderer::init(bool gles) {
    namespace s = shaders;
    for (bool shadows : {false, true}) {
        LitPrograms& p = lit_[shadows ? 1 : 0];
        const auto build = [&](GlProgram& program, const char* vertex, const char* fragment) {
            return program.build(gles, s::shadowed(vertex, shadows).c_str(),
                                 s::lit(fragment, shadows).c_str());
        };
        if (!build(p.scene, s::kSceneVertex, s::kSceneFragment) ||
            !build(p.crowd, s::kCrowdVertex, s::kCrowdFragment) ||
            !build(p.picture, s::kPictureVertex, s::kPictureFragment) ||
            !build(p.lines, s::kLineVertex, s::kLineFragment)) {
            return false;
        }
    }
    if (!depth_.build(gles, s::kDepthVertex, s::kDepthFragment) ||
        !sky_.build(gles, s::kSkyVertex, s::kSkyFragment) ||
        !rain_.build(gles, s::kRainVertex, s::kRainFragment) ||
        !glow_.build(gles, s::kGlowVertex, s::kGlowFragment) ||
        !fxaa_.build(gles, s::kPresentVertex, s::kFxaaFragment)) {
        return false;
    }
    for (Buffer* b : {&scenery_, &solid_, &shades_, &seeThrough_}) {
        makeSceneBuffer(*b);
    }
    glGenVertexArrays(1, &linesVao_);
    glGenBuffers(1, &linesVbo_);
    glBindVertexArray(linesVao_);
    glBindBuffer(GL_ARRAY_BUFFER, linesVbo_);
    const auto lineStride = static_cast<GLsizei>(sizeof(LineVertex));
    floatAttribute(0, 3, lineStride, offsetof(LineVertex, position));
    floatAttribute(1, 3, lineStride, offsetof(LineVertex, centre));
    floatAttribute(2, 3, lineStride, offsetof(LineVertex, along));
    floatAttribute(3, 4, lineStride, offsetof(LineVertex, color));

    // Holds no attributes: the sky and the final screen pass draw three vertices without any
    // buffer, but core profile GL still wants a vertex array bound for a draw.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &pictureVao_);
    glGenBuffers(1, &pictureVbo_);
    glBindVertexArray(pictureVao_);
    glBindBuffer(GL_ARRAY_BUFFER, pictureVbo_);
    // Five floats a vertex, 20 bytes: the place, then from byte 12 the texture coordinates. The
    // rain and the glow use the same layout, with a corner in place of the coordinates.
    floatAttribute(0, 3, 5 * sizeof(float), 0);
    floatAttribute(1, 2, 5 * sizeof(float), 3 * sizeof(float));

    const std::vector<float> rain = rainStreaks();
    glGenVertexArrays(1, &rainVao_);
    glGenBuffers(1, &rainVbo_);
    glBindVertexArray(rainVao_);
    glBindBuffer(GL_ARRAY_BUFFER, rainVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(rain.size() * sizeof(float)), rain.data(),
                 GL_STATIC_DRAW);
    floatAttribute(0, 3, 5 * sizeof(float), 0);
    floatAttribute(1, 2, 5 * sizeof(float), 3 * sizeof(float));
    rainVertices_ = static_cast<GLsizei>(rain.size() / 5);

    glGenVertexArrays(1, &glowVao_);
    glGenBuffers(1, &glowVbo_);
    glBindVertexArray(glowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, glowVbo_);
    floatAttribute(0, 3, 5 * sizeof(float), 0);
    floatAttribute(1, 2, 5 * sizeof(float), 3 * sizeof(float));
    glBindVertexArray(0);

    const std::vector<std::uint8_t> pattern = cloudPattern();
    glGenTextures(1, &clouds_);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    // Rows are read as tightly packed bytes. A row of 256 would fit GL's default alignment of 4 as
    // well; the setting stays in force for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 256, 256, 0, GL_RED, GL_UNSIGNED_BYTE, pattern.data());
    // Built from the level just uploaded, so it has to follow glTexImage2D; the minifying filter
    // below reads these smaller levels. Repeating at the edges is seamless because the pattern
    // tiles.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    // The stadium's shadows are read one texel at a time (its edges are far off and wide),
    // the moving objects' filtered (they fall close to the camera).
    staticShadow_.create(kStaticShadowSize, false);
    dynamicShadow_.create(kDynamicShadowSize, true);
    dummyShadow_.create(1, false);
    // The stand-in map is cleared to the far plane once: it reads as lit everywhere.
    glBindFramebuffer(GL_FRAMEBUFFER, dummyShadow_.framebuffer());
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Call it before beginFrame(), not between that and the frame's pictures: beginFrame() draws the
// shadow maps only if shadows are on at that moment, while the pictures choose their maps by the
// setting as it is when they are drawn. A change of the shadow setting also has the stadium's map
// drawn afresh.
void Renderer::setQuality(const RenderQuality& quality) {
    if (quality.shadows != quality_.shadows) {
        staticShadowsValid_ = false;
    }
    quality_ = quality;
}

// The vertex array remembers the buffer's name, not its storage, so upload() can replace the
// storage each frame without setting these attributes again.
void Renderer::makeSceneBuffer(Buffer& buffer) {
    glGenVertexArrays(1, &buffer.vao);
    glGenBuffers(1, &buffer.vbo);
    glBindVertexArray(buffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    floatAttribute(0, 3, stride, offsetof(Vertex, position));
    floatAttribute(1, 3, stride, offsetof(Vertex, normal));
    floatAttribute(2, 4, stride, offsetof(Vertex, color));
    floatAttribute(3, 1, stride, offsetof(Vertex, surface));
    glBindVertexArray(0);
}

// The capacity never shrinks and is at least twice the data: 1000 bytes reserve 2000, a following
// 900 leave it at 2000, and 1500 raise it to 3000. With no bytes nothing is copied, so `data` may
// then be null.
void Renderer::upload(Buffer& buffer, const void* data, GLsizeiptr bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    // Room to spare so that a field of racers does not grow it every frame. The storage is
    // given up each time (orphaned) rather than written over: the last frame's draws may still
    // read the old one, and writing over it would wait for them.
    buffer.capacity = std::max(buffer.capacity, bytes * 2);
    glBufferData(GL_ARRAY_BUFFER, buffer.capacity, nullptr, GL_DYNAMIC_DRAW);
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
    }
}

void Renderer::setScenery(const std::vector<Vertex>& vertices, std::vector<SceneryChunk> chunks) {
    upload(scenery_, vertices.data(), static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)));
    chunks_ = std::move(chunks);
    sceneryMin_ = glm::vec3(0.0f);
    sceneryMax_ = glm::vec3(0.0f);
    if (!chunks_.empty()) {
        // Starts from the first chunk's box, not from the zeros above, so the origin is not drawn
        // into the bounds. renderStaticShadows() fits its map to these bounds, and a box larger
        // than the scenery would waste texels.
        sceneryMin_ = chunks_.front().min;
        sceneryMax_ = chunks_.front().max;
        for (const SceneryChunk& c : chunks_) {
            sceneryMin_ = glm::min(sceneryMin_, c.min);
            sceneryMax_ = glm::max(sceneryMax_, c.max);
        }
    }
    staticShadowsValid_ = false;
}

// The stadium's shadow map stays valid here, unlike in setScenery() and setCrowd(), because the
// lines are not drawn into it.
void Renderer::setLines(const std::vector<LineVertex>& lines) {
    glBindBuffer(GL_ARRAY_BUFFER, linesVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lines.size() * sizeof(LineVertex)),
                 lines.data(), GL_STATIC_DRAW);
    linesVertices_ = static_cast<GLsizei>(lines.size());
    lineChunks_ = lineChunks(lines, kLineCornersPerChunk);
}

// Takes four corners a spectator, in order round the figure. Can be called again for another
// crowd: the GL objects are made once and refilled. Every spectator's state goes back to the
// default.
void Renderer::setCrowd(const std::vector<CrowdVertex>& corners) {
    crowdSpectators_ = static_cast<int>(corners.size() / 4);
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(crowdSpectators_) * 6);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(crowdSpectators_); ++i) {
        // Two triangles that share corners 0 and 2; spectator 1 gets the indices 4, 5, 6, 4, 6, 7.
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
            indices.push_back(i * 4 + k);
        }
    }
    crowdIndices_ = static_cast<GLsizei>(indices.size());
    crowdChunks_ = crowdChunks(corners, kSeatsPerChunk);
    if (crowdVao_ == 0) {
        glGenVertexArrays(1, &crowdVao_);
        glGenBuffers(1, &crowdVbo_);
        glGenBuffers(1, &crowdIbo_);
    }
    glBindVertexArray(crowdVao_);
    glBindBuffer(GL_ARRAY_BUFFER, crowdVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(CrowdVertex)),
                 corners.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(CrowdVertex));
    floatAttribute(0, 3, stride, offsetof(CrowdVertex, seat));
    floatAttribute(1, 2, stride, offsetof(CrowdVertex, corner));
    floatAttribute(2, 3, stride, offsetof(CrowdVertex, shirt));
    floatAttribute(3, 3, stride, offsetof(CrowdVertex, skin));
    floatAttribute(4, 2, stride, offsetof(CrowdVertex, facing));
    floatAttribute(5, 2, stride, offsetof(CrowdVertex, figure));
    // The index buffer's binding is stored in the vertex array, so it is made while crowdVao_ is
    // bound, and the array is let go before anything else can change it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, crowdIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);

    // Rounded up to whole rows: 300 spectators need (300 + 255) / 256 = 2 rows, which is 512
    // states with the spare ones at their default. An empty crowd still gets one row, so the
    // texture never has zero height.
    const int rows = std::max(1, (crowdSpectators_ + kCrowdStateWidth - 1) / kCrowdStateWidth);
    crowdUploaded_.assign(static_cast<std::size_t>(rows * kCrowdStateWidth), SpectatorState{});
    for (GLuint& texture : crowdStates_) {
        if (texture == 0) {
            glGenTextures(1, &texture);
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        // GL reads the states as pairs of floats, so SpectatorState has to stay exactly two floats
        // side by side. Both textures start out equal to crowdUploaded_, whichever of them is
        // current.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, kCrowdStateWidth, rows, 0, GL_RG, GL_FLOAT,
                     crowdUploaded_.data());
        // Nearest, since blending texels would mix the states of neighbouring spectators.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    staticShadowsValid_ = false;
}

// All six vertices of a lamp carry its centre and differ only in the corner. drawGlow() supplies
// the camera's axes and the size to spread them by, so this data holds for every view.
void Renderer::setLamps(const std::vector<glm::vec3>& lamps) {
    std::vector<float> data;
    static constexpr std::array<glm::vec2, 6> kCorners{
        {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
    for (const glm::vec3& lamp : lamps) {
        for (const glm::vec2& c : kCorners) {
            data.insert(data.end(), {lamp.x, lamp.y, lamp.z, c.x, c.y});
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, glowVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glowVertices_ = static_cast<GLsizei>(data.size() / 5);
}

// Call once a frame, before the frame's pictures: they all read the lighting, meshes and shadow
// maps left here. Draws into the shadow maps' framebuffers and leaves the default one bound.
void Renderer::beginFrame(const Lighting& lighting, const std::vector<SpectatorState>& spectators,
                          const FrameMeshes& meshes, std::vector<PictureSurface> pictures,
                          const glm::vec3& focus, const PassDraw& more) {
    lighting_ = lighting;
    pictures_ = std::move(pictures);
    // States beyond the crowd's texture are ignored. If fewer are given, the rest keep what they
    // had.
    const auto count = std::min(spectators.size(), crowdUploaded_.size());
    // Texture 0 exists only once setCrowd() has run. Comparing first saves the upload in frames
    // where no spectator changed.
    if (crowdStates_[0] != 0 &&
        !std::equal(spectators.begin(), spectators.begin() + count, crowdUploaded_.begin(),
                    [](const auto& a, const auto& b) {
                        return a.cheeringSince == b.cheeringSince && a.mirror == b.mirror;
                    })) {
        std::copy(spectators.begin(), spectators.begin() + count, crowdUploaded_.begin());
        // Writes into the texture not used by the last pictures, whose draws may still be reading
        // theirs. That one can be behind by more than this change, so it is filled whole from
        // crowdUploaded_.
        crowdState_ = 1 - crowdState_;
        glBindTexture(GL_TEXTURE_2D, crowdStates_[crowdState_]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kCrowdStateWidth,
                        static_cast<GLsizei>(crowdUploaded_.size() / kCrowdStateWidth), GL_RG,
                        GL_FLOAT, crowdUploaded_.data());
    }
    // A mesh that is null counts as empty: no bytes here, no vertices in the counts below.
    const auto bytes = [](const MeshBuilder* m) {
        return m != nullptr ? static_cast<GLsizeiptr>(m->size() * sizeof(Vertex)) : 0;
    };
    const auto data = [](const MeshBuilder* m) -> const void* {
        return m != nullptr ? m->vertices().data() : nullptr;
    };
    upload(solid_, data(meshes.solid), bytes(meshes.solid));
    upload(shades_, data(meshes.shades), bytes(meshes.shades));
    upload(seeThrough_, data(meshes.seeThrough), bytes(meshes.seeThrough));
    solidCount_ = static_cast<GLsizei>(bytes(meshes.solid) / sizeof(Vertex));
    shadesCount_ = static_cast<GLsizei>(bytes(meshes.shades) / sizeof(Vertex));
    seeThroughCount_ = static_cast<GLsizei>(bytes(meshes.seeThrough) / sizeof(Vertex));

    if (!quality_.shadows) {
        return;
    }
    // The sun is compared with the one the map was last drawn for, not with last frame's, so a
    // slow drift adds up until it passes the threshold. Between redraws the crowd's shadows stay
    // as they were when the map was made.
    if (!staticShadowsValid_ || glm::distance(staticSun_, lighting_.toSun) > 1e-4f) {
        renderStaticShadows();
    }
    renderDynamicShadows(focus, more);
}

// Used while a shadow map is being drawn. The crowd's lit program also runs in that pass, and
// reading a texture that is being written to is undefined in GL, so units 6 and 7 must hold
// neither real map.
void Renderer::bindDummyShadows() const {
    glActiveTexture(GL_TEXTURE6);
    glBindTexture(GL_TEXTURE_2D, dummyShadow_.texture());
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(GL_TEXTURE_2D, dummyShadow_.texture());
    glActiveTexture(GL_TEXTURE0);
}

// The units match the numbers applyLighting() gives the samplers. Unit 0 is made active again
// because other code binds textures without choosing a unit.
void Renderer::bindShadows() const {
    const bool on = quality_.shadows;
    glActiveTexture(GL_TEXTURE6);
    glBindTexture(GL_TEXTURE_2D, on ? staticShadow_.texture() : dummyShadow_.texture());
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(GL_TEXTURE_2D, on ? dynamicShadow_.texture() : dummyShadow_.texture());
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::renderStaticShadows() {
    staticSun_ = lighting_.toSun;
    staticShadowsValid_ = true;
    const glm::vec3 centre = (sceneryMin_ + sceneryMax_) * 0.5f;
    // Half the box's diagonal reaches its farthest corner, and one unit more places the light's
    // eye just outside the box.
    const float radius = glm::length(sceneryMax_ - sceneryMin_) * 0.5f + 1.0f;
    const glm::mat4 lightView =
        glm::lookAtLH(centre + lighting_.toSun * radius, centre, lightUp(lighting_.toSun));
    glm::vec3 low{1e30f};
    glm::vec3 high{-1e30f};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of `i` choose the corner: i = 5 is the highest x, the lowest y and
        // the highest z.
        const glm::vec3 corner{(i & 1) != 0 ? sceneryMax_.x : sceneryMin_.x,
                               (i & 2) != 0 ? sceneryMax_.y : sceneryMin_.y,
                               (i & 4) != 0 ? sceneryMax_.z : sceneryMin_.z};
        const glm::vec3 inLight = glm::vec3(lightView * glm::vec4(corner, 1.0f));
        low = glm::min(low, inLight);
        high = glm::max(high, inLight);
    }
    // Fitted to the box as seen from the sun, with a unit to spare at each end in depth so that
    // surfaces on the boundary are not clipped.
    staticLight_ =
        glm::orthoLH_NO(low.x, high.x, low.y, high.y, low.z - 1.0f, high.z + 1.0f) * lightView;
    // World units a texel covers along the wider side; a side of 512 units would give 512 / 2048 =
    // 0.25.
    staticTexel_ = std::max(high.x - low.x, high.y - low.y) / static_cast<float>(kStaticShadowSize);

    bindDummyShadows();
    glBindFramebuffer(GL_FRAMEBUFFER, staticShadow_.framebuffer());
    glViewport(0, 0, kStaticShadowSize, kStaticShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on slanted surfaces, so that a lit surface
    // does not shade itself through rounding in the map.
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_.id());
    setMat4(depth_.id(), "uLight", staticLight_);
    // The huge reach leaves nothing out for its distance. The scenery goes first because it uses
    // the depth program set above, while drawCrowd() switches to its own.
    drawScenery(staticLight_, centre, 1e9f);
    // The crowd is faced from a point so far along the sun that the direction is nearly the same
    // for every seat. With no view, the lighting values are not set.
    drawCrowd(staticLight_, centre + lighting_.toSun * 1e5f, true, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::renderDynamicShadows(const glm::vec3& focus, const PassDraw& more) {
    const glm::vec3 toSun = lighting_.toSun;
    // One fixed view along the sun for the whole world; the square follows the focus in
    // whole texels, so the moving objects' shadow edges do not crawl as the camera goes.
    const glm::mat4 lightView = glm::lookAtLH(toSun, glm::vec3(0.0f), lightUp(toSun));
    const glm::vec3 at = glm::vec3(lightView * glm::vec4(focus, 1.0f));
    dynamicTexel_ = kDynamicShadowWidth / static_cast<float>(kDynamicShadowSize);
    // Rounded down to whole texels: with texels of 0.0625, x = 10.03 is 160.48 texels and becomes
    // 160 × 0.0625 = 10. Depth needs no such step, as moving the range along the sun shifts no
    // edge across the map.
    const glm::vec2 snapped = glm::floor(glm::vec2(at) / dynamicTexel_) * dynamicTexel_;
    const float half = kDynamicShadowWidth * 0.5f;
    dynamicLight_ =
        glm::orthoLH_NO(snapped.x - half, snapped.x + half, snapped.y - half, snapped.y + half,
                        at.z - kDynamicShadowDepth * 0.5f, at.z + kDynamicShadowDepth * 0.5f) *
        lightView;

    bindDummyShadows();
    glBindFramebuffer(GL_FRAMEBUFFER, dynamicShadow_.framebuffer());
    glViewport(0, 0, kDynamicShadowSize, kDynamicShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth_.id());
    setMat4(depth_.id(), "uLight", dynamicLight_);
    glBindVertexArray(solid_.vao);
    glDrawArrays(GL_TRIANGLES, 0, solidCount_);
    // See-through objects cast shadows like solid ones. The shades are left out, as they only lie
    // on the track.
    glBindVertexArray(seeThrough_.vao);
    glDrawArrays(GL_TRIANGLES, 0, seeThroughCount_);
    glBindVertexArray(0);
    if (more) {
        // Runs while the depth offset is still on, so the caller's objects get the same bias. The
        // context's view is null because no eye belongs to this pass; a callback must not read it
        // here.
        more(PassContext{PassContext::Kind::Shadow, dynamicLight_, nullptr});
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const TextureTarget* Renderer::target(const std::string& name) const {
    const auto found = targets_.find(name);
    return found != targets_.end() ? &found->second : nullptr;
}

// An alias wins over a render target of the same name. An unknown name gives 0, and drawPictures()
// then leaves the surface out.
GLuint Renderer::textureNamed(const std::string& name) const {
    if (const auto alias = aliases_.find(name); alias != aliases_.end()) {
        return alias->second;
    }
    const TextureTarget* t = target(name);
    return t != nullptr ? t->texture() : 0;
}

void Renderer::renderToTexture(const std::string& name, int width, int height, const View& view,
                               const PassDraw& more) {
    // The first use of a name makes its target. At an unchanged size resize() does nothing, so the
    // texture keeps its GL name from frame to frame; a new size gives it new buffers.
    TextureTarget& t = targets_[name];
    t.resize(width, height);
    renderInto(t, view, more);
}

void Renderer::renderInto(const TextureTarget& target, const View& view, const PassDraw& more) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer());
    glViewport(0, 0, target.width(), target.height());
    drawPicture(view, target.width(), target.height(), more);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::renderToScreen(const View& view, int width, int height, int screenWidth,
                              int screenHeight, const PassDraw& more) {
    // A picture goes straight to the window only if it needs neither smoothing nor scaling. One of
    // 960 × 540 for a window of 1920 × 1080 is drawn into frame_ first, and so is one at full size
    // with anti-aliasing on.
    const bool direct = !quality_.antiAliasing && width == screenWidth && height == screenHeight;
    if (direct) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        frame_.resize(width, height);
        // Bound after resize(), which leaves the default framebuffer bound whenever it remakes the
        // buffers.
        glBindFramebuffer(GL_FRAMEBUFFER, frame_.framebuffer());
    }
    glViewport(0, 0, width, height);
    drawPicture(view, width, height, more);
    if (!direct) {
        present(width, height, screenWidth, screenHeight);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The window's framebuffer and full viewport are left set on either path, ready for whatever
    // is drawn over the picture.
    glViewport(0, 0, screenWidth, screenHeight);
}

// Brings frame_ to the window by one of two ways: a filtered copy if the sizes differ, even with
// anti-aliasing on, or else the smoothing pass at equal size.
void Renderer::present(int width, int height, int screenWidth, int screenHeight) {
    if (width != screenWidth || height != screenHeight) {
        // Scaled up, filtered: the blur of the scaling smooths the edges as well.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    // The pass replaces every pixel, so neither the window's old depth nor its old colour may take
    // part. The depth test is turned on again at the end.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(fxaa_.id());
    setInt(fxaa_.id(), "uFrame", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, frame_.texture());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// Sets what the lit programs share; `program` must be in use. The lamps' light is added after the
// sky's tint and so is not coloured by it: at a glow of 1 it adds 0.16 of the lamp colour to the
// sky's light and half that, 0.08, to the ground's.
void Renderer::applyLighting(const GlProgram& program, const View& view) const {
    const GLuint p = program.id();
    const Lighting& l = lighting_;
    const glm::vec3 tint = l.skyTint;
    setVec3(p, "uToSun", l.toSun);
    setVec3(p, "uSunColor", l.sunLight * kSunStrength);
    setVec3(p, "uSkyLight",
            glm::mix(l.horizon, l.zenith, 0.5f) * tint * kSkyStrength +
                kLampColor * (l.lampGlow * kLampAmbient));
    setVec3(p, "uGroundLight",
            l.ground * tint * kGroundStrength + kLampColor * (l.lampGlow * kLampAmbient * 0.5f));
    setVec3(p, "uHazeColor", l.horizon * tint);
    setVec3(p, "uEye", view.eye);
    setVec3(p, "uHaze", kHaze);
    setInt(p, "uStaticShadow", 6);
    setInt(p, "uDynamicShadow", 7);
    setMat4(p, "uStaticLight", staticLight_);
    setMat4(p, "uDynamicLight", dynamicLight_);
    glUniform2f(glGetUniformLocation(p, "uShadowTexel"), staticTexel_, dynamicTexel_);
}

// Sets no program or uniforms, so the same call serves the depth pass and the lit picture; the
// caller prepares both beforehand.
void Renderer::drawScenery(const glm::mat4& viewProjection, const glm::vec3& eye, float reach) {
    glBindVertexArray(scenery_.vao);
    for (const DrawRun& run : runsInView(chunks_, viewProjection, eye, reach)) {
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
}

// Serves both passes with one program, told apart by uShadowPass. `view` may be null only where
// lighting is not needed. The shadow pass draws the whole crowd at once; a picture draws just the
// runs in view within the scenery's reach.
void Renderer::drawCrowd(const glm::mat4& viewProjection, const glm::vec3& faceFrom,
                         bool shadowPass, const View* view) {
    if (crowdIndices_ == 0) {
        return;
    }
    const GLuint p = lit().crowd.id();
    glUseProgram(p);
    if (view != nullptr) {
        applyLighting(lit().crowd, *view);
    }
    setMat4(p, "uViewProjection", viewProjection);
    setVec3(p, "uFaceFrom", faceFrom);
    setFloat(p, "uTime", lighting_.time);
    setFloat(p, "uShadowPass", shadowPass ? 1.0f : 0.0f);
    setInt(p, "uState", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, crowdStates_[crowdState_]);
    glBindVertexArray(crowdVao_);
    if (shadowPass) {
        glDrawElements(GL_TRIANGLES, crowdIndices_, GL_UNSIGNED_INT, nullptr);
    } else {
        for (const DrawRun& run :
             runsInView(crowdChunks_, viewProjection, faceFrom, kSceneryReach)) {
            // Runs count indices while GL wants a byte offset: a run starting at index 576 starts
            // at byte 576 × 4 = 2304.
            glDrawElements(GL_TRIANGLES, run.count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(run.first) *
                                                         sizeof(std::uint32_t)));
        }
    }
    glBindVertexArray(0);
}

// Draws one view into the framebuffer and viewport the caller has set. Opaque things come first,
// then the sky in the gaps, then what blends, since a blended surface needs its background already
// there.
void Renderer::drawPicture(const View& view, int width, int height, const PassDraw& more) {
    const glm::vec3 clear = lighting_.horizon * lighting_.skyTint;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // Clearing obeys the write masks, so both are opened first; otherwise depth or stencil from an
    // earlier picture could survive.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    bindShadows();

    const GLuint s = lit().scene.id();
    glUseProgram(s);
    applyLighting(lit().scene, view);
    setMat4(s, "uViewProjection", view.viewProjection);
    setVec3(s, "uTrackColor", lighting_.trackColor);
    setFloat(s, "uLampGlow", lighting_.lampGlow);
    drawScenery(view.viewProjection, view.eye, kSceneryReach);
    glBindVertexArray(solid_.vao);
    glDrawArrays(GL_TRIANGLES, 0, solidCount_);
    glBindVertexArray(0);
    if (more) {
        more(PassContext{PassContext::Kind::Picture, view.viewProjection, &view});
        // The callback may have bound other textures to units 6 and 7, and the crowd and pictures
        // drawn next read the shadow maps there.
        bindShadows();
    }
    drawCrowd(view.viewProjection, view.eye, false, &view);
    drawPictures(view);
    drawSky(view);
    drawLines(view, width, height);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The steps between switched programs. The scene program still holds the view and lighting set
    // above, as uniforms stay with their program, so using it again is enough.
    glUseProgram(s);
    // The shades lie on the track: blended over it, writing no depth, so they never hide a
    // foot.
    glDepthMask(GL_FALSE);
    glBindVertexArray(shades_.vao);
    glDrawArrays(GL_TRIANGLES, 0, shadesCount_);
    glDepthMask(GL_TRUE);
    // See-through objects come far to near and write depth, so each blends over what lies
    // behind it and a nearer one is never overdrawn by a farther one.
    glBindVertexArray(seeThrough_.vao);
    glDrawArrays(GL_TRIANGLES, 0, seeThroughCount_);
    glBindVertexArray(0);
    if (more) {
        more(PassContext{PassContext::Kind::XRay, view.viewProjection, &view});
        // Blending is set again after the callback because the rain relies on it and sets none of
        // its own.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    drawGlow(view);
    drawRain(view);
    glDisable(GL_BLEND);
    // The glow and the rain leave depth writes off; they are turned on again here for whatever is
    // drawn next.
    glDepthMask(GL_TRUE);
}

// Expects the track to be drawn already, as the lines blend over it. Leaves blending and the depth
// offset off and depth writes on.
void Renderer::drawLines(const View& view, int width, int height) {
    if (linesVertices_ == 0) {
        return;
    }
    const GLuint p = lit().lines.id();
    glUseProgram(p);
    applyLighting(lit().lines, view);
    setMat4(p, "uViewProjection", view.viewProjection);
    glUniform2f(glGetUniformLocation(p, "uViewport"), static_cast<float>(width),
                static_cast<float>(height));
    // Over the track they lie on, pulled a little toward the eye so they win its depth test.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glBindVertexArray(linesVao_);
    for (const DrawRun& run :
         runsInView(lineChunks_, view.viewProjection, view.eye, kSceneryReach)) {
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The inverse matrix leads from a point of the screen back into the world, so the sky needs no
// geometry beyond one triangle. The depth test is loosened to less-or-equal because the cleared
// depth is the far plane itself: with GL_LESS a sky at that depth would fail everywhere.
void Renderer::drawSky(const View& view) {
    const GLuint p = sky_.id();
    const Lighting& l = lighting_;
    glUseProgram(p);
    setMat4(p, "uInverseViewProjection", glm::inverse(view.viewProjection));
    setVec3(p, "uEye", view.eye);
    setVec3(p, "uToSun", l.toSun);
    setVec3(p, "uZenith", l.zenith);
    setVec3(p, "uHorizon", l.horizon);
    setVec3(p, "uGround", l.ground);
    setVec3(p, "uSunDisc", l.sunDisc);
    glUniform4f(glGetUniformLocation(p, "uSky"), l.sunSize, l.cloudCover, l.stars, l.time);
    setVec3(p, "uCloudColor", l.cloudColor);
    setVec3(p, "uTint", l.skyTint * 0.5f);
    setInt(p, "uClouds", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    // Drawn last of the solid things, on the far plane only where nothing else is.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Renderer::drawPictures(const View& view) {
    if (pictures_.empty()) {
        return;
    }
    const GLuint p = lit().picture.id();
    glUseProgram(p);
    applyLighting(lit().picture, view);
    setMat4(p, "uViewProjection", view.viewProjection);
    setInt(p, "uPicture", 0);
    glBindVertexArray(pictureVao_);
    // The vertex array does not keep this binding, and glBufferData below acts on whichever buffer
    // is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, pictureVbo_);
    static constexpr std::array<int, 6> kOrder{0, 1, 2, 0, 2, 3};
    // Corner 0 gets the texture's origin, which for a picture rendered by this class is its lower
    // left. The corners then run lower right, upper right and upper left.
    static constexpr std::array<glm::vec2, 4> kUv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (const PictureSurface& surface : pictures_) {
        const GLuint texture = textureNamed(surface.texture);
        if (texture == 0) {
            continue;
        }
        std::array<float, 30> data{};
        // Spreads four corners over six vertices of five floats: i = 3 takes corner 0 again and
        // fills floats 15 to 19.
        for (std::size_t i = 0; i < kOrder.size(); ++i) {
            const auto k = static_cast<std::size_t>(kOrder[i]);
            const glm::vec3& c = surface.corners[k];
            std::copy_n(std::array<float, 5>{c.x, c.y, c.z, kUv[k].x, kUv[k].y}.begin(), 5,
                        data.begin() + static_cast<std::ptrdiff_t>(i * 5));
        }
        // Each surface gives the buffer fresh storage, so a draw issued earlier in this loop keeps
        // its own corners.
        glBufferData(GL_ARRAY_BUFFER, sizeof(data), data.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glBindVertexArray(0);
}

void Renderer::drawGlow(const View& view) {
    if (lighting_.lampGlow <= 0.0f || glowVertices_ == 0) {
        return;
    }
    const GLuint p = glow_.id();
    glUseProgram(p);
    setMat4(p, "uViewProjection", view.viewProjection);
    const glm::mat4& v = view.view;
    // glm indexes column first, so these three numbers are the first row of the view's rotation:
    // the camera's right in world space. The second row, below, is its up. With them the glows can
    // face the eye from any side.
    setVec3(p, "uRight", {v[0][0], v[1][0], v[2][0]});
    setVec3(p, "uUp", {v[0][1], v[1][1], v[2][1]});
    setFloat(p, "uSize", kGlowSize);
    setVec3(p, "uGlowColor", kLampColor * lighting_.lampGlow);
    // Adds light to the picture instead of covering it, so overlapping glows give the same result
    // in any order. The depth test stays on, so nearer things still hide a lamp. The usual
    // blending is put back below for the rain.
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(glowVao_);
    glDrawArrays(GL_TRIANGLES, 0, glowVertices_);
    glBindVertexArray(0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// The streaks' vertices never change; only the eye, time and colour passed here do. Relies on the
// alpha blending drawPicture() has on, and leaves depth writes off for it to restore.
void Renderer::drawRain(const View& view) {
    if (!lighting_.rain) {
        return;
    }
    const GLuint p = rain_.id();
    glUseProgram(p);
    setMat4(p, "uViewProjection", view.viewProjection);
    setVec3(p, "uEye", view.eye);
    setFloat(p, "uTime", lighting_.time);
    setVec3(p, "uRainColor", kRainColor * lighting_.skyTint);
    glDepthMask(GL_FALSE);
    glBindVertexArray(rainVao_);
    glDrawArrays(GL_TRIANGLES, 0, rainVertices_);
    glBindVertexArray(0);
}

}  // namespace app
