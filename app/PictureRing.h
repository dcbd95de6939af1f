#pragma once

#include <vector>

#include "app/RenderTargets.h"

namespace app {

/// The pictures of a delayed camera's ring: one texture a slot, made at the picture's size
/// on first use (and made again when that size changes).
class PictureRing {
  public:
    /// Copies the picture in `from` into slot `slot` of a ring of `slots`.
    void capture(int slot, int slots, const TextureTarget& from);
    /// The texture of `slot`; 0 before it holds a picture.
    GLuint texture(int slot) const;

  private:
    std::vector<TextureTarget> slots_;
};

}  // namespace app
