#include "app/Renderer.h"

#include <cstddef>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace app {
namespace {

/// The sky colour the frame is cleared to and that distance fades into.
constexpr float kSky[3] = {0.56f, 0.74f, 0.93f};
constexpr float kNearPlane = 0.3f;
constexpr float kFarPlane = 900.0f;

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
out vec4 vColor;
out vec3 vNormal;
out float vDistance;
void main() {
    vColor = aColor;
    vNormal = aNormal;
    vDistance = length(aPosition - uEye);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
in vec4 vColor;
in vec3 vNormal;
in float vDistance;
out vec4 fragColor;
const vec3 kSun = vec3(-0.45, 0.8, -0.35);
const vec3 kSky = vec3(0.56, 0.74, 0.93);
void main() {
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, normalize(kSun)), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = vColor.rgb * (0.38 + 0.5 * sun + 0.22 * sky);
    float haze = clamp((vDistance - 80.0) / 500.0, 0.0, 0.75);
    fragColor = vec4(mix(lit, kSky, haze), vColor.a);
}
)";

}  // namespace

Renderer::~Renderer() {
    for (Buffer* b : {&scenery_, &dynamic_, &shades_, &seeThrough_}) {
        if (b->vbo != 0) {
            glDeleteBuffers(1, &b->vbo);
            glDeleteVertexArrays(1, &b->vao);
        }
    }
}

bool Renderer::init(bool gles) {
    if (!program_.build(gles, kVertexShader, kFragmentShader)) {
        return false;
    }
    viewProjection_ = program_.uniform("uViewProjection");
    eye_ = program_.uniform("uEye");
    for (Buffer* b : {&scenery_, &dynamic_, &shades_, &seeThrough_}) {
        makeBuffer(*b);
    }
    return true;
}

void Renderer::makeBuffer(Buffer& buffer) {
    glGenVertexArrays(1, &buffer.vao);
    glGenBuffers(1, &buffer.vbo);
    glBindVertexArray(buffer.vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

void Renderer::upload(Buffer& buffer, const std::vector<Vertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.vbo);
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    if (bytes > buffer.capacity) {
        // Grow with room to spare so that a field of racers does not reallocate every frame.
        buffer.capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, buffer.capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    }
}

void Renderer::setScenery(const std::vector<Vertex>& vertices, std::vector<SceneryChunk> chunks) {
    upload(scenery_, vertices);
    chunks_ = std::move(chunks);
}

void Renderer::beginFrame(int width, int height, const Camera& camera) {
    glViewport(0, 0, width, height);
    viewportHeight_ = height;
    glClearColor(kSky[0], kSky[1], kSky[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const glm::mat4 projection =
        glm::perspective(glm::radians(camera.fieldOfView), aspect, kNearPlane, kFarPlane);
    const glm::mat4 view = glm::lookAt(camera.eye, camera.target, glm::vec3(0.0f, 1.0f, 0.0f));
    viewProjectionMatrix_ = projection * view;
    eyePosition_ = camera.eye;
    glUseProgram(program_.id());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjectionMatrix_));
    glUniform3f(eye_, camera.eye.x, camera.eye.y, camera.eye.z);
}

bool Renderer::inView(const SceneryChunk& chunk, float reach) const {
    const glm::vec3 nearest = glm::clamp(eyePosition_, chunk.min, chunk.max);
    if (glm::distance(nearest, eyePosition_) > reach) {
        return false;
    }
    // The view's six planes from the rows of the view-projection (each row 3 ± row i); a
    // box lies outside when its corner farthest along a plane's normal is behind it.
    const glm::mat4& m = viewProjectionMatrix_;
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    for (int i = 0; i < 3; ++i) {
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec4 plane = row(3) + sign * row(i);
            const glm::vec3 farthest{plane.x >= 0.0f ? chunk.max.x : chunk.min.x,
                                     plane.y >= 0.0f ? chunk.max.y : chunk.min.y,
                                     plane.z >= 0.0f ? chunk.max.z : chunk.min.z};
            if (glm::dot(glm::vec3(plane), farthest) + plane.w < 0.0f) {
                return false;
            }
        }
    }
    return true;
}

void Renderer::drawScenery(float reach) {
    glUseProgram(program_.id());
    glBindVertexArray(scenery_.vao);
    for (const SceneryChunk& c : chunks_) {
        if (c.count > 0 && inView(c, reach)) {
            glDrawArrays(GL_TRIANGLES, c.first, c.count);
        }
    }
    glBindVertexArray(0);
}

void Renderer::drawDynamic(const MeshBuilder& solid, const MeshBuilder& shades,
                           const MeshBuilder& seeThrough, const std::function<void()>& racers) {
    glUseProgram(program_.id());
    upload(dynamic_, solid.vertices());
    glBindVertexArray(dynamic_.vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(solid.size()));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The shades lie on the track: blended over it, writing no depth, drawn over what is
    // already there so they never hide a foot.
    upload(shades_, shades.vertices());
    glDepthMask(GL_FALSE);
    glBindVertexArray(shades_.vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(shades.size()));
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    racers();
    glUseProgram(program_.id());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through objects come far to near and write depth, so each blends over what lies
    // behind it and a nearer one is never overdrawn by a farther one.
    upload(seeThrough_, seeThrough.vertices());
    glBindVertexArray(seeThrough_.vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(seeThrough.size()));
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace app
