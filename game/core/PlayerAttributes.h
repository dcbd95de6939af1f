#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/ClothingSource.h"
#include "game/core/RaceVocabulary.h"

namespace game {

/// A recorded per-tick path. Copies of the "ghost data" group share the same arrays.
template <class T>
using PathArray = std::shared_ptr<std::vector<T>>;

/// The nine stats of a racer, as the record names them.
struct RacerStats {
    float POWER = 0.0f;
    float TRANSITION_PIVOT_SPEED = 0.0f;
    float QUICKNESS = 0.0f;
    float KNEE_DOMINANCE = 0.0f;
    float TURNOVER = 0.0f;
    float FITNESS = 0.0f;
    float LAUNCH_POWER = 0.0f;
    float CURVE_POWER = 0.0f;
    float CRUISE = 0.0f;
};

/// The racer record: identity, results, recorded paths, appearance, body proportions, stats
/// and arm settings of one racer object. The record never touches storage.
class PlayerAttributes : public engine::Component {
  public:
    /// Setting kinds passed to every initialiser.
    static constexpr int RANDOM = 1;
    static constexpr int FROM_THIS = 2;
    static constexpr int DEFAULT = 3;
    /// Capacity in ticks of the paths of a racer about to record a race.
    static constexpr std::int32_t DEFAULT_PATH_LENGTH = 9000;
    /// The number of flags; flag numbers run from 0 to 238.
    static constexpr std::int32_t FLAG_COUNT = 239;
    /// The personal best of an event that a record in the older short form holds no time for.
    static constexpr float NO_OLD_FORMAT_TIME = std::numeric_limits<float>::max();

    // Identity
    std::string id;
    std::string racerName;
    std::int32_t flagNumber = -1;

    // Results
    std::vector<float> personalBests =
        std::vector<float>(RaceVocabulary::TotalNumberOfRaceEvents, -1.0f);
    std::int32_t totalScore = 0;
    std::int32_t lane = 0;
    bool isRacing = false;
    float finishTime = -1.0f;
    std::string resultString;
    std::string resultTag;
    std::string resultColor;

    // Recorded paths; only the first pathLength entries mean anything.
    std::int32_t pathLength = 0;
    std::int32_t leanLockTick = 0;
    PathArray<float> velMagPath;
    PathArray<float> velPathY;
    PathArray<float> posPathY;
    PathArray<float> posPathZ;
    PathArray<std::int32_t> rightInputPath;
    PathArray<std::int32_t> leftInputPath;
    PathArray<std::int32_t> hurdleInputPath;

    // Appearance: the renderers of the ten articles, bound by the racer template.
    engine::MeshRenderer* smr_dummy = nullptr;
    engine::MeshRenderer* smr_top = nullptr;
    engine::MeshRenderer* smr_bottoms = nullptr;
    engine::MeshRenderer* smr_shoes = nullptr;
    engine::MeshRenderer* smr_socks = nullptr;
    engine::MeshRenderer* smr_headband = nullptr;
    engine::MeshRenderer* smr_sleeve = nullptr;
    engine::MeshRenderer* smr_wrist = nullptr;
    engine::MeshRenderer* smr_face = nullptr;
    engine::MeshRenderer* smr_leggings = nullptr;

    std::int32_t dummyMeshNumber = 0;
    std::int32_t topMeshNumber = 0;
    std::int32_t bottomsMeshNumber = 0;
    std::int32_t shoesMeshNumber = 0;
    std::int32_t socksMeshNumber = 0;
    std::int32_t headbandMeshNumber = 0;
    std::int32_t sleeveMeshNumber = 0;

    std::int32_t dummyMaterialNumber = 0;
    std::int32_t topMaterialNumber = 0;
    std::int32_t bottomsMaterialNumber = 0;
    std::int32_t shoesMaterialNumber = 0;
    std::int32_t socksMaterialNumber = 0;
    std::int32_t headbandMaterialNumber = 0;
    std::int32_t sleeveMaterialNumber = 0;

    TintColor dummyRGB{1.0f, 1.0f, 1.0f};
    TintColor topRGB{1.0f, 1.0f, 1.0f};
    TintColor bottomsRGB{1.0f, 1.0f, 1.0f};
    TintColor shoesRGB{1.0f, 1.0f, 1.0f};
    TintColor socksRGB{1.0f, 1.0f, 1.0f};
    TintColor headbandRGB{1.0f, 1.0f, 1.0f};
    TintColor sleeveRGB{1.0f, 1.0f, 1.0f};

    std::int32_t wristMeshNumber = 0;
    std::int32_t faceMeshNumber = 0;
    std::int32_t leggingsMeshNumber = 0;
    std::int32_t wristMaterialNumber = 0;
    std::int32_t faceMaterialNumber = 0;
    std::int32_t leggingsMaterialNumber = 0;
    TintColor wristRGB{1.0f, 1.0f, 1.0f};
    TintColor faceRGB{1.0f, 1.0f, 1.0f};
    TintColor leggingsRGB{1.0f, 1.0f, 1.0f};

