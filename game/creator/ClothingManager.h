#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Color.h"
#include "game/core/ClothingSource.h"

namespace game {

/// The appearance catalogue: for each of the ten articles its list of meshes (names in the
/// app's mesh catalogue; an empty name is an empty entry, which lists may end in) and its
/// list of materials, and the rules that draw kits from them. One immutable catalogue serves
/// the whole process (instance()); its draws come from the shared generator.
class ClothingManager : public ClothingSource {
  public:
    /// The length of the number arrays it returns.
    static constexpr int numberOfArticles = static_cast<int>(kArticleCount);

    using MeshList = std::vector<std::string>;
    using MaterialList = std::vector<engine::Material>;

    MeshList dummyMeshes, topMeshes, bottomsMeshes, shoesMeshes, socksMeshes, headbandMeshes,
        sleeveMeshes, wristMeshes, faceMeshes, leggingsMeshes;
    MaterialList dummyMaterials, topMaterials, bottomsMaterials, shoesMaterials, socksMaterials,
        headbandMaterials, sleeveMaterials, wristMaterials, faceMaterials, leggingsMaterials;
    engine::Material xrayMat;
    engine::Material xrayInnerMat;

    /// The game's catalogue.
    ClothingManager();
    static const ClothingManager& instance();

    /// The index of the first empty entry, or the list's length when it has none.
    static int GetUseableMeshCount(const MeshList& meshes);
    /// The article's lists; null for an unknown article name.
    const MeshList* meshList(std::string_view article) const;
    const MaterialList* materialList(std::string_view article) const;

    std::string getMesh(std::string_view article, int index) const override;
    std::optional<engine::Material> getMaterial(std::string_view article, int index) const override;
    ArticleNumbers getRandomMeshNumbers(int seed) const override;
    ArticleNumbers getRandomMaterialNumbers(int seed) const override;
    ArticleColors getRandomColors(int seed) const override;
    engine::Material xrayMaterial() const override { return xrayMat; }
    engine::Material xrayInnerMaterial() const override { return xrayInnerMat; }

    /// The kit colours from a flag's two colours (seed 0 or more) or from a random hue (no
    /// flag), drawn in the fixed order; getRandomColors reads the flag's colours from the
    /// packaged table and passes them here.
    static ArticleColors kitColors(std::optional<std::array<engine::Color, 2>> flag);
};

}  // namespace game
