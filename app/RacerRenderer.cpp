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
uniform mat4 uViewProjection;
uniform mat4 uBones[14];
uniform vec3 uEye;
uniform float uExtrude;
out vec4 vColor;
out vec3 vNormal;
out vec3 vToEye;
void main() {
    mat4 a = uBones[int(aBones.x)];
    mat4 b = uBones[int(aBones.y)];
    vec4 p = aWeight * (a * vec4(aPosition, 1.0)) + (1.0 - aWeight) * (b * vec4(aPosition, 1.0));
    vec3 n = normalize(aWeight * (mat3(a) * aNormal) + (1.0 - aWeight) * (mat3(b) * aNormal));
    p.xyz += n * uExtrude;
    vColor = aColor;
    vNormal = n;
    vToEye = uEye - p.xyz;
    gl_Position = uViewProjection * p;
}
)";

constexpr const char* kFragmentShader = R"(
in vec4 vColor;
in vec3 vNormal;
in vec3 vToEye;
uniform vec4 uTint;
uniform vec4 uTint2;
uniform float uSheen;
uniform int uMode;
out vec4 fragColor;
const vec3 kSun = vec3(-0.45, 0.8, -0.35);
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(vToEye);
    float rim = 1.0 - abs(dot(n, v));
    if (uMode == 1) {
        fragColor = vec4(uTint.rgb, 1.0);
        return;
    }
    if (uMode == 2) {
        fragColor = vec4(mix(uTint2.rgb, uTint.rgb, rim), uTint2.a + uTint.a * rim * rim);
        return;
    }
    vec3 base = mix(vColor.rgb, vColor.rgb * uTint.rgb, vColor.a);
    vec3 l = normalize(kSun);
    float sun = max(dot(n, l), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    float spec = pow(max(dot(n, normalize(l + v)), 0.0), 24.0) * uSheen;
    vec3 lit = base * (0.34 + 0.55 * sun + 0.2 * sky) + vec3(0.35 * spec) + base * 0.12 * rim;
    fragColor = vec4(lit, 1.0);
}
)";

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
    tint_ = program_.uniform("uTint");
    tint2_ = program_.uniform("uTint2");
    sheen_ = program_.uniform("uSheen");
    extrude_ = program_.uniform("uExtrude");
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
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(meshes_.indices.size() * sizeof(std::uint32_t)),
                 meshes_.indices.data(), GL_STATIC_DRAW);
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
    glBindVertexArray(0);
    return true;
}

void RacerRenderer::setFrame(const glm::mat4& viewProjection, const glm::vec3& eye) {
    glUseProgram(program_.id());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(eye_, eye.x, eye.y, eye.z);
    glBindVertexArray(vao_);
}

void RacerRenderer::drawArticle(const MeshRange& mesh) {
    if (mesh.count > 0) {
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(mesh.first) *
                                                     sizeof(std::uint32_t)));
    }
}

void RacerRenderer::draw(const std::vector<RacerDraw>& racers, const glm::mat4& viewProjection,
                         const glm::vec3& eye) {
    setFrame(viewProjection, eye);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    for (const RacerDraw& r : racers) {
        glUniformMatrix4fv(bones_, static_cast<GLsizei>(r.bones.size()), GL_FALSE,
                           glm::value_ptr(r.bones.front()));
        glCullFace(GL_BACK);
        glUniform1i(mode_, 0);
        glUniform1f(extrude_, 0.0f);
        for (const ArticleDraw& a : r.articles) {
            glUniform4fv(tint_, 1, glm::value_ptr(a.tint));
            glUniform1f(sheen_, a.sheen);
            drawArticle(a.mesh);
        }
        // The outline: the surface's back faces pushed out along the normals.
        glCullFace(GL_FRONT);
        glUniform1i(mode_, 1);
        for (const ArticleDraw& a : r.articles) {
            if (a.outline > 0.0f) {
                glUniform1f(extrude_, a.outline);
                glUniform4fv(tint_, 1, glm::value_ptr(a.outlineColor));
                drawArticle(a.mesh);
            }
        }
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
    glUniform1i(mode_, 2);
    glUniform1f(extrude_, 0.0f);
    for (const RacerDraw& r : racers) {
        if (!r.xray) {
            continue;
        }
        glUniformMatrix4fv(bones_, static_cast<GLsizei>(r.bones.size()), GL_FALSE,
                           glm::value_ptr(r.bones.front()));
        glUniform4fv(tint_, 1, glm::value_ptr(r.xrayColor));
        glUniform4fv(tint2_, 1, glm::value_ptr(r.xrayInnerColor));
        for (const ArticleDraw& a : r.articles) {
            drawArticle(a.mesh);
        }
    }
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace app
