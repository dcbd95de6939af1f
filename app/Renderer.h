#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/GlProgram.h"
#include "app/Lighting.h"
#include "app/MeshBuilder.h"
#include "app/RenderTargets.h"
#include "app/RendererChunks.h"
#include "app/View.h"

namespace app {

/// A spectator's state this frame: since when (seconds of `Lighting::time`) it cheers, or
/// below 0 not yet; and 1, or −1 when it is mirrored.
struct SpectatorState {
    float cheeringSince = -1.0f;
    float mirror = 1.0f;
};

/// A flat picture in the scene (the big screen): its corners in world units, counter to the
/// picture's own order (bottom left, bottom right, top right, top left), and the texture it
/// shows by name.
struct PictureSurface {
    glm::vec3 corners[4];
    std::string texture;
};

/// This frame's moving meshes: solid, then contact shades (blended over the ground), then
/// what is see-through (blended, already ordered far to near).
struct FrameMeshes {
    const MeshBuilder* solid = nullptr;
    const MeshBuilder* shades = nullptr;
    const MeshBuilder* seeThrough = nullptr;
};

/// A pass as another mesh drawer (the racers') sees it.
struct PassContext {
    enum class Kind {
        /// Depth only into the moving objects' shadow map; `viewProjection` is the light's.
        Shadow,
        /// A lit picture; programs take the lighting through Renderer::applyLighting.
        Picture,
        /// After a picture's last blended draw: what shows through whatever hides it (the
        /// player's silhouette); depth tested against the picture, writing none.
        XRay,
    };
    Kind kind = Kind::Picture;
    glm::mat4 viewProjection{1.0f};
    const View* view = nullptr;
};
/// Draws more meshes in a pass (solid ones, depth tested and written); may be empty.
using PassDraw = std::function<void(const PassContext&)>;

/// Draws the 3D scene: a sun that every mesh takes shadows of and casts them with (the
/// stadium's into a map made once per sun position, the moving objects' into one made every
/// frame around the view's focus), light from the sky and the ground, the sky itself with its
/// sun, clouds and stars, the crowd, the painted lines (never thinner than a pixel, so they
/// stay whole at a distance), the big screen's picture, rain, the floodlights' glow, and what
/// a pass's own drawer adds (the racers, with their outlines and the player's x-ray). Pictures
/// are rendered into named textures or onto the screen; the screen's is rendered at a size of
/// its own (the resolution divisor), then anti-aliased (fast approximate anti-aliasing, when
/// the quality asks) on its way up to the screen's size.
class Renderer {
  public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    /// Builds the shaders and buffers; false when the GL context cannot.
    [[nodiscard]] bool init(bool gles);
    void setQuality(const RenderQuality& quality);
    const RenderQuality& quality() const { return quality_; }

    /// Uploads the scenery; `chunks` index into `vertices`.
    void setScenery(const std::vector<Vertex>& vertices, std::vector<SceneryChunk> chunks);
    /// Uploads the painted lines.
    void setLines(const std::vector<LineVertex>& lines);
    /// Uploads the crowd: four corners per spectator, in spectator order.
    void setCrowd(const std::vector<CrowdVertex>& corners);
    /// Where the floodlights' lamps glow from.
    void setLamps(const std::vector<glm::vec3>& lamps);

    /// Once a frame, before its pictures: the light and sky, the spectators' states (in
    /// spectator order), the moving meshes and pictures in the scene, and the shadow maps:
    /// the stadium's when the sun has moved, the moving objects' around `focus` (with what
    /// `more` draws).
    void beginFrame(const Lighting& lighting, const std::vector<SpectatorState>& spectators,
                    const FrameMeshes& meshes, std::vector<PictureSurface> pictures,
                    const glm::vec3& focus, const PassDraw& more);
    /// Renders `view` into the texture `name`, made at `width` × `height` on first use.
    void renderToTexture(const std::string& name, int width, int height, const View& view,
                         const PassDraw& more);
    /// Renders `view` into `target`, at its size.
    void renderInto(const TextureTarget& target, const View& view, const PassDraw& more);
    /// Renders `view` at `width` × `height` and shows it over the whole screen of
    /// `screenWidth` × `screenHeight` (the default framebuffer), scaled up when smaller.
    void renderToScreen(const View& view, int width, int height, int screenWidth, int screenHeight,
                        const PassDraw& more);

