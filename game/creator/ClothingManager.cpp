/*
 * Holds the lists of meshes and materials for the ten articles and draws random kits from them.
 * Lookups go from an article name to its position in ARTICLE_NAMES and from there to a list, while
 * the draws fill arrays in that same article order. Each public draw first reseeds the shared
 * generator, so its result depends on the seed and on the exact sequence of draws. Adding,
 * removing or reordering a draw therefore changes the kits that existing seeds give.
 */
#include "game/creator/ClothingManager.h"

#include <cmath>
#include <limits>

#include "engine/random/Random.h"
#include "engine/ui/Color.h"
#include "game/creator/TextReader.h"

namespace game {
namespace {

// The two limits span all seeds; -1 is the one value that asks for a fresh seed.
constexpr std::int32_t kSeedMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kSeedMax = std::numeric_limits<std::int32_t>::max();
/// The sleeve worn with top 1 (a t-shirt has sleeves of its own): an empty entry.
constexpr std::int32_t kSleeveWithTShirt = 2;

constexpr TintColor kWhite{1.0f, 1.0f, 1.0f};
constexpr TintColor kBlack{0.0f, 0.0f, 0.0f};

engine::Material material(const char* name) {
    engine::Material m;
    m.name = name;
    return m;
}

// Index 0 is the matte fabric and index 1 the one with the sheen, for each article that uses this
// list.
ClothingManager::MaterialList fabrics() {
    // Matte fabric and a satin one with a sheen.
    return {material("Cloth"), material("Sheen")};
}

TintColor rgbOf(const engine::Color& c) {
    return {c.r, c.g, c.b};
}

TintColor hsv(float h, float s, float v) {
    return rgbOf(engine::hsvToRgb(h, s, v));
}

/// The nearest integer to x, halves to the even one.
int roundHalfEven(float x) {
    return static_cast<int>(std::nearbyint(x));
}

// Replaces a request for a random seed with a drawn one, then restarts the shared generator from
// it. With a high of 0, as for colours, a negative seed of whatever value counts as such a
// request. The seed is passed by reference because getRandomColors looks at its sign afterwards.
// Later draws from the shared generator, by whatever code, continue from this new state.
void reseedFrom(int& seed, std::int32_t high) {
    engine::Random& random = engine::sharedRandom();
    if (seed == -1 || (high == 0 && seed < 0)) {
        seed = random.range(kSeedMin, high);
    }
    random.reseed(seed);
}

}  // namespace

// Mesh and material numbers are indexes into these lists, so inserting or reordering entries
// changes what a stored number or a seed means. An empty name may only stand at the end of a list,
// since counting stops at the first one.
ClothingManager::ClothingManager()
    : dummyMeshes{"Body"},
      topMeshes{"Top_Singlet", "Top_TShirt", "Top_CropTop", "Top_Racerback"},
      bottomsMeshes{"Bottoms_ShortShorts", "Bottoms_HalfTights", "Bottoms_LongTights",
                    "Bottoms_RunningShorts"},
      shoesMeshes{"Shoes_Spikes", "Shoes_Trainers"},
      socksMeshes{"Socks_Ankle", "Socks_Crew", "Socks_Knee"},
      headbandMeshes{"Headband_None", "Headband_Band", "Headband_Wide"},
      sleeveMeshes{"Sleeve_Short", "Sleeve_Long", ""},
      wristMeshes{"Wrist_None", "Wrist_Bands", "Wrist_Watch"},
      faceMeshes{"Face_None", "Face_Glasses", "Face_Shades"},
      leggingsMeshes{"Leggings_None", "Leggings_Knee", "Leggings_Full"},
      dummyMaterials{material("Skin")},
      topMaterials(fabrics()),
      bottomsMaterials(fabrics()),
      shoesMaterials(fabrics()),
      socksMaterials(fabrics()),
      headbandMaterials(fabrics()),
      sleeveMaterials(fabrics()),
      wristMaterials(fabrics()),
      faceMaterials{material("Frame"), material("Sheen")},
      leggingsMaterials(fabrics()),
      xrayMat(material("Xray")),
      xrayInnerMat(material("XrayInner")) {
    // The two x-ray materials share one tint and differ in alpha, 0.9 against 0.25.
    xrayMat.colorTint = {1.0f, 0.85f, 0.2f, 0.9f};
    xrayInnerMat.colorTint = {1.0f, 0.85f, 0.2f, 0.25f};
}

const ClothingManager& ClothingManager::instance() {
    // Built on the first call, and only once even if several threads ask together.
    static const ClothingManager catalogue;
    return catalogue;
}

// Random draws and mesh cycling use this count, so they never land on the empty entry. The
// sleeves, for example, have three entries but a count of 2.
int ClothingManager::GetUseableMeshCount(const MeshList& meshes) {
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        if (meshes[i].empty()) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(meshes.size());
}

const ClothingManager::MeshList* ClothingManager::meshList(std::string_view article) const {
    // Must stay in the order of ARTICLE_NAMES, because the position of the matching name picks the
    // list.
    const std::array<const MeshList*, kArticleCount> lists{
        &dummyMeshes,    &topMeshes,    &bottomsMeshes, &shoesMeshes, &socksMeshes,
        &headbandMeshes, &sleeveMeshes, &wristMeshes,   &faceMeshes,  &leggingsMeshes};
    for (std::size_t i = 0; i < kArticleCount; ++i) {
        if (ARTICLE_NAMES[i] == article) {
            return lists[i];
        }
    }
    return nullptr;
}

const ClothingManager::MaterialList* ClothingManager::materialList(std::string_view article) const {
    // Same order as in meshList; a swapped pair would give one article the fabrics of another.
    const std::array<const MaterialList*, kArticleCount> lists{
        &dummyMaterials, &topMaterials,      &bottomsMaterials, &shoesMaterials,
        &socksMaterials, &headbandMaterials, &sleeveMaterials,  &wristMaterials,
        &faceMaterials,  &leggingsMaterials};
    for (std::size_t i = 0; i < kArticleCount; ++i) {
        if (ARTICLE_NAMES[i] == article) {
            return lists[i];
        }
    }
    return nullptr;
}

// An unknown article or an index out of range gives an empty string, the same answer as an empty
// entry, so callers cannot tell these cases apart.
std::string ClothingManager::getMesh(std::string_view article, int index) const {
    const MeshList* list = meshList(article);
    if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->size()) {
        return {};
    }
    return (*list)[static_cast<std::size_t>(index)];
}

