/*
 * Loads pictures on demand, decoding each to RGBA and uploading it as a texture owned by the map.
 * Later requests return the stored entry. References stay valid as entries are added, because map
 * nodes do not move.
 */
#include "app/SpriteTextures.h"

#include <cstdio>

#include <stb_image.h>

#include "engine/resources/AssetFolder.h"

namespace app {

// The GL context must still be current here.
SpriteTextures::~SpriteTextures() {
    for (const auto& [name, sprite] : textures_) {
        if (sprite.texture != 0) {
            glDeleteTextures(1, &sprite.texture);
        }
    }
}

const SpriteTexture& SpriteTextures::get(const std::string& name) {
    if (const auto found = textures_.find(name); found != textures_.end()) {
        return found->second;
    }
    // Inserted before loading, so a failure is remembered and not retried.
    SpriteTexture& sprite = textures_[name];
    const engine::AssetSearch assets = engine::locateAssets();
    const std::string path = (assets.found / name).string();
    int channels = 0;
    unsigned char* pixels =
        assets.ok() ? stbi_load(path.c_str(), &sprite.width, &sprite.height, &channels, 4)
                    : nullptr;
    if (pixels == nullptr) {
        std::fprintf(stderr, "sprintline: the picture %s cannot be read\n", path.c_str());
        return sprite;
    }
    glGenTextures(1, &sprite.texture);
    glBindTexture(GL_TEXTURE_2D, sprite.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.width, sprite.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    // Only level 0 exists, and the default minifying filter would need mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // glTexImage2D has already copied the pixels.
    stbi_image_free(pixels);
    return sprite;
}

}  // namespace app
