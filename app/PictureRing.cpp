#include "app/PictureRing.h"

namespace app {

void PictureRing::capture(int slot, int slots, const TextureTarget& from) {
    if (slot < 0 || slot >= slots) {
        return;
    }
    if (static_cast<int>(slots_.size()) != slots) {
        slots_.resize(static_cast<std::size_t>(slots));
    }
    TextureTarget& into = slots_[static_cast<std::size_t>(slot)];
    into.resize(from.width(), from.height(), false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into.framebuffer());
    glBlitFramebuffer(0, 0, from.width(), from.height(), 0, 0, into.width(), into.height(),
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GLuint PictureRing::texture(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(slots_.size())) {
        return 0;
    }
    return slots_[static_cast<std::size_t>(slot)].texture();
}

}  // namespace app