std::optional<engine::Material> ClothingManager::getMaterial(std::string_view article,
                                                             int index) const {
    const MaterialList* list = materialList(article);
    if (list == nullptr || index < 0 || static_cast<std::size_t>(index) >= list->size()) {
        return std::nullopt;
    }
    return (*list)[static_cast<std::size_t>(index)];
}

ArticleNumbers ClothingManager::getRandomMeshNumbers(int seed) const {
    reseedFrom(seed, kSeedMax);
    engine::Random& random = engine::sharedRandom();
    const auto draw = [&random](const MeshList& list) {
        return random.range(0, GetUseableMeshCount(list));
    };
    ArticleNumbers n{};
    // The body has a single mesh.
    n[0] = 0;
    n[1] = draw(topMeshes);
    n[2] = draw(bottomsMeshes);
    // Shoes are not drawn: a random kit comes with the first pair, the spikes.
    n[3] = 0;
    n[4] = draw(socksMeshes);
    n[5] = draw(headbandMeshes);
    // With top 1 no sleeve is drawn, so the wrists, face and leggings then use earlier values of
    // the generator than with another top.
    n[6] = n[1] == 1 ? kSleeveWithTShirt : draw(sleeveMeshes);
    n[7] = draw(wristMeshes);
    // Face wear is drawn only when the first draw gives 0, and that second draw can still give 0,
    // which is no face wear.
    n[8] = random.range(0, 3) == 0 ? draw(faceMeshes) : 0;
    n[9] = draw(leggingsMeshes);
    return n;
}

