#include "app/RacerRenderer.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace app {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aBones;
layout(location = 3) in float aWeight;
layout(location = 4) in vec4 aColor;
layout(location = 5) in float aArticle;
uniform mat4 uViewProjection;
uniform mat4 uBones[14];
uniform vec3 uEye;
uniform vec4 uTint[10];
uniform float uSheen[10];
uniform float uOutline[10];
uniform vec4 uOutlineColor[10];
uniform int uMode;
out vec4 vColor;
out vec4 vTint;
out float vSheen;
out vec3 vNormal;
out vec3 vToEye;
void main() {
    int article = int(aArticle + 0.5);
    mat4 a = uBones[int(aBones.x)];
    mat4 b = uBones[int(aBones.y)];
    vec4 p = aWeight * (a * vec4(aPosition, 1.0)) + (1.0 - aWeight) * (b * vec4(aPosition, 1.0));
    vec3 n = normalize(aWeight * (mat3(a) * aNormal) + (1.0 - aWeight) * (mat3(b) * aNormal));
    bool outline = uMode == 1;
    p.xyz += n * (outline ? uOutline[article] : 0.0);
    vColor = aColor;
    vTint = outline ? uOutlineColor[article] : uTint[article];
    vSheen = uSheen[article];
    vNormal = n;
    vToEye = uEye - p.xyz;
    gl_Position = uViewProjection * p;
}
)";

constexpr const char* kFragmentShader = R"(
in vec4 vColor;
in vec4 vTint;
in float vSheen;
in vec3 vNormal;
in vec3 vToEye;
uniform vec4 uXray;
uniform vec4 uXrayInner;
uniform int uMode;
out vec4 fragColor;
const vec3 kSun = vec3(-0.45, 0.8, -0.35);
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(vToEye);
    float rim = 1.0 - abs(dot(n, v));
    if (uMode == 1) {
        fragColor = vec4(vTint.rgb, 1.0);
        return;
    }
    if (uMode == 2) {
        fragColor = vec4(mix(uXrayInner.rgb, uXray.rgb, rim), uXrayInner.a + uXray.a * rim * rim);
        return;
    }
    vec3 base = mix(vColor.rgb, vColor.rgb * vTint.rgb, vColor.a);
    vec3 l = normalize(kSun);
    float sun = max(dot(n, l), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    float spec = pow(max(dot(n, normalize(l + v)), 0.0), 24.0) * vSheen;
    vec3 lit = base * (0.34 + 0.55 * sun + 0.2 * sky) + vec3(0.35 * spec) + base * 0.12 * rim;
    fragColor = vec4(lit, 1.0);
}
)";

/// The passes, as the shaders know them.
constexpr GLint kSurface = 0;
constexpr GLint kOutline = 1;
constexpr GLint kXray = 2;

}  // namespace

RacerRenderer::~RacerRenderer() {
    if (vbo_ != 0) {
        glDeleteBuffers(1, &ibo_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
    }
}

bool RacerRenderer::init(bool gles) {
    if (!program_.build(gles, kVertexShader, kFragmentShader)) {
        return false;
    }
    viewProjection_ = program_.uniform("uViewProjection");
    eye_ = program_.uniform("uEye");
    bones_ = program_.uniform("uBones");
    tints_ = program_.uniform("uTint");
    sheens_ = program_.uniform("uSheen");
    outlines_ = program_.uniform("uOutline");
    outlineColors_ = program_.uniform("uOutlineColor");
    xray_ = program_.uniform("uXray");
    xrayInner_ = program_.uniform("uXrayInner");
    mode_ = program_.uniform("uMode");
    meshes_ = BodyMeshes::build();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(meshes_.vertices.size() * sizeof(SkinVertex)),
                 meshes_.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(SkinVertex));
    const auto attribute = [stride](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(SkinVertex, position));
    attribute(1, 3, offsetof(SkinVertex, normal));
    attribute(2, 2, offsetof(SkinVertex, bones));
    attribute(3, 1, offsetof(SkinVertex, weight));
    attribute(4, 4, offsetof(SkinVertex, color));
    attribute(5, 1, offsetof(SkinVertex, article));
    glBindVertexArray(0);
    return true;
}