    // Body proportions: bones bound by the racer template, and their scale factors.
    engine::GameObject* head = nullptr;
    engine::GameObject* neck = nullptr;
    engine::GameObject* torso = nullptr;
    engine::GameObject* thighRight = nullptr;
    engine::GameObject* thighLeft = nullptr;
    engine::GameObject* shinRight = nullptr;
    engine::GameObject* shinLeft = nullptr;
    engine::GameObject* upperArmRight = nullptr;
    engine::GameObject* upperArmLeft = nullptr;
    engine::GameObject* lowerArmRight = nullptr;
    engine::GameObject* lowerArmLeft = nullptr;
    engine::GameObject* footRight = nullptr;
    engine::GameObject* footLeft = nullptr;

    float headX = 1.0f, headY = 1.0f, headZ = 1.0f;
    float neckX = 1.0f, neckY = 1.0f, neckZ = 1.0f;
    float torsoX = 1.0f, torsoY = 1.0f, torsoZ = 1.0f;
    float armX = 1.0f, armY = 1.0f, armZ = 1.0f;
    float legX = 1.0f, legY = 1.0f, legZ = 1.0f;
    float feetX = 1.0f, feetY = 1.0f, feetZ = 1.0f;
    /// Derived figures, stored in the racer data string; the template gives the start values.
    float height = 70.0f;
    float weight = 70.0f;

    // Stats, set by setStats and read by the running model.
    float POWER = 0.0f;
    float TRANSITION_PIVOT_SPEED = 0.0f;
    float QUICKNESS = 0.0f;
    float KNEE_DOMINANCE = 0.0f;
    float TURNOVER = 0.0f;
    float FITNESS = 0.0f;
    float LAUNCH_POWER = 0.0f;
    float CURVE_POWER = 0.0f;
    float CRUISE = 0.0f;

    // Animation settings
    engine::Animator* animator = nullptr;
    std::vector<std::shared_ptr<const engine::AnimatorController>> animatorControllers;
    std::int32_t animatorNum = 0;
    std::int32_t leadLeg = 0;
    float armSpeedFlexL = 1.0f;
    float armSpeedExtendL = 1.0f;
    float armSpeedFlexR = 1.0f;
    float armSpeedExtendR = 1.0f;

    /// Empties resultTag and picks resultColor from the object's tag.
    void start() override;

    /// RANDOM draws a bot name and a flag; then, for every setting, id becomes
    /// generateID(racerName, signed-in display name, 9).
    void setInfo(int setting);
    /// param0 + "_" + param1 + "_" + uniqueDigits random decimal digits.
    static std::string generateID(std::string_view param0, std::string_view param1,
                                  int uniqueDigits);
    /// A uniform flag number in [0, FLAG_COUNT).
    static std::int32_t GetRandomFlagNumber();

    /// The nine stats from legX and a cruise factor (drawn for RANDOM, 0.75 for DEFAULT).
    void setStats(int setting, int randomSeed);
    /// The stats setStats gives a body of leg scale `legX` and the cruise factor `c`.
    static RacerStats StatsFor(float legX, float c);
    /// Lead leg and arm-swing factors; then the animator gets the first controller.
    void setAnimations(int setting, int randomSeed);
    /// Replaces the seven path arrays with new zero-filled ones of `setting` entries.
    void setPaths(int setting);
    /// The given bests, padded with -1 up to one entry per race event.
    static std::vector<float> CopyPersonalBestsFromOther(const std::vector<float>& other);
    /// Copies a named group of fields from the other racer's record (see the group names in
    /// PlayerAttributes.cpp); an unknown group copies nothing. A missing record logs an error.
    void copyAttributesFromOther(const engine::GameObject& other, std::string_view whichAttributes);
    void copyAttributesFromOther(const PlayerAttributes& other, std::string_view whichAttributes);

    /// The layer of the creator's preview racer, whose outline is drawn thicker.
    static constexpr const char* PREVIEW_RACER_LAYER = "Preview Racer";
    /// The outline thickness of the preview racer, in world units.
    static constexpr float PREVIEW_OUTLINE_THICKNESS = 0.012f;

    /// Mesh and material numbers and tints of the ten articles (drawn for RANDOM, the default
    /// kit of the flag for DEFAULT), applied to the renderers through the installed catalogue.
    void setClothing(int setting, int randomSeed);
    /// The eighteen scale factors, applied to the bones; updates height and weight.
    void setBodyProportions(int setting, int randomSeed);
    /// Puts the scale factors on the bones, with no other change (a race copy takes its
    /// template's body this way: height and weight stay as copied).
    void applyBodyProportions();

    /// The ten mesh numbers, material numbers and colours in article order.
    ArticleNumbers meshNumbers() const;
    ArticleNumbers materialNumbers() const;
    ArticleColors colors() const;
    void setMeshNumbers(const ArticleNumbers& numbers);
    void setMaterialNumbers(const ArticleNumbers& numbers);
    void setColors(const ArticleColors& colors);
    /// The article's colour by its name; null for an unknown name.
    TintColor* colorOf(std::string_view article);
    /// The article's mesh number by its name; null for an unknown name.
    std::int32_t* meshNumberOf(std::string_view article);

  private:
    bool tagBeginsWith(std::string_view prefix) const;
    void applyClothing();
};

}  // namespace game
