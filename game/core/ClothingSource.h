#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/MeshRenderer.h"

namespace game {

/// Red, green, blue, each 0 to 1.
using TintColor = std::array<float, 3>;

/// The number of clothing articles: "dummy" (the body), "top", "bottoms", "shoes", "socks",
/// "headband", "sleeve", "wrist", "face", "leggings", in the record's order.
inline constexpr std::size_t kArticleCount = 10;
/// The articles' names, in article order.
inline constexpr std::array<std::string_view, kArticleCount> ARTICLE_NAMES{
    "dummy", "top", "bottoms", "shoes", "socks", "headband", "sleeve", "wrist", "face", "leggings"};
/// One number per article, in article order.
using ArticleNumbers = std::array<std::int32_t, kArticleCount>;
using ArticleColors = std::array<TintColor, kArticleCount>;

/// The appearance catalogue as the racer record needs it: the random kits and the meshes and
/// materials the numbers stand for. The catalogue sits above the record (it reads the flag
/// table), so the creation layer installs it at start-up; it is immutable once installed and
/// shared by every session of the process.
class ClothingSource {
  public:
    virtual ~ClothingSource() = default;

    /// Ten mesh numbers drawn from the shared generator; -1 draws the seed first.
    virtual ArticleNumbers getRandomMeshNumbers(int seed) const = 0;
    /// Ten material numbers, likewise.
    virtual ArticleNumbers getRandomMaterialNumbers(int seed) const = 0;
    /// Ten tints: from the flag numbered `seed` when it is 0 or more, else from a random hue.
    virtual ArticleColors getRandomColors(int seed) const = 0;
    /// The mesh name of an article's entry; empty for an empty entry, an unknown article or an
    /// index outside the list.
    virtual std::string getMesh(std::string_view article, int index) const = 0;
    /// The material of an article's entry; nothing for an unknown article or index.
    virtual std::optional<engine::Material> getMaterial(std::string_view article,
                                                        int index) const = 0;
    /// The two materials that show the player's racer through other racers.
    virtual engine::Material xrayMaterial() const = 0;
    virtual engine::Material xrayInnerMaterial() const = 0;

    /// The installed catalogue; null until the creation layer installs one, and then the
    /// record applies only the tints it holds.
    static inline const ClothingSource* installed = nullptr;
};

}  // namespace game
