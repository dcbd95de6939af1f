/*
 * Keeps a delayed camera's pictures in a ring where a slot either holds its own drawing or points
 * to the slot that does. drawInto and repeat fix the ring's length before they touch a slot;
 * texture only reads.
 */
#include "app/PictureRing.h"

namespace app {

void PictureRing::size(int slots) {
    // A change of length drops the pictures and marks the slots as showing none.
    if (static_cast<int>(slots_.size()) != slots) {
        slots_.clear();
        slots_.resize(static_cast<std::size_t>(slots));
        shows_.assign(static_cast<std::size_t>(slots), -1);
    }
}

const TextureTarget& PictureRing::drawInto(int slot, int slots, int width, int height) {
    size(slots);
    TextureTarget& into = slots_[static_cast<std::size_t>(slot)];
    if (depth_.width() != width || depth_.height() != height) {
        depth_.resize(width, height);
    }
    if (into.width() != width || into.height() != height) {
        into.resize(width, height, false);
    }
    // Attached every time: the shared buffer is made anew when the size changes.
    into.shareDepth(depth_);
    shows_[static_cast<std::size_t>(slot)] = slot;
    return into;
}

void PictureRing::repeat(int slot, int slots) {
    size(slots);
    // Adding slots - 1 avoids a negative index: slot 0 of 5 gives 4.
    const auto before = static_cast<std::size_t>((slot + slots - 1) % slots);
    shows_[static_cast<std::size_t>(slot)] = shows_[before];
}

GLuint PictureRing::texture(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(shows_.size())) {
        return 0;
    }
    const int shown = shows_[static_cast<std::size_t>(slot)];
    return shown >= 0 ? slots_[static_cast<std::size_t>(shown)].texture() : 0;
}

}  // namespace app