ArticleNumbers ClothingManager::getRandomMaterialNumbers(int seed) const {
    reseedFrom(seed, kSeedMax);
    engine::Random& random = engine::sharedRandom();
    ArticleNumbers n{};
    for (std::size_t i = 0; i < kArticleCount; ++i) {
        const auto count = static_cast<float>(materialList(ARTICLE_NAMES[i])->size());
        // Scales a draw to the last index. With two materials 0.3 gives 0 and 0.7 gives 1; with
        // one material the result is 0, yet a value is still used up.
        n[i] = roundHalfEven(random.value() * (count - 1.0f));
    }
    return n;
}

ArticleColors ClothingManager::getRandomColors(int seed) const {
    reseedFrom(seed, 0);
    // A negative seed means no flag; otherwise the seed doubles as the flag number whose two
    // colours dress the racer.
    if (seed < 0) {
        return kitColors(std::nullopt);
    }
    return kitColors(std::array<engine::Color, 2>{TextReader::GetFlagNumberColor(seed, 1),
                                                  TextReader::GetFlagNumberColor(seed, 2)});
}

ArticleColors ClothingManager::kitColors(std::optional<std::array<engine::Color, 2>> flag) {
    engine::Random& random = engine::sharedRandom();
    ArticleColors c{};
    const float a = random.value();
    const float b = random.value();
    // As b rises the skin gets more saturated and darker: b = 0 gives saturation 0.2 and
    // brightness 1, b = 1 gives 1 and 0.2.
    c[0] = hsv(0.05f + 0.02f * a, 0.2f + 0.8f * b, 1.0f - 0.8f * b);
    glm::vec3 base{0.0f, 0.0f, 1.0f};
    if (flag) {
        base = engine::rgbToHsv((*flag)[0]);
    } else {
        // Only hue and saturation are drawn; brightness stays at 1.
        base.x = random.value();
        base.y = random.value();
    }
    c[1] = hsv(base.x, base.y, base.z);
    // Without a flag the base is left alone, so the bottoms match the top.
    if (flag) {
        base = engine::rgbToHsv((*flag)[1]);
    }
    c[2] = hsv(base.x, base.y, base.z);
    // Gives 0, 1 or 2, with 1 covering the widest span: a draw of 0.25 still rounds to 0 and one
    // of 0.75 already rounds to 2.
    const auto round2 = [&random] { return roundHalfEven(2.0f * random.value()); };
    int n = round2();
    c[3] = n == 0 ? c[1] : n == 1 ? c[2] : kWhite;
    n = round2();
    // Builds on the shoe colour just chosen, as the sleeves build on the socks and the leggings on
    // the sleeves, so these assignments cannot be reordered.
    c[4] = n == 0 ? c[3] : n == 1 ? kWhite : c[2];
    c[5] = random.range(0, 3) == 0 ? c[1] : kWhite;
    n = round2();
    c[6] = n == 0 ? c[1] : n == 1 ? kWhite : c[4];
    n = random.range(0, 3);
    c[7] = n == 0 ? c[1] : n == 1 ? kBlack : kWhite;
    c[8] = random.range(0, 2) == 1 ? kWhite : kBlack;
    n = random.range(0, 4);
    if (n == 3) {
        c[9] = c[6];
    } else if (n == 2) {
        // Named variables fix the order of the three draws; as function arguments their order
        // would be left to the compiler.
        const float h = random.value();
        const float s = random.value();
        const float v = random.value();
        c[9] = hsv(h, s, v);
    } else {
        c[9] = n == 1 ? kWhite : kBlack;
    }
    return c;
}

}  // namespace game
