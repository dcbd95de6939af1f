/*
 * Creates, moves and frees the GL objects behind two offscreen targets: a colour texture with an
 * optional depth and stencil renderbuffer, and a depth texture that is read by comparison. Each
 * object owns its GL names, and 0 means none, so an object that was never filled or was moved from
 * frees nothing. Filling either kind leaves the default framebuffer bound, so a caller binds its
 * target afterwards. Names are deleted through GL, so the context must still be current when a
 * filled target is destroyed.
 */
#include "app/RenderTargets.h"

#include <utility>

namespace app {

TextureTarget::TextureTarget(TextureTarget&& other) noexcept
    : framebuffer_(std::exchange(other.framebuffer_, 0)),
      texture_(std::exchange(other.texture_, 0)),
      depth_(std::exchange(other.depth_, 0)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

TextureTarget& TextureTarget::operator=(TextureTarget&& other) noexcept {
    if (this != &other) {
        // Frees this target's own buffers first; overwriting their names would leave them
        // allocated with no owner.
        release();
        framebuffer_ = std::exchange(other.framebuffer_, 0);
        texture_ = std::exchange(other.texture_, 0);
        depth_ = std::exchange(other.depth_, 0);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

TextureTarget::~TextureTarget() {
    release();
}

// Only names this target made are deleted: a buffer borrowed through shareDepth() is never stored
// in depth_, so it stays with its owner. The zeroing lets resize() and the destructor both call
// this without deleting twice.
void TextureTarget::release() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
    if (depth_ != 0) {
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = texture_ = depth_ = 0;
    width_ = height_ = 0;
}

void TextureTarget::resize(int width, int height, bool depth) {
    if (width == width_ && height == height_ && framebuffer_ != 0) {
        return;
    }
    release();
    width_ = width;
    height_ = height;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (depth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // With a stencil: the player's x-ray goes only where no part of the player is seen.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Call it after resize(), which makes the framebuffer attached to here. When resize() remakes that
// framebuffer the borrowed attachment is gone and must be set again.
void TextureTarget::shareDepth(const TextureTarget& other) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              other.depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteTextures(1, &texture_);
    }
}

void ShadowMap::create(int size, bool filtered) {
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Compared on lookup; filtered, each lookup is a 2 × 2 percentage of lit texels.
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // No colour is attached, so drawing and reading colour are switched off; some GL versions
    // otherwise count the framebuffer as incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace app
