#pragma once

#include <epoxy/gl.h>

namespace app {

/// A colour texture (RGBA, 8 bits a channel, linear filtering) with its own depth and stencil
/// buffer, to draw a picture into and show it elsewhere.
class TextureTarget {
  public:
    TextureTarget() = default;
    TextureTarget(const TextureTarget&) = delete;
    TextureTarget& operator=(const TextureTarget&) = delete;
    TextureTarget(TextureTarget&& other) noexcept;
    TextureTarget& operator=(TextureTarget&& other) noexcept;
    ~TextureTarget();

    /// Makes (or remakes, when the size changed) the buffers; `depth` false leaves the depth
    /// buffer out (a copy's slot).
    void resize(int width, int height, bool depth = true);
    /// Draws with the depth buffer of `other` (of the same size), which must
    /// outlive this target's use; for a target made without its own.
    void shareDepth(const TextureTarget& other);
    GLuint framebuffer() const { return framebuffer_; }
    GLuint texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void release();

    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

/// A square depth texture that compares (a shadow map), with its framebuffer.
class ShadowMap {
  public:
    ShadowMap() = default;
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    /// A map of `size` × `size` texels; `filtered`: a lookup blends the four nearest.
    void create(int size, bool filtered);
    GLuint framebuffer() const { return framebuffer_; }
    GLuint texture() const { return texture_; }
    int size() const { return size_; }

  private:
    GLuint framebuffer_ = 0;
    GLuint texture_ = 0;
    int size_ = 0;
};

}  // namespace app
