/*
 * Poses the racers' bodies on the CPU and draws them from one shared vertex and index buffer.
 * After init, upload skins the whole list once and notes each racer's run of indices as a span;
 * draw and drawXray can then reuse that data for several passes. They match racers to spans by
 * position, so they need the same list in the same order as upload. For an x-ray, draw has to come
 * first, because it marks in the stencil where such a racer is visible and drawXray paints only
 * outside those marks.
 */
#include "app/RacerRenderer.h"

#include "app/Renderer.h"
#include "app/Shaders.h"

#include <cstddef>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

namespace app {
namespace {

// aOutline.w is the distance an outline is pushed along the normal, and vAlbedo.a carries the
// sheen to the fragment shader. The bones have already brought the positions into world space, so
// no model matrix is applied.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aAlbedo;
layout(location = 3) in vec4 aOutline;
uniform mat4 uViewProjection;
uniform int uMode;
out vec4 vAlbedo;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    bool outline = uMode == 1;
    vec3 p = aPosition + (outline ? aNormal * aOutline.w : vec3(0.0));
    shadowCoordinates(p, aNormal);
    vAlbedo = outline ? vec4(aOutline.rgb, 0.0) : aAlbedo;
    vNormal = aNormal;
    vWorld = p;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Lit by the theme's sun (its shadows included), sky and ground as the stadium is, with a
// sheen in the sun's colour and a faint rim that keeps the body's edge against the track.
constexpr const char* kFragmentShader = R"(
in vec4 vAlbedo;
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uXray;
uniform vec4 uXrayInner;
uniform int uMode;
// Below 1 the racer shows through a screen-door pattern, that share of its pixels drawn.
uniform float uFade;
out vec4 fragColor;
void main() {
    if (uFade < 1.0) {
        vec2 cell = mod(floor(gl_FragCoord.xy), 4.0);
        float threshold = (mod(cell.x * 2.0 + cell.y * 3.0, 4.0) * 4.0 + cell.y + 0.5) / 16.0;
        if (threshold > uFade) {
            discard;
        }
    }
    if (uMode == 1) {
        fragColor = vec4(vAlbedo.rgb, 1.0);
        return;
    }
    if (uMode == 3) {
        fragColor = vec4(0.0);
        return;
    }
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    float rim = 1.0 - abs(dot(n, v));
    if (uMode == 2) {
        fragColor = vec4(mix(uXrayInner.rgb, uXray.rgb, rim), uXrayInner.a + uXray.a * rim * rim);
        return;
    }
    vec3 base = vAlbedo.rgb;
    float facing = dot(n, uToSun);
    float sun = facing > 0.0 ? sunVisibility() : 0.0;
    float highlight = pow(max(dot(n, normalize(uToSun + v)), 0.0), 24.0) * vAlbedo.a * sun;
    vec3 lit = lightSurface(base, n, vWorld) + uSunColor * (0.25 * highlight) + base * 0.12 * rim;
    fragColor = vec4(finishColor(lit, vWorld), 1.0);
}
)";

/// Writes `data` into the bound buffer of `target`, which grows (with room to spare, so that
/// a field does not reallocate it every frame) only when `capacity` bytes are too few.
template <class T>
void fill(GLenum target, GLsizeiptr& capacity, const std::vector<T>& data) {
    const auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(T));
    if (bytes > capacity) {
        // Twice the need: 1000 bytes for a buffer of 800 make it 2000. glBufferData discards the
        // old contents, which does no harm because the whole of `data` is written next.
        capacity = bytes * 2;
        glBufferData(target, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) {
        glBufferSubData(target, 0, bytes, data.data());
    }
}

/// The passes, as the shaders know them.
constexpr GLint kSurface = 0;
// The shader texts compare uMode with these numbers as literals, so a change here must be made
// there too.
constexpr GLint kOutline = 1;
constexpr GLint kXray = 2;
/// Depth alone, for the shadow maps.
constexpr GLint kDepth = 3;

/// A racer that fades near a picture's eye is gone within the first distance (world units,
/// from the eye to where it stands) and whole beyond the second.
constexpr float kFadeGone = 2.0f;
// Must stay above kFadeGone, as fadeFor divides by their difference.
constexpr float kFadeWhole = 4.4f;

// Shadow passes get 1, so a racer that fades from a picture still casts its whole shadow. At a
// distance of 3.2 the share is (3.2 - 2) / 2.4 = 0.5.
float fadeFor(const RacerDraw& racer, const PassContext& pass) {
    if (!racer.fadesNearEye || pass.kind != PassContext::Kind::Picture || pass.view == nullptr) {
        return 1.0f;
    }
    const float d = glm::distance(racer.at, pass.view->eye);
    return glm::clamp((d - kFadeGone) / (kFadeWhole - kFadeGone), 0.0f, 1.0f);
}

}  // namespace

