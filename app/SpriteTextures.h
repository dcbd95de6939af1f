#pragma once

#include <map>
#include <string>

#include <epoxy/gl.h>

namespace app {

/// A picture as a GL texture, with its size in pixels.
struct SpriteTexture {
    GLuint texture = 0;
    int width = 0;
    int height = 0;

    bool ok() const { return texture != 0; }
};

/// The sprite catalogue: pictures named by their path under the assets folder
/// ("loading/marks.jpg"), read with stb_image on first use and kept. A picture that cannot be
/// read is logged once and gives an empty texture (the image then draws its plain colour).
class SpriteTextures {
  public:
    SpriteTextures() = default;
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;
    ~SpriteTextures();

    const SpriteTexture& get(const std::string& name);

  private:
    std::map<std::string, SpriteTexture> textures_;
};

}  // namespace app
