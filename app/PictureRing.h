#pragma once

#include <vector>

#include "app/RenderTargets.h"

namespace app {

/// The pictures of a delayed camera's ring: one texture a slot, made at the picture's size
/// on first use (and made again when that size changes). The camera draws straight into the
/// slot of its frame, with one depth buffer for all the slots: a copy from a
/// picture drawn elsewhere would make a software rasteriser finish that picture first, and
/// wait for it, every frame. A frame the camera does not draw shows its slot's predecessor.
class PictureRing {
  public:
    /// Where the camera draws slot `slot` of a ring of `slots`, at `width` × `height`.
    const TextureTarget& drawInto(int slot, int slots, int width, int height);
    /// Slot `slot` of a ring of `slots` shows what the slot before it shows.
    void repeat(int slot, int slots);
    /// The texture that `slot` shows; 0 before it shows a picture.
    GLuint texture(int slot) const;

  private:
    void size(int slots);

    std::vector<TextureTarget> slots_;
    /// The slot whose picture each slot shows; −1 none.
    std::vector<int> shows_;
    TextureTarget depth_;
};

}  // namespace app