// init makes the three names together, so one test covers them, and a renderer whose init failed
// or never ran deletes nothing. The GL context must still be current here.
RacerRenderer::~RacerRenderer() {
    if (vbo_ != 0) {
        glDeleteBuffers(1, &ibo_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
    }
}

// Builds both programs up front, so that setFrame can follow a change of the shadow setting
// without compiling. If either fails to build, it returns before any buffer is made.
bool RacerRenderer::init(bool gles) {
    for (bool shadows : {false, true}) {
        Program& p = programs_[shadows ? 1 : 0];
        if (!p.program.build(gles, shaders::shadowed(kVertexShader, shadows).c_str(),
                             shaders::lit(kFragmentShader, shadows).c_str())) {
            return false;
        }
        p.viewProjection = p.program.uniform("uViewProjection");
        p.xray = p.program.uniform("uXray");
        p.xrayInner = p.program.uniform("uXrayInner");
        p.mode = p.program.uniform("uMode");
        p.fade = p.program.uniform("uFade");
        // The shadow maps' units, as the renderer binds them, from the first draw on.
        glUseProgram(p.program.id());
        glUniform1i(p.program.uniform("uStaticShadow"), 6);
        glUniform1i(p.program.uniform("uDynamicShadow"), 7);
    }
    glUseProgram(0);
    meshes_ = BodyMeshes::build();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array records this binding, so it has to be bound already. The GL_ARRAY_BUFFER
    // binding is not recorded that way: each attribute pointer takes the buffer bound at the
    // moment it is set.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(PosedVertex));
    const auto attribute = [stride](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(PosedVertex, position));
    attribute(1, 3, offsetof(PosedVertex, normal));
    attribute(2, 4, offsetof(PosedVertex, albedo));
    attribute(3, 4, offsetof(PosedVertex, outline));
    glBindVertexArray(0);
    return true;
}

void RacerRenderer::pose(const BodyMeshes& meshes, const RacerDraw& racer,
                         std::vector<PosedVertex>& vertices, std::vector<std::uint32_t>& indices) {
    for (const MeshRange& mesh : racer.meshes) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const auto first = static_cast<std::uint32_t>(mesh.firstVertex);
        for (int i = 0; i < mesh.vertexCount; ++i) {
            const SkinVertex& v = meshes.vertices[static_cast<std::size_t>(mesh.firstVertex + i)];
            const glm::mat4& a = racer.bones[static_cast<std::size_t>(v.bones.x)];
            // Read even when the weight is 1, so both bone indices must be valid for the racer.
            const glm::mat4& b = racer.bones[static_cast<std::size_t>(v.bones.y)];
            // Linear blend skinning: the two bones' matrices blended by the weight.
            const glm::mat4 m = v.weight >= 1.0f ? a : a * v.weight + b * (1.0f - v.weight);
            const ArticleLook& look = racer.looks[static_cast<std::size_t>(v.article)];
            const glm::vec3 colour(v.color);
            // The vertex colour's alpha says how far the tint applies: 0.8 under a tint of 0.5
            // becomes 0.4 at alpha 1, 0.6 at alpha 0.5, and stays 0.8 at alpha 0.
            const glm::vec3 albedo = glm::mix(colour, colour * glm::vec3(look.tint), v.color.a);
            vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)),
                                glm::normalize(glm::mat3(m) * v.normal),
                                {albedo, look.sheen},
                                {glm::vec3(look.outlineColor), look.outline}});
        }
        for (int i = 0; i < mesh.count; ++i) {
            // Mesh indices count from the start of the shared body vertices and are moved to where
            // this copy begins. With first 500 and base 120, index 503 becomes 123.
            indices.push_back(meshes.indices[static_cast<std::size_t>(mesh.first + i)] - first +
                              base);
        }
    }
}

