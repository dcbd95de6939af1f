/*
 * Fills in one racer's record and pushes its looks onto the racer's game object. Identity, stats,
 * animation, clothing and proportions each have a set method that takes a setting; the draws made
 * here come from one shared generator, so reseeding in one method also steers the draws that
 * follow in others. Clothing and proportions are held in plain fields and written to renderers and
 * bones by an apply method, while copying between records changes fields only. Order matters:
 * stats are computed from the leg scale, and default clothing colours from the flag number, so
 * those must be set first.
 */
#include "game/core/PlayerAttributes.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/Layers.h"
#include "engine/random/Random.h"
#include "game/core/RacerIdentitySources.h"
#include "game/core/RacerRanges.h"

namespace game {
namespace {

constexpr std::string_view kResultColorPlayer = "blue";
constexpr std::string_view kResultColorGhost = "#5962ff";
constexpr std::string_view kResultColorBot = "#323232";

using racer_ranges::kArmFlex;
using racer_ranges::kCruise;
using racer_ranges::kDefaultArmExtend;
using racer_ranges::kDefaultArmFlex;
using racer_ranges::kDefaultCruise;
constexpr int kIdDigits = 9;
constexpr std::int32_t kDefaultSleeveMesh = 2;
constexpr TintColor kDefaultSkin{0.8196079f, 0.7019608f, 0.4823529f};

// Makes a new zeroed list on each call, so the result starts out unshared; a negative capacity
// gives an empty list.
template <class T>
PathArray<T> zeroPath(int capacity) {
    return std::make_shared<std::vector<T>>(static_cast<std::size_t>(std::max(capacity, 0)), T{});
}

}  // namespace

bool PlayerAttributes::tagBeginsWith(std::string_view prefix) const {
    return gameObject().tag.starts_with(prefix);
}

void PlayerAttributes::start() {
    resultTag.clear();
    if (tagBeginsWith(RaceVocabulary::PLAYER_TAG)) {
        resultColor = kResultColorPlayer;
    } else if (tagBeginsWith(RaceVocabulary::GHOST_TAG)) {
        resultColor = kResultColorGhost;
    } else if (tagBeginsWith(RaceVocabulary::BOT_TAG)) {
        resultColor = kResultColorBot;
    }
}

void PlayerAttributes::setInfo(int setting) {
    if (setting == RANDOM) {
        racerName = RacerIdentitySources::drawBotName();
        flagNumber = GetRandomFlagNumber();
    }
    // Built after the draw above, because the racer's name is its first part. Settings other than
    // RANDOM get a new id too, from the name already held.
    id = generateID(racerName, RacerIdentitySources::displayName(), kIdDigits);
}

// Gives "param0_param1_" and then the digits, one draw from the shared generator each, so making
// an id moves the random sequence on by `uniqueDigits` draws.
std::string PlayerAttributes::generateID(std::string_view param0, std::string_view param1,
                                         int uniqueDigits) {
    std::string result;
    result.append(param0).append("_").append(param1).append("_");
    engine::Random& random = engine::sharedRandom();
    for (int i = 0; i < uniqueDigits; ++i) {
        result.push_back(static_cast<char>('0' + random.range(0, 10)));
    }
    return result;
}

std::int32_t PlayerAttributes::GetRandomFlagNumber() {
    return engine::sharedRandom().range(0, FLAG_COUNT);
}

// A setting other than RANDOM or DEFAULT leaves the stats unchanged. A seed of -1 keeps the
// generator where it stands; another seed restarts it, for later callers as well. The single value
// c decides the stats together with legX, so setBodyProportions has to run first if they are to
// match a new leg scale.
void PlayerAttributes::setStats(int setting, int randomSeed) {
    float c = 0.0f;
    if (setting == RANDOM) {
        engine::Random& random = engine::sharedRandom();
        if (randomSeed != -1) {
            random.reseed(randomSeed);
        }
        c = random.range(kCruise.min, kCruise.max);
    } else if (setting == DEFAULT) {
        c = kDefaultCruise;
    } else {
        return;
    }
    const RacerStats stats = StatsFor(legX, c);
    POWER = stats.POWER;
    TRANSITION_PIVOT_SPEED = stats.TRANSITION_PIVOT_SPEED;
    QUICKNESS = stats.QUICKNESS;
    KNEE_DOMINANCE = stats.KNEE_DOMINANCE;
    TURNOVER = stats.TURNOVER;
    FITNESS = stats.FITNESS;
    LAUNCH_POWER = stats.LAUNCH_POWER;
    CURVE_POWER = stats.CURVE_POWER;
    CRUISE = stats.CRUISE;
}

// A larger c raises FITNESS and lowers POWER and LAUNCH_POWER; a larger legX raises POWER and
// FITNESS and lowers QUICKNESS, KNEE_DOMINANCE, TURNOVER and LAUNCH_POWER. legX must lie from 0 to
// 2 and c from -0.25 to 1.5, or a root or power of a negative number yields NaN. With legX 1 and c
// 0.5, POWER is 2.8875, QUICKNESS 0.95 and TURNOVER 1.
RacerStats PlayerAttributes::StatsFor(float legX, float c) {
    const float L = legX;
    RacerStats stats;
    stats.POWER = std::pow(1.5f - c, 0.05f) * std::sqrt(L) * 2.8875f;
    stats.TRANSITION_PIVOT_SPEED = 200.0f;
    stats.QUICKNESS = std::pow(2.0f - L, 0.1f) * 0.95f;
    stats.KNEE_DOMINANCE = 2.0f - L;
    stats.TURNOVER = std::sqrt(2.0f - L);
    stats.FITNESS = std::pow(c + 0.25f, 0.7f) * std::sqrt(L);
    stats.LAUNCH_POWER = (2.0f - L) * std::sqrt(1.75f - c);
    stats.CURVE_POWER = 1.0f;
    stats.CRUISE = c;
    return stats;
}

// With RANDOM, a bot's right arm repeats the left while other racers draw again for it. A bot thus
// uses two draws and the others three, so the same generator state leads to different later
// values.
void PlayerAttributes::setAnimations(int setting, int /*randomSeed*/) {
    const bool bot = tagBeginsWith(RaceVocabulary::BOT_TAG);
    if (setting == DEFAULT) {
        leadLeg = 0;
        armSpeedFlexL = kDefaultArmFlex;
        armSpeedExtendL = kDefaultArmExtend;
        armSpeedFlexR = bot ? armSpeedFlexL : kDefaultArmFlex;
        armSpeedExtendR = bot ? armSpeedExtendL : kDefaultArmExtend;
    } else if (setting == RANDOM) {
        // The generator continues where it stands: the seed argument is not used.
        engine::Random& random = engine::sharedRandom();
        leadLeg = random.range(0, 2);
        const float f = random.range(kArmFlex.min, kArmFlex.max);
        armSpeedFlexL = f;
        // Flex and extend speeds add up to 2: a flex of 1.25 gives an extend of 0.75.
        armSpeedExtendL = 2.0f - f;
        if (bot) {
            armSpeedFlexR = armSpeedFlexL;
            armSpeedExtendR = armSpeedExtendL;
        } else {
            const float g = random.range(kArmFlex.min, kArmFlex.max);
            armSpeedFlexR = g;
            armSpeedExtendR = 2.0f - g;
        }
    }
    animatorNum = 0;
    if (animator != nullptr && !animatorControllers.empty()) {
        animator->setController(animatorControllers.front());
    }
}

// Here `setting` is the number of entries per list, not DEFAULT or RANDOM. Replacing the lists
// instead of clearing them leaves other records that share the old recording untouched. pathLength
// and leanLockTick are not reset.
void PlayerAttributes::setPaths(int setting) {
    velMagPath = zeroPath<float>(setting);
    velPathY = zeroPath<float>(setting);
    posPathY = zeroPath<float>(setting);
    posPathZ = zeroPath<float>(setting);
    rightInputPath = zeroPath<std::int32_t>(setting);
    leftInputPath = zeroPath<std::int32_t>(setting);
    hurdleInputPath = zeroPath<std::int32_t>(setting);
}

// Pads a short list with -1 up to one entry per race event; a longer list keeps its extra entries.
std::vector<float> PlayerAttributes::CopyPersonalBestsFromOther(const std::vector<float>& other) {
    std::vector<float> copy = other;
    if (copy.size() < static_cast<std::size_t>(RaceVocabulary::TotalNumberOfRaceEvents)) {
        copy.resize(static_cast<std::size_t>(RaceVocabulary::TotalNumberOfRaceEvents), -1.0f);
    }
    return copy;
}

void PlayerAttributes::copyAttributesFromOther(const engine::GameObject& other,
                                               std::string_view whichAttributes) {
    const auto* record = other.getComponent<PlayerAttributes>();
    if (record == nullptr) {
        engine::log("ERROR: copyAttributesFromOther() -> \"" + other.name +
                    "\" has no racer record");
        return;
    }
    copyAttributesFromOther(*record, whichAttributes);
}

// Copies one named group of fields; an unknown name does nothing. Garments and bones show the
// copied values only after applyClothing and applyBodyProportions.
void PlayerAttributes::copyAttributesFromOther(const PlayerAttributes& o,
                                               std::string_view whichAttributes) {
    if (whichAttributes == "info") {
        racerName = o.racerName;
        personalBests = CopyPersonalBestsFromOther(o.personalBests);
        totalScore = o.totalScore;
    } else if (whichAttributes == "stats") {
        POWER = o.POWER;
        TRANSITION_PIVOT_SPEED = o.TRANSITION_PIVOT_SPEED;
        QUICKNESS = o.QUICKNESS;
        KNEE_DOMINANCE = o.KNEE_DOMINANCE;
        TURNOVER = o.TURNOVER;
        FITNESS = o.FITNESS;
        LAUNCH_POWER = o.LAUNCH_POWER;
        CURVE_POWER = o.CURVE_POWER;
        CRUISE = o.CRUISE;
    } else if (whichAttributes == "ghost data") {
        // Shared, not duplicated: both records see one recording.
        pathLength = o.pathLength;
        leanLockTick = o.leanLockTick;
        velMagPath = o.velMagPath;
        velPathY = o.velPathY;
        posPathY = o.posPathY;
        posPathZ = o.posPathZ;
        rightInputPath = o.rightInputPath;
        leftInputPath = o.leftInputPath;
        hurdleInputPath = o.hurdleInputPath;
    } else if (whichAttributes == "clothing") {
        // The body's own mesh and material stay: only the garments and every tint copy.
        topMeshNumber = o.topMeshNumber;
        bottomsMeshNumber = o.bottomsMeshNumber;
        shoesMeshNumber = o.shoesMeshNumber;
        socksMeshNumber = o.socksMeshNumber;
        headbandMeshNumber = o.headbandMeshNumber;
        sleeveMeshNumber = o.sleeveMeshNumber;
        wristMeshNumber = o.wristMeshNumber;
        faceMeshNumber = o.faceMeshNumber;
        leggingsMeshNumber = o.leggingsMeshNumber;
        topMaterialNumber = o.topMaterialNumber;
        bottomsMaterialNumber = o.bottomsMaterialNumber;
        shoesMaterialNumber = o.shoesMaterialNumber;
        socksMaterialNumber = o.socksMaterialNumber;
        headbandMaterialNumber = o.headbandMaterialNumber;
        sleeveMaterialNumber = o.sleeveMaterialNumber;
        wristMaterialNumber = o.wristMaterialNumber;
        faceMaterialNumber = o.faceMaterialNumber;
        leggingsMaterialNumber = o.leggingsMaterialNumber;
        dummyRGB = o.dummyRGB;
        topRGB = o.topRGB;
        bottomsRGB = o.bottomsRGB;
        shoesRGB = o.shoesRGB;
        socksRGB = o.socksRGB;
        headbandRGB = o.headbandRGB;
        sleeveRGB = o.sleeveRGB;
        wristRGB = o.wristRGB;
        faceRGB = o.faceRGB;
        leggingsRGB = o.leggingsRGB;
    } else if (whichAttributes == "body proportions") {
        headX = o.headX, headY = o.headY, headZ = o.headZ;
        neckX = o.neckX, neckY = o.neckY, neckZ = o.neckZ;
        torsoX = o.torsoX, torsoY = o.torsoY, torsoZ = o.torsoZ;
        armX = o.armX, armY = o.armY, armZ = o.armZ;
        legX = o.legX, legY = o.legY, legZ = o.legZ;
        feetX = o.feetX, feetY = o.feetY, feetZ = o.feetZ;
        // Height and weight come over as finished results. Follow the copy with
        // applyBodyProportions, since setBodyProportions would scale them once more.
        height = o.height;
        weight = o.weight;
    } else if (whichAttributes == "animation properties") {
        animatorNum = o.animatorNum;
        leadLeg = o.leadLeg;
        armSpeedFlexL = o.armSpeedFlexL;
        armSpeedExtendL = o.armSpeedExtendL;
        armSpeedFlexR = o.armSpeedFlexR;
        armSpeedExtendR = o.armSpeedExtendR;
    } else if (whichAttributes == "all") {
        id = o.id;
        racerName = o.racerName;
        flagNumber = o.flagNumber;
        personalBests = CopyPersonalBestsFromOther(o.personalBests);
        totalScore = o.totalScore;
        resultString = o.resultString;
        // "info" is not in this list because its fields are copied above, along with the id, flag
        // and result. No entry is "all", so the recursion goes one level deep.
        for (std::string_view group :
             {"stats", "ghost data", "clothing", "body proportions", "animation properties"}) {
            copyAttributesFromOther(o, group);
        }
    }
}

// Without an installed catalogue, DEFAULT still sets the numbers and the skin tint but keeps the
// garment colours, and RANDOM changes no field and does not reseed. Each setting ends in
// applyClothing.
void PlayerAttributes::setClothing(int setting, int randomSeed) {
    const ClothingSource* catalogue = ClothingSource::installed;
    if (setting == DEFAULT) {
        // This zeroes the mesh numbers, so the sleeve default has to come after it.
        setMeshNumbers({});
        sleeveMeshNumber = kDefaultSleeveMesh;
        setMaterialNumbers({});
        if (catalogue != nullptr) {
            setColors(catalogue->getRandomColors(flagNumber));
        }
        // Comes after setColors, which overwrites dummyRGB with the catalogue's entry.
        dummyRGB = kDefaultSkin;
    } else if (setting == RANDOM && catalogue != nullptr) {
        if (randomSeed != -1) {
            engine::sharedRandom().reseed(randomSeed);
        }
        setMeshNumbers(catalogue->getRandomMeshNumbers(-1));
        setMaterialNumbers(catalogue->getRandomMaterialNumbers(-1));
        setColors(catalogue->getRandomColors(-1));
    }
    applyClothing();
}

// Pushes the stored meshes, materials and tints onto the renderers. A rebuilt material list keeps
// the surface at index 0 and, where there was a second material, the outline at index 1, which is
// where the next call looks for them.
void PlayerAttributes::applyClothing() {
    const ClothingSource* catalogue = ClothingSource::installed;
    const std::array<engine::MeshRenderer*, kArticleCount> renderers{
        smr_dummy,    smr_top,    smr_bottoms, smr_shoes, smr_socks,
        smr_headband, smr_sleeve, smr_wrist,   smr_face,  smr_leggings,
    };
    const ArticleNumbers meshes = meshNumbers();
    const ArticleNumbers materials = materialNumbers();
    const ArticleColors tints = colors();
    const bool player = tagBeginsWith(RaceVocabulary::PLAYER_TAG);
    const int previewLayer = engine::Layers::nameToLayer(PREVIEW_RACER_LAYER);
    const bool preview = previewLayer >= 0 && gameObject().layer() == previewLayer;
    for (std::size_t i = 0; i < kArticleCount; ++i) {
        engine::MeshRenderer* renderer = renderers[i];
        if (renderer == nullptr || renderer->materials.empty()) {
            continue;
        }
        const TintColor& c = tints[i];
        const glm::vec4 tint{c[0], c[1], c[2], 1.0f};
        if (catalogue == nullptr) {
            renderer->materials.front().colorTint = tint;
            continue;
        }
        const std::string_view article = ARTICLE_NAMES[i];
        renderer->mesh = catalogue->getMesh(article, meshes[i]);
        engine::Material surface =
            catalogue->getMaterial(article, materials[i]).value_or(renderer->materials.front());
        surface.colorTint = tint;
        // The player's racer draws after the others, so that its x-ray sees what hides it.
        const int base = surface.renderQueue;
        // For the player a base queue of 2000 becomes 2001, and outside the preview the outline is
        // given the same number; other racers stay at 2000.
        surface.renderQueue = base + (player ? 1 : 0);
        if (renderer->materials.size() < 2) {
            renderer->materials = {surface};
            continue;
        }
        // Copied out before the list is replaced, because the assignments below discard the old
        // materials.
        engine::Material outline = renderer->materials[1];
        // Tested before the player case, so a player's racer on the preview layer gets the preview
        // outline and no x-ray materials.
        if (preview) {
            outline.outlineThickness = PREVIEW_OUTLINE_THICKNESS;
            renderer->materials = {surface, outline};
        } else if (player) {
            outline.renderQueue = base + 1;
            renderer->materials = {surface, outline, catalogue->xrayMaterial(),
                                   catalogue->xrayInnerMaterial()};
        } else {
            outline.renderQueue = base;
            renderer->materials = {surface, outline};
        }
    }
}

// Index i stands for ARTICLE_NAMES[i]. The setters, the material and colour lists, the renderer
// list in applyClothing, colorOf and meshNumberOf rely on the same order, so a new article must go
// in at the same place in each.
ArticleNumbers PlayerAttributes::meshNumbers() const {
    return {dummyMeshNumber, topMeshNumber,      bottomsMeshNumber, shoesMeshNumber,
            socksMeshNumber, headbandMeshNumber, sleeveMeshNumber,  wristMeshNumber,
            faceMeshNumber,  leggingsMeshNumber};
}

ArticleNumbers PlayerAttributes::materialNumbers() const {
    return {dummyMaterialNumber, topMaterialNumber,      bottomsMaterialNumber, shoesMaterialNumber,
            socksMaterialNumber, headbandMaterialNumber, sleeveMaterialNumber,  wristMaterialNumber,
            faceMaterialNumber,  leggingsMaterialNumber};
}

ArticleColors PlayerAttributes::colors() const {
    return {dummyRGB,    topRGB,    bottomsRGB, shoesRGB, socksRGB,
            headbandRGB, sleeveRGB, wristRGB,   faceRGB,  leggingsRGB};
}

void PlayerAttributes::setMeshNumbers(const ArticleNumbers& n) {
    dummyMeshNumber = n[0], topMeshNumber = n[1], bottomsMeshNumber = n[2];
    shoesMeshNumber = n[3], socksMeshNumber = n[4], headbandMeshNumber = n[5];
    sleeveMeshNumber = n[6], wristMeshNumber = n[7], faceMeshNumber = n[8];
    leggingsMeshNumber = n[9];
}

void PlayerAttributes::setMaterialNumbers(const ArticleNumbers& n) {
    dummyMaterialNumber = n[0], topMaterialNumber = n[1], bottomsMaterialNumber = n[2];
    shoesMaterialNumber = n[3], socksMaterialNumber = n[4], headbandMaterialNumber = n[5];
    sleeveMaterialNumber = n[6], wristMaterialNumber = n[7], faceMaterialNumber = n[8];
    leggingsMaterialNumber = n[9];
}

void PlayerAttributes::setColors(const ArticleColors& c) {
    dummyRGB = c[0], topRGB = c[1], bottomsRGB = c[2], shoesRGB = c[3], socksRGB = c[4];
    headbandRGB = c[5], sleeveRGB = c[6], wristRGB = c[7], faceRGB = c[8], leggingsRGB = c[9];
}

// Returns the address of the field itself, so writing through it changes this record;
// applyClothing then shows the change. A name that is not an article gives null, which callers
// must check.
TintColor* PlayerAttributes::colorOf(std::string_view article) {
    TintColor* all[] = {&dummyRGB,    &topRGB,    &bottomsRGB, &shoesRGB, &socksRGB,
                        &headbandRGB, &sleeveRGB, &wristRGB,   &faceRGB,  &leggingsRGB};
    for (std::size_t i = 0; i < kArticleCount; ++i) {
        if (ARTICLE_NAMES[i] == article) {
            return all[i];
        }
    }
    return nullptr;
}

std::int32_t* PlayerAttributes::meshNumberOf(std::string_view article) {
    std::int32_t* all[] = {&dummyMeshNumber,   &topMeshNumber,   &bottomsMeshNumber,
                           &shoesMeshNumber,   &socksMeshNumber, &headbandMeshNumber,
                           &sleeveMeshNumber,  &wristMeshNumber, &faceMeshNumber,
                           &leggingsMeshNumber};
    for (std::size_t i = 0; i < kArticleCount; ++i) {
        if (ARTICLE_NAMES[i] == article) {
            return all[i];
        }
    }
    return nullptr;
}

// RANDOM draws torso x, y and z, neck width and leg scale in that order, and a seed repeats a body
// only while that order stays. A setting other than DEFAULT and RANDOM keeps the scales but still
// applies them and updates height and weight.
void PlayerAttributes::setBodyProportions(int setting, int randomSeed) {
    if (setting == DEFAULT || setting == RANDOM) {
        headX = headY = headZ = neckX = neckY = neckZ = 1.0f;
        torsoX = torsoY = torsoZ = armX = armY = armZ = 1.0f;
        legX = legY = legZ = feetX = feetY = feetZ = 1.0f;
    }
    if (setting == RANDOM) {
        engine::Random& random = engine::sharedRandom();
        if (randomSeed != -1) {
            random.reseed(randomSeed);
        }
        using namespace racer_ranges;
        torsoX = random.range(kTorsoX.min, kTorsoX.max);
        torsoY = random.range(kTorsoY.min, kTorsoY.max);
        torsoZ = kTorsoZBase + kTorsoZSpan * random.value();
        neckY = 1.0f / torsoY;
        neckZ = 2.0f - torsoZ;
        // Arms shrink as the torso grows: torso scales averaging 1.05 give arms of 0.95. Only armX
        // is then multiplied by the leg scale.
        armX = armY = armZ = 2.0f - (torsoX + torsoY + torsoZ) / 3.0f;
        neckX = random.range(kNeckWidth.min, kNeckWidth.max) / torsoX;
        const float s = random.range(kLegScale.min, kLegScale.max);
        armX = s * armX;
        legX = s;
        // neckX was divided by torsoX, so this comes out as 1 over the drawn neck width: torsoX
        // 1.25 and width 0.8 give neckX 0.64 and headX 1.25.
        headX = 1.0f / (neckX * torsoX);
        headY = 1.0f / neckY;
        headZ = 1.0f / neckZ;
        // The thigh's scale before this call's leg scale is applied.
        const float f = 2.0f - (thighRight != nullptr ? thighRight->localScale().x : 1.0f);
        feetX = f;
        feetZ = f;
    }
    applyBodyProportions();
    // Multiplies the height already held, so each call builds on the last result. Scales of 1
    // leave it unchanged; a torsoX of 1.21 alone makes it 1.1 times as large.
    height = height * std::pow(neckX, 0.05f) * std::sqrt(torsoX) * std::sqrt(legX);
    // Uses the height just updated, so it must stay second. At a height of 70 the height factor is
    // 1; at 77 it is about 1.27.
    weight = weight * std::pow(height / 70.0f, 2.48f) * std::pow(torsoY * torsoZ, 0.8f);
}

void PlayerAttributes::applyBodyProportions() {
    const auto scale = [](engine::GameObject* bone, engine::Vec3 s) {
        if (bone != nullptr) {
            bone->setLocalScale(s);
        }
    };
    scale(torso, {torsoX, torsoY, torsoZ});
    scale(head, {headX, headY, headZ});
    scale(neck, {neckX, neckY, neckZ});
    for (engine::GameObject* arm : {upperArmRight, upperArmLeft, lowerArmRight, lowerArmLeft}) {
        scale(arm, {armX, armY, armZ});
    }
    scale(thighRight, {legX, legY, legZ});
    scale(thighLeft, {legX, legY, legZ});
    // The shin's y and z take the inverse of legX: 1.25 gives 0.8. legX must therefore not be 0.
    scale(shinRight, {legX, 1.0f / legX, 1.0f / legX});
    scale(shinLeft, {legX, 1.0f / legX, 1.0f / legX});
    scale(footRight, {feetX, feetY, feetZ});
    scale(footLeft, {feetX, feetY, feetZ});
}

}  // namespace game