void RacerRenderer::uploadTriangles(const std::vector<RacerDraw>& racers) {
    triangles_.clear();
    spans_.clear();
    for (const RacerDraw& r : racers) {
        Span span{triangles_.size(), 0};
        for (const MeshRange& mesh : r.meshes) {
            const auto from = meshes_.indices.begin() + mesh.first;
            triangles_.insert(triangles_.end(), from, from + mesh.count);
        }
        span.count = triangles_.size() - span.first;
        spans_.push_back(span);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(triangles_.size() * sizeof(std::uint32_t)),
                 triangles_.data(), GL_STREAM_DRAW);
}

void RacerRenderer::setFrame(const glm::mat4& viewProjection, const glm::vec3& eye) {
    glUseProgram(program_.id());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(eye_, eye.x, eye.y, eye.z);
    glBindVertexArray(vao_);
}

void RacerRenderer::setBones(const RacerDraw& r) {
    glUniformMatrix4fv(bones_, static_cast<GLsizei>(r.bones.size()), GL_FALSE,
                       glm::value_ptr(r.bones.front()));
}

void RacerRenderer::setLooks(const RacerDraw& r) {
    std::array<glm::vec4, kArticleSlots> tints{};
    std::array<float, kArticleSlots> sheens{};
    std::array<float, kArticleSlots> outlines{};
    std::array<glm::vec4, kArticleSlots> outlineColors{};
    for (std::size_t i = 0; i < kArticleSlots; ++i) {
        tints[i] = r.looks[i].tint;
        sheens[i] = r.looks[i].sheen;
        outlines[i] = r.looks[i].outline;
        outlineColors[i] = r.looks[i].outlineColor;
    }
    const auto count = static_cast<GLsizei>(kArticleSlots);
    glUniform4fv(tints_, count, glm::value_ptr(tints.front()));
    glUniform1fv(sheens_, count, sheens.data());
    glUniform1fv(outlines_, count, outlines.data());
    glUniform4fv(outlineColors_, count, glm::value_ptr(outlineColors.front()));
}

void RacerRenderer::drawSpan(const Span& span) {
    if (span.count > 0) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(span.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(span.first * sizeof(std::uint32_t)));
    }
}

void RacerRenderer::draw(const std::vector<RacerDraw>& racers, const glm::mat4& viewProjection,
                         const glm::vec3& eye) {
    setFrame(viewProjection, eye);
    uploadTriangles(racers);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    for (std::size_t i = 0; i < racers.size(); ++i) {
        setBones(racers[i]);
        setLooks(racers[i]);
        glCullFace(GL_BACK);
        glUniform1i(mode_, kSurface);
        drawSpan(spans_[i]);
        if (!racers[i].outlined) {
            continue;
        }
        // The outline: the surfaces' back faces pushed out along the normals.
        glCullFace(GL_FRONT);
        glUniform1i(mode_, kOutline);
        drawSpan(spans_[i]);
    }
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void RacerRenderer::drawXray(const std::vector<RacerDraw>& racers, const glm::mat4& viewProjection,
                             const glm::vec3& eye) {
    setFrame(viewProjection, eye);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_GREATER);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUniform1i(mode_, kXray);
    for (std::size_t i = 0; i < racers.size() && i < spans_.size(); ++i) {
        const RacerDraw& r = racers[i];
        if (!r.xray) {
            continue;
        }
        setBones(r);
        glUniform4fv(xray_, 1, glm::value_ptr(r.xrayColor));
        glUniform4fv(xrayInner_, 1, glm::value_ptr(r.xrayInnerColor));
        drawSpan(spans_[i]);
    }
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace app