    /// The framebuffer and size of a texture rendered into by name; null when none.
    const TextureTarget* target(const std::string& name) const;
    /// Shows `texture` wherever a surface asks for `name`.
    void setTexture(const std::string& name, GLuint texture) { aliases_[name] = texture; }

    /// Sets the lighting chunk's uniforms (shaders::kLighting) on `program`, which must be in
    /// use, for a picture from `view`. Its shadow samplers take texture units 6 and 7.
    void applyLighting(const GlProgram& program, const View& view) const;

  private:
    struct Buffer {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLsizeiptr capacity = 0;
    };
    void makeSceneBuffer(Buffer& buffer);
    void upload(Buffer& buffer, const void* data, GLsizeiptr bytes);
    void renderStaticShadows();
    void renderDynamicShadows(const glm::vec3& focus, const PassDraw& more);
    void drawPicture(const View& view, int width, int height, const PassDraw& more);
    void drawScenery(const glm::mat4& viewProjection, const glm::vec3& eye, float reach);
    void drawCrowd(const glm::mat4& viewProjection, const glm::vec3& faceFrom, bool shadowPass,
                   const View* view);
    void drawSky(const View& view);
    void drawPictures(const View& view);
    void drawGlow(const View& view);
    void drawRain(const View& view);
    void drawLines(const View& view, int width, int height);
    void present(int width, int height, int screenWidth, int screenHeight);
    void bindDummyShadows() const;
    void bindShadows() const;
    GLuint textureNamed(const std::string& name) const;

    RenderQuality quality_;
    /// The programs that take the lighting, built without the shadows and with them.
    struct LitPrograms {
        GlProgram scene;
        GlProgram crowd;
        GlProgram picture;
        GlProgram lines;
    };
    const LitPrograms& lit() const { return lit_[quality_.shadows ? 1 : 0]; }

    std::array<LitPrograms, 2> lit_;
    GlProgram fxaa_;
    GlProgram depth_;
    GlProgram sky_;
    GlProgram rain_;
    GlProgram glow_;
    Buffer scenery_;
    Buffer solid_;
    Buffer shades_;
    Buffer seeThrough_;
    GLuint linesVao_ = 0, linesVbo_ = 0;
    GLsizei linesVertices_ = 0;
    /// The lines and the crowd cut into runs of vertices (of indices, for the crowd) with
    /// the boxes that hold what they draw, so a picture takes only those in view.
    std::vector<SceneryChunk> lineChunks_;
    GLuint crowdVao_ = 0, crowdVbo_ = 0, crowdIbo_ = 0;
    GLsizei crowdIndices_ = 0;
    std::vector<SceneryChunk> crowdChunks_;
    /// Two textures in turn, so that a change is written into the one the last frame did
    /// not read (writing into that one would wait for it).
    std::array<GLuint, 2> crowdStates_{};
    std::size_t crowdState_ = 0;
    GLuint clouds_ = 0;
    int crowdSpectators_ = 0;
    std::vector<SpectatorState> crowdUploaded_;
    GLuint pictureVao_ = 0, pictureVbo_ = 0;
    GLuint rainVao_ = 0, rainVbo_ = 0;
    GLsizei rainVertices_ = 0;
    GLuint glowVao_ = 0, glowVbo_ = 0;
    GLsizei glowVertices_ = 0;
    GLuint emptyVao_ = 0;
    std::vector<SceneryChunk> chunks_;
    glm::vec3 sceneryMin_{0.0f}, sceneryMax_{0.0f};
    GLsizei solidCount_ = 0, shadesCount_ = 0, seeThroughCount_ = 0;
    std::vector<PictureSurface> pictures_;

    Lighting lighting_;
    ShadowMap staticShadow_;
    ShadowMap dynamicShadow_;
    ShadowMap dummyShadow_;
    glm::mat4 staticLight_{1.0f};
    glm::mat4 dynamicLight_{1.0f};
    float staticTexel_ = 1.0f;
    float dynamicTexel_ = 1.0f;
    glm::vec3 staticSun_{0.0f};
    bool staticShadowsValid_ = false;

    TextureTarget frame_;
    std::map<std::string, TextureTarget> targets_;
    std::map<std::string, GLuint> aliases_;
};

}  // namespace app