void RacerRenderer::upload(const std::vector<RacerDraw>& racers) {
    vertices_.clear();
    triangles_.clear();
    spans_.clear();
    for (const RacerDraw& r : racers) {
        // A racer without triangles still gets a span, of count 0, so that later racers keep their
        // positions.
        const std::size_t first = triangles_.size();
        pose(meshes_, r, vertices_, triangles_);
        spans_.push_back({first, triangles_.size() - first});
    }
    // The index buffer is the vertex array's: bound with it.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    fill(GL_ARRAY_BUFFER, vertexCapacity_, vertices_);
    fill(GL_ELEMENT_ARRAY_BUFFER, indexCapacity_, triangles_);
    glBindVertexArray(0);
}

const RacerRenderer::Program& RacerRenderer::setFrame(const PassContext& pass,
                                                      const Renderer& renderer) {
    const Program& p = programs_[renderer.quality().shadows ? 1 : 0];
    glUseProgram(p.program.id());
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    if (pass.view != nullptr) {
        renderer.applyLighting(p.program, *pass.view);
    }
    glBindVertexArray(vao_);
    return p;
}

void RacerRenderer::drawSpan(const Span& span) {
    if (span.count > 0) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(span.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(span.first * sizeof(std::uint32_t)));
    }
}

void RacerRenderer::draw(const std::vector<RacerDraw>& racers, const PassContext& pass,
                         const Renderer& renderer) {
    const Program& p = setFrame(pass, renderer);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUniform1i(p.mode, pass.kind == PassContext::Kind::Shadow ? kDepth : kSurface);
    // The stencil marks where a racer with an x-ray is seen (its clothes over its body
    // included), so that its x-ray goes only where none of it shows.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // A 1 is written where the depth test passes. drawXray later looks for 0, so the stencil has
    // to be 0 before the first racer is drawn.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    fades_.assign(spans_.size(), 1.0f);
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        if (i < racers.size()) {
            fades_[i] = fadeFor(racers[i], pass);
        }
        if (fades_[i] <= 0.0f) {
            continue;
        }
        // A racer without an x-ray leaves the stencil alone, so that one hidden behind it can
        // still show through.
        if (i < racers.size() && racers[i].xray) {
            glEnable(GL_STENCIL_TEST);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        glUniform1f(p.fade, fades_[i]);
        drawSpan(spans_[i]);
    }
    glDisable(GL_STENCIL_TEST);
    // The outlines: the surfaces' back faces pushed out along the normals.
    glCullFace(GL_FRONT);
    glUniform1i(p.mode, kOutline);
    // The depth the surfaces left behind hides these back faces except around the silhouette.
    // Using the same fade makes an outline thin out with its surface.
    for (std::size_t i = 0; i < racers.size() && i < spans_.size(); ++i) {
        if (racers[i].outlined && fades_[i] > 0.0f) {
            glUniform1f(p.fade, fades_[i]);
            drawSpan(spans_[i]);
        }
    }
    glUniform1f(p.fade, 1.0f);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void RacerRenderer::drawXray(const std::vector<RacerDraw>& racers, const PassContext& pass,
                             const Renderer& renderer) {
    const Program& p = setFrame(pass, renderer);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Passes where the racer lies behind what is already drawn, so whatever should hide it must be
    // in the depth buffer by now. Depth writes are off so that hidden parts do not replace the
    // nearer depth.
    glDepthFunc(GL_GREATER);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUniform1i(p.mode, kXray);
    glUniform1f(p.fade, 1.0f);
    // Each hidden pixel once: the stencil counts it, so overlapping parts do not darken.
    glEnable(GL_STENCIL_TEST);
    // The first fragment at a pixel finds 0 and raises it to 1, so later ones fail, even those of
    // another racer: the earlier racer in the list wins.
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    for (std::size_t i = 0; i < racers.size() && i < spans_.size(); ++i) {
        const RacerDraw& r = racers[i];
        if (!r.xray) {
            continue;
        }
        glUniform4fv(p.xray, 1, glm::value_ptr(r.xrayColor));
        glUniform4fv(p.xrayInner, 1, glm::value_ptr(r.xrayInnerColor));
        drawSpan(spans_[i]);
    }
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    // With the depth mask left off, even a later glClear would not clear the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace app
