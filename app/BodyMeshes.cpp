/*
 * Builds the racers' body and clothing as skinned meshes, entirely from code. Each part is a tube
 * whose elliptical sections follow a profile of keys, and a garment is a copy of a body tube cut
 * to a stretch and lifted off the skin, so it shares the part's rings and bone weights. The maker
 * turns tubes into vertices and indices and records one named range per article. The whole set is
 * made once for each level of detail into the same two arrays, and the ranges are then looked up
 * by name and detail.
 */
#include "app/BodyMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include <glm/geometric.hpp>

#include "game/core/WorldMeasures.h"
#include "game/scene/RacerPhysicalSettings.h"
#include "game/scene/RacerRigSettings.h"

namespace app {
namespace {

namespace rig = game::rig_settings;
namespace rs = game::racer_settings;

// The numbers go into the vertices' bone indices and also index restOffsets, so the order here and
// in BodyMeshes::build must stay the same. R is the positive x side.
enum Bone : int {
    kPelvis,
    kSpine,
    kNeck,
    kHead,
    kUpperArmR,
    kLowerArmR,
    kUpperArmL,
    kLowerArmL,
    kThighR,
    kShinR,
    kFootR,
    kThighL,
    kShinL,
    kFootL,
};

constexpr float kPi = 3.14159265f;

/// Vertices round a closed section, and the share of each tube's rings that are made, per
/// detail.
struct Fineness {
    // Indexed by MeshDetail. A tube of 12 rings gets 12, 6 and 4 of them at the three details,
    // with 14, 8 and 6 columns round it.
    int around;
    float rings;
};
constexpr std::array<Fineness, kMeshDetails> kFineness{{{14, 1.0f}, {8, 0.5f}, {6, 0.35f}}};

/// The articles' slots, in the record's order.
enum Article : int {
    // The slot is written into each vertex of the article, so the numbering is part of the mesh
    // data.
    kBodySlot,
    kTopSlot,
    kBottomsSlot,
    kShoesSlot,
    kSocksSlot,
    kHeadbandSlot,
    kSleeveSlot,
    kWristSlot,
    kFaceSlot,
    kLeggingsSlot,
};
// Equal to kCloth, and it has to stay so: the neck and limbs set no colour and fall back on
// kCloth, while the torso uses kSkin.
const glm::vec4 kSkin{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kCloth{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kHair{0.1f, 0.07f, 0.05f, 0.0f};
const glm::vec4 kEye{0.05f, 0.04f, 0.04f, 0.0f};
const glm::vec4 kSoleWhite{0.93f, 0.93f, 0.9f, 0.0f};
const glm::vec4 kSoleDark{0.12f, 0.12f, 0.13f, 0.0f};
const glm::vec4 kLens{0.06f, 0.07f, 0.1f, 0.15f};

// Rest-pose measures in metres, from the rig.
const float kHip = rs::kHipHeight;
// Heights are chained from the hip, up to the head and down to the sole, so a change in the rig's
// lengths moves all the parts that hang on them.
const float kShoulderY = kHip + rig::kNeckAboveHip;
const float kHeadY = kShoulderY + rig::kHeadAboveNeck;
const float kElbowY = kShoulderY - rig::kUpperArmLength;
constexpr float kForearm = 0.27f;
const float kKneeY = kHip - rig::kThighLength;
const float kAnkleY = kKneeY - rig::kShinLength;
const float kSoleY = kAnkleY - rig::kAnkleHeight;
const float kLegX = rs::kFootSideOffset;
const float kArmX = rig::kShoulderSide;

/// A key of a profile: at parameter t, the section's two radii and its centre's shift.
struct Key {
    // a is measured along the tube's side and b along its third axis, both in metres. A profile
    // lists its keys by rising t.
    float t, a, b, shift = 0.0f;
};

// Needs at least one key. Outside the keys the end key holds. Inside, t lies above the earlier key
// and not above the later one, so the division cannot be by zero.
Key sample(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().t) {
        return keys.front();
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const Key& p = keys[i - 1];
            const Key& q = keys[i];
            const float f = (t - p.t) / (q.t - p.t);
            // Smoothstep flattens the curve at each key, so radii pass through it without a
            // crease: a quarter of the way between two keys gives about 0.16 of the change.
            const float s = f * f * (3.0f - 2.0f * f);
            return {t, p.a + (q.a - p.a) * s, p.b + (q.b - p.b) * s,
                    p.shift + (q.shift - p.shift) * s};
        }
    }
    return keys.back();
}

/// The parameters of the rings of a tube between t0 and t1 on a grid of `grid` rings over
/// its whole length: both ends and the grid's rings between them. A garment over a stretch of
/// a body part thus shares the part's rings.
std::vector<float> ringParameters(float t0, float t1, int grid) {
    // Grid rings this close to an end are left out, as they would make sliver quads. From 0.2 to
    // 0.6 on a grid of 4 the rings are 0.2, 0.25, 0.5 and 0.6.
    constexpr float kApart = 1e-3f;
    std::vector<float> f{t0};
    for (int k = 1; k < grid; ++k) {
        const float g = static_cast<float>(k) / static_cast<float>(grid);
        if (g > t0 + kApart && g < t1 - kApart) {
            f.push_back(g);
        }
    }
    f.push_back(t1);
    return f;
}

/// The section at t as the grid's rings make the surface: the profile's own on a grid ring,
/// straight between two, so that a garment lifted off a part never sinks under its facets.
Key gridSample(const std::vector<Key>& profile, float t, int grid) {
    // With a grid of 4, t = 0.3 gives x = 1.2: a fifth of the way from the ring at 0.25 to the one
    // at 0.5, in a straight line as the facet runs.
    const float x = t * static_cast<float>(grid);
    const float below = std::floor(x);
    const float f = x - below;
    const Key p = sample(profile, below / static_cast<float>(grid));
    // On a ring, give or take rounding, the profile's own section is the answer.
    if (f < 1e-4f) {
        return {t, p.a, p.b, p.shift};
    }
    const Key q = sample(profile, (below + 1.0f) / static_cast<float>(grid));
    return {t, p.a + (q.a - p.a) * f, p.b + (q.b - p.b) * f, p.shift + (q.shift - p.shift) * f};
}

/// A smooth tube: `from` to `to` (metres), sections of radii a (along `side`) and b (along the
/// third axis) from the profile, between t0 and t1 of it, lifted `lift` off it.
struct Tube {
    // side need not be square to the tube, but it must not be parallel to it, or no section plane
    // can be made.
    glm::vec3 from, to, side;
    std::vector<Key> profile;
    // t0 and t1 are fractions of the whole from-to length, and skin and color also get t on that
    // whole length, not on the stretch.
    float t0 = 0.0f, t1 = 1.0f;
    // Radii are multiplied by scale first and then grow by lift metres: 0.05 at scale 1.12 and
    // lift 0.012 becomes 0.068.
    float scale = 1.0f;
    float lift = 0.0f;
    /// The two bones and the first's weight at t.
    std::function<glm::vec3(float t)> skin;
    // Angle 0 points along side and a quarter turn along the third axis. Left empty, the tube is
    // kCloth.
    std::function<glm::vec4(float t, float angle)> color;
    /// Rings over the whole length (0 to 1) at close detail; a stretch has those of them that
    /// fall inside it.
    int rings = 12;
    /// Shift along the third axis of each section (calf, jaw); the profile's shift.
    bool capStart = false, capEnd = false;
    /// Only this arc of the section, in radians about the third axis's direction (0 to 2π).
    float arcFrom = 0.0f, arcTo = 2.0f * kPi;
};

// Appends tubes to the shared vertex and index arrays and records their ranges for one detail.
// Tubes go between begin() and end(), and articles cannot be nested, as just one start is
// remembered.
class Maker {
  public:
    Maker(BodyMeshes& out, MeshDetail detail)
        : out_(out),
          meshes_(out.ranges[static_cast<std::size_t>(detail)]),
          fineness_(kFineness[static_cast<std::size_t>(detail)]) {}

    // Remembers where the article starts in both arrays; its slot is stamped on the vertices added
    // from now on.
    void begin(const std::string& name, Article article) {
        name_ = name;
        article_ = article;
        first_ = static_cast<int>(out_.indices.size());
        firstVertex_ = static_cast<int>(out_.vertices.size());
    }
    // The range is what was added since begin(), so an article without tubes gets an entry with
    // zero counts.
    void end() {
        meshes_[name_] = {first_, static_cast<int>(out_.indices.size()) - first_, firstVertex_,
                          static_cast<int>(out_.vertices.size()) - firstVertex_};
    }

    // Sweeps the section along the tube: rings of shared vertices first, then the quads between
    // them, then the flat caps asked for.
    void tube(Tube t) {
        // Rounded to the nearest ring, but at least one: a collar of 3 rings gets 3, 2 and 1, and
        // a lens of 1 ring would otherwise fall to 0 at the far detail.
        const int grid =
            std::max(1, static_cast<int>(static_cast<float>(t.rings) * fineness_.rings + 0.5f));
        const std::vector<float> params = ringParameters(t.t0, t.t1, grid);
        // The number of bands between rings, one less than the number of rings.
        const int rings = static_cast<int>(params.size()) - 1;
        const glm::vec3 axis = glm::normalize(t.to - t.from);
        // Takes out the part of side that runs along the axis, so sections stand square to the
        // tube.
        const glm::vec3 u = glm::normalize(t.side - axis * glm::dot(t.side, axis));
        // With u, axis and v in this handedness the triangles below face outwards whichever way
        // the tube runs. For a side of +x, v is +z when the tube runs up and -z when it runs down,
        // which also decides where a profile's shift points.
        const glm::vec3 v = glm::cross(u, axis);
        const bool closed = t.arcTo - t.arcFrom >= 2.0f * kPi - 1e-3f;
        const int full = fineness_.around;
        // An open arc gets its share of the columns, but at least 3. The shades' arc is 0.35 of a
        // turn: 4 columns of 14 up close, and the minimum of 3 at the other details.
        const int around =
            closed ? full
                   : std::max(3, static_cast<int>(static_cast<float>(full) * (t.arcTo - t.arcFrom) /
                                                  (2.0f * kPi)));
        // One surface point in metres, with its normal, colour and bone weights handed back
        // through the references.
        const auto point = [&](int ring, int k, glm::vec3& n, glm::vec4& c, glm::vec3& s) {
            const float f = params[static_cast<std::size_t>(ring)];
            const Key key = gridSample(t.profile, f, grid);
            const float angle = t.arcFrom + (t.arcTo - t.arcFrom) * static_cast<float>(k) / around;
            const float a = key.a * t.scale + t.lift;
            const float b = key.b * t.scale + t.lift;
            const glm::vec3 centre = t.from + (t.to - t.from) * f + v * key.shift;
            // The normal of an ellipse divides by the radii, so it leans towards the flatter side.
            // The tube's taper is not counted. The floor keeps a radius of nearly zero from
            // blowing up the division.
            n = glm::normalize(u * (std::cos(angle) / std::max(a, 1e-4f)) +
                               v * (std::sin(angle) / std::max(b, 1e-4f)));
            c = t.color ? t.color(f, angle) : kCloth;
            s = t.skin(f);
            return centre + u * (a * std::cos(angle)) + v * (b * std::sin(angle));
        };
        // Shared vertices, ring by ring; the quads between rings index them.
        const auto base = static_cast<std::uint32_t>(out_.vertices.size());
        // One column more than there are quads: on a closed tube the last lies on the first, so
        // the indices need no wrap-around, and an open arc gets its far edge.
        const int columns = around + 1;
        for (int ring = 0; ring <= rings; ++ring) {
            for (int k = 0; k <= around; ++k) {
                glm::vec3 n, sk;
                glm::vec4 c;
                const glm::vec3 p = point(ring, k, n, c, sk);
                add(p, n, sk, c);
            }
        }
        for (int ring = 0; ring < rings; ++ring) {
            for (int k = 0; k < around; ++k) {
                const auto at = [&](int r, int kk) {
                    return base + static_cast<std::uint32_t>(r * columns + kk);
                };
                out_.indices.insert(out_.indices.end(),
                                    {at(ring, k), at(ring + 1, k), at(ring + 1, k + 1), at(ring, k),
                                     at(ring + 1, k + 1), at(ring, k + 1)});
            }
        }
        // Caps are fans with vertices of their own, because their flat normal differs from the
        // wall's at the same points.
        for (int end = 0; end < 2; ++end) {
            if (!(end == 0 ? t.capStart : t.capEnd)) {
                continue;
            }
            const int ring = end == 0 ? 0 : rings;
            const float f = params[static_cast<std::size_t>(ring)];
            const Key key = gridSample(t.profile, f, grid);
            const glm::vec3 centre = t.from + (t.to - t.from) * f + v * key.shift;
            const glm::vec3 normal = end == 0 ? -axis : axis;
            for (int k = 0; k < around; ++k) {
                glm::vec3 n0, n1, s0, s1;
                glm::vec4 c0, c1;
                const glm::vec3 a = point(ring, k, n0, c0, s0);
                const glm::vec3 b = point(ring, k + 1, n1, c1, s1);
                const auto first = static_cast<std::uint32_t>(out_.vertices.size());
                add(centre, normal, s0, c0);
                // The rim points swap places at the far end so that both caps face outwards.
                add(end == 0 ? a : b, normal, s0, c0);
                add(end == 0 ? b : a, normal, s1, c1);
                out_.indices.insert(out_.indices.end(), {first, first + 1, first + 2});
            }
        }
    }

  private:
    // Tubes are described in metres; this is where positions become world units. Normals stay
    // unscaled.
    void add(glm::vec3 p, glm::vec3 n, glm::vec3 skin, glm::vec4 c) {
        const float u = game::measures::kUnitsPerMetre;
        out_.vertices.push_back(
            {p * u, n, {skin.x, skin.y}, skin.z, c, static_cast<float>(article_)});
    }

    BodyMeshes& out_;
    std::map<std::string, MeshRange>& meshes_;
    Fineness fineness_;
    std::string name_;
    Article article_ = kBodySlot;
    int first_ = 0;
    int firstVertex_ = 0;
};

/// Bound to `a` alone.
std::function<glm::vec3(float)> only(int a) {
    // Both bone slots name the same bone, so the second has no effect at full weight.
    return [a](float) { return glm::vec3(static_cast<float>(a), static_cast<float>(a), 1.0f); };
}

/// Bound to `a`, blending to half `before` at t = 0 and half `after` at t = 1, over `blend`.
std::function<glm::vec3(float)> joint(int before, int a, int after, float blend = 0.2f) {
    // With a blend of 0.2 the weight of a is 0.5 at t = 0, 0.75 at 0.1 and 1 from 0.2 on. The
    // neighbouring part comes to the same half and half at its own end, so the two ends move
    // together when the joint bends. A negative neighbour leaves that end fully on a.
    return [=](float t) {
        if (before >= 0 && t < blend) {
            return glm::vec3(static_cast<float>(a), static_cast<float>(before),
                             0.5f + 0.5f * t / blend);
        }
        if (after >= 0 && t > 1.0f - blend) {
            return glm::vec3(static_cast<float>(a), static_cast<float>(after),
                             0.5f + 0.5f * (1.0f - t) / blend);
        }
        return glm::vec3(static_cast<float>(a), static_cast<float>(a), 1.0f);
    };
}

const glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// The body's parts as tubes; garments reuse them over a stretch with a lift.
Tube torso() {
    Tube t;
    t.from = {0, kHip - 0.1f, 0};
    t.to = {0, kShoulderY + 0.07f, 0};
    t.side = kX;
    const float h = t.to.y - t.from.y;
    // Turns a height into the tube's t, so the keys stay at the hip, chest and shoulders when the
    // rig's lengths change.
    const auto at = [&](float y) { return (y - t.from.y) / h; };
    t.profile = {{0.0f, 0.12f, 0.085f},
                 {at(kHip), 0.165f, 0.105f},
                 {at(kHip + 0.1f), 0.155f, 0.1f},
                 {at(kHip + 0.2f), 0.14f, 0.095f},
                 {at(kHip + 0.36f), 0.17f, 0.11f, 0.005f},
                 {at(kHip + 0.48f), 0.19f, 0.115f, 0.01f},
                 {at(kShoulderY - 0.04f), 0.205f, 0.1f},
                 {at(kShoulderY + 0.02f), 0.15f, 0.075f},
                 {1.0f, 0.055f, 0.05f}};
    const float hipT = at(kHip), waistT = at(kHip + 0.15f), neckT = at(kShoulderY + 0.01f);
    // All pelvis below the hip, then the spine's weight grows from 0 at the hip to 1 at the waist,
    // and from the neck line up it falls to half spine, half neck. The steps meet at equal
    // weights, so the skin has no tear.
    t.skin = [=](float f) {
        if (f < hipT) {
            return glm::vec3(kPelvis, kPelvis, 1.0f);
        }
        if (f < waistT) {
            return glm::vec3(kSpine, kPelvis, (f - hipT) / (waistT - hipT));
        }
        if (f > neckT) {
            return glm::vec3(kSpine, kNeck, 1.0f - 0.5f * (f - neckT) / (1.0f - neckT));
        }
        return glm::vec3(kSpine, kSpine, 1.0f);
    };
    // More rings than other parts, as nine keys must show. The bottom is capped; the open top is
    // where the neck comes out.
    t.rings = 22;
    t.capStart = true;
    return t;
}

Tube thigh(float side) {
    Tube t;
    // Starts above the hip joint while the torso reaches below it, so the two overlap and the leg
    // can swing without showing a gap.
    t.from = {side * kLegX, kHip + 0.02f, 0};
    t.to = {side * (kLegX - 0.01f), kKneeY, 0};
    t.side = kX;
    t.profile = {{0.0f, 0.09f, 0.092f}, {0.5f, 0.075f, 0.082f, 0.005f}, {1.0f, 0.056f, 0.06f}};
    t.skin = joint(kPelvis, side > 0 ? kThighR : kThighL, side > 0 ? kShinR : kShinL, 0.18f);
    return t;
}

Tube shin(float side) {
    Tube t;
    // Begins at the point where the thigh ends, with radii 2 mm smaller, and shares its knee
    // weights.
    t.from = {side * (kLegX - 0.01f), kKneeY, 0};
    t.to = {side * kLegX, kAnkleY, 0};
    t.side = kX;
    t.profile = {{0.0f, 0.054f, 0.058f},
                 {0.28f, 0.056f, 0.062f, -0.014f},
                 {0.75f, 0.038f, 0.04f},
                 {1.0f, 0.033f, 0.036f}};
    t.skin = joint(side > 0 ? kThighR : kThighL, side > 0 ? kShinR : kShinL,
                   side > 0 ? kFootR : kFootL, 0.15f);
    return t;
}

/// The upper arm, its top rounded over the shoulder (a garment over it closes there too).
Tube upperArm(float side) {
    Tube t;
    t.from = {side * (kArmX - 0.015f), kShoulderY + 0.06f, 0};
    t.to = {side * kArmX, kElbowY, 0};
    t.side = kX;
    // The first section is almost a point, which rounds the shoulder off and leaves a tiny cap.
    t.profile = {{0.0f, 0.01f, 0.012f},
                 {0.09f, 0.042f, 0.045f},
                 {0.2f, 0.05f, 0.052f},
                 {0.5f, 0.046f, 0.048f},
                 {1.0f, 0.036f, 0.038f}};
    t.skin =
        joint(kSpine, side > 0 ? kUpperArmR : kUpperArmL, side > 0 ? kLowerArmR : kLowerArmL, 0.2f);
    t.rings = 14;
    t.capStart = true;
    return t;
}

Tube forearm(float side) {
    Tube t;
    t.from = {side * kArmX, kElbowY, 0};
    t.to = {side * kArmX, kElbowY - kForearm, 0};
    t.side = kX;
    t.profile = {{0.0f, 0.036f, 0.038f}, {0.3f, 0.036f, 0.04f}, {1.0f, 0.026f, 0.03f}};
    t.skin =
        joint(side > 0 ? kUpperArmR : kUpperArmL, side > 0 ? kLowerArmR : kLowerArmL, -1, 0.2f);
    return t;
}

Tube neck() {
    Tube t;
    // Both ends reach inside their neighbours, into the torso below and the head above, which
    // hides the open ends.
    t.from = {0, kShoulderY - 0.02f, -0.005f};
    t.to = {0, kHeadY + 0.04f, 0.0f};
    t.side = kX;
    t.profile = {{0.0f, 0.055f, 0.055f}, {1.0f, 0.048f, 0.05f}};
    t.skin = joint(kSpine, kNeck, kHead, 0.3f);
    return t;
}

Tube head() {
    Tube t;
    t.from = {0, kHeadY - 0.02f, 0.01f};
    t.to = {0, kHeadY + rig::kCrownAboveHead, 0.005f};
    t.side = kX;
    std::vector<Key> keys;
    for (int i = 0; i <= 10; ++i) {
        const float f = static_cast<float>(i) / 10.0f;
        // Radius of a unit sphere at height f: 0 at both ends and 1 in the middle. At f = 0.2 it
        // is 0.8 and the jaw factor 0.9, so the half width is 0.082 * 0.8 * 0.9, about 0.059. The
        // floor of 0.05 below keeps the poles from closing to nothing.
        const float r = std::sqrt(std::max(0.0f, 1.0f - (2.0f * f - 1.0f) * (2.0f * f - 1.0f)));
        // A narrower jaw below the cheeks.
        const float jaw = f < 0.4f ? 0.8f + 0.5f * f : 1.0f;
        keys.push_back({f, 0.082f * std::max(r, 0.05f) * jaw, 0.1f * std::max(r, 0.05f),
                        f < 0.4f ? 0.012f : 0.0f});
    }
    t.profile = keys;
    // The lowest part of the ellipsoid is cut away where the neck enters, and the cut is capped.
    t.t0 = 0.12f;
    t.skin = only(kHead);
    t.rings = 14;
    // Colours are set per vertex, so a feature shows just where a vertex falls inside its bounds.
    // At close detail ring 8 of 14 (f = 0.571) with the columns at 77 and 103 degrees gives the
    // two eyes; the coarser grids miss these bounds. Changing the ring or column counts can lose
    // them.
    t.color = [](float f, float angle) {
        const float front = std::sin(angle);
        const float side = std::cos(angle);
        if (f > 0.52f && f < 0.58f && front > 0.8f && std::abs(side) > 0.18f &&
            std::abs(side) < 0.5f) {
            return kEye;
        }
        // Hair covers all above 0.78, the back from 0.5 up, and the sides from 0.66 up, which
        // leaves the forehead bare. Eyes are tested first.
        if (f > 0.78f || (f > 0.5f && front < 0.1f) || (f > 0.66f && front < 0.75f)) {
            return kHair;
        }
        return kSkin;
    };
    t.capStart = true;
    return t;
}

Tube hand(float side) {
    Tube t;
    // Starts 1 cm inside the forearm so that no gap shows at the wrist, and narrows to a few
    // millimetres at the fingertips instead of being capped.
    t.from = {side * kArmX, kElbowY - kForearm + 0.01f, 0.005f};
    t.to = {side * kArmX, kElbowY - kForearm - 0.1f, 0.012f};
    t.side = kX;
    t.profile = {{0.0f, 0.022f, 0.035f}, {0.5f, 0.026f, 0.045f}, {1.0f, 0.004f, 0.01f}};
    t.skin = only(side > 0 ? kLowerArmR : kLowerArmL);
    t.rings = 6;
    return t;
}

/// A shoe along the foot, heel to toe, over the foot bone at the sole.
Tube shoe(float side, bool trainer) {
    Tube t;
    const float sole = kSoleY;
    t.from = {side * kLegX, sole + 0.045f, -0.075f};
    t.to = {side * kLegX, sole + 0.03f, 0.2f};
    t.side = kX;
    const float high = trainer ? 0.06f : 0.05f;
    t.profile = {{0.0f, 0.036f, high - 0.004f},
                 {0.12f, 0.042f, high, 0.012f},
                 {0.5f, 0.048f, high * 0.8f},
                 {0.85f, 0.045f, 0.028f, -0.008f},
                 {1.0f, 0.012f, 0.012f, -0.01f}};
    // Bound to the foot bone alone: the shoe stays stiff, and the collar does the bending at the
    // ankle.
    t.skin = only(side > 0 ? kFootR : kFootL);
    t.rings = 10;
    const float soleLine = trainer ? -0.45f : -0.62f;
    t.color = [soleLine, trainer](float, float angle) {
        return std::sin(angle) < soleLine ? (trainer ? kSoleWhite : kSoleDark) : kCloth;
    };
    t.capStart = true;
    return t;
}

/// The shoe's collar round the ankle.
Tube collar(float side) {
    Tube t;
    // Starts inside the shoe and ends just above the ankle, where its weights reach half foot,
    // half shin; the lower end is left fully on the foot.
    t.from = {side * kLegX, kSoleY + 0.05f, -0.02f};
    t.to = {side * kLegX, kAnkleY + 0.015f, -0.01f};
    t.side = kX;
    t.profile = {{0.0f, 0.042f, 0.05f}, {1.0f, 0.036f, 0.04f}};
    t.skin = joint(-1, side > 0 ? kFootR : kFootL, side > 0 ? kShinR : kShinL, 0.4f);
    t.rings = 3;
    return t;
}

// Works on a copy. The bone weights are kept, so the garment bends with the part beneath it.
// Colour and caps are cleared, so a caller that wants either must set it afterwards.
Tube stretch(Tube t, float t0, float t1, float lift, float scale = 1.0f) {
    t.t0 = t0;
    t.t1 = t1;
    t.lift = lift;
    t.scale = scale;
    t.color = nullptr;
    t.capStart = t.capEnd = false;
    return t;
}
/// A garment over the top of the upper arm, closed over the shoulder.
Tube overShoulder(float side, float t1, float lift, float scale = 1.0f) {
    // The stretch drops the cap, so it is put back to close the garment over the shoulder.
    Tube t = stretch(upperArm(side), 0.0f, t1, lift, scale);
    t.capStart = true;
    return t;
}

// Lifts off the skin in metres: 4 mm and 12 mm. Garments add or take a few millimetres to lie over
// or under each other.
constexpr float kSkinTight = 0.004f;
constexpr float kLoose = 0.012f;

// The side is a factor on x: 1 for the right, -1 for the left.
void bothSides(Maker&, const std::function<void(float)>& part) {
    part(1.0f);
    part(-1.0f);
}

void body(Maker& m) {
    // All parts go into one article, so the body is a single range.
    m.begin("Body", kBodySlot);
    Tube t = torso();
    t.color = [](float, float) { return kSkin; };
    m.tube(t);
    m.tube(neck());
    m.tube(head());
    bothSides(m, [&](float s) {
        m.tube(thigh(s));
        m.tube(shin(s));
        m.tube(upperArm(s));
        m.tube(forearm(s));
        m.tube(hand(s));
    });
    m.end();
}

/// The torso's t for a height in metres.
float torsoAt(float y) {
    // Reads the ends from the torso itself, so hems given as heights follow when its length
    // changes.
    const Tube t = torso();
    return (y - t.from.y) / (t.to.y - t.from.y);
}

/// Tops end inside the bottoms' waistband, so that no hem reaches the legs.
void tops(Maker& m) {
    m.begin("Top_Singlet", kTopSlot);
    // The hem at 0.05 above the hip lies 5 cm below the top edge of the bottoms, which is at 0.1.
    m.tube(stretch(torso(), torsoAt(kHip + 0.05f), torsoAt(kShoulderY - 0.02f), kSkinTight));
    m.end();
    m.begin("Top_TShirt", kTopSlot);
    m.tube(stretch(torso(), torsoAt(kHip + 0.03f), torsoAt(kShoulderY + 0.03f), kLoose));
    // The sleeve reaches 0.45 of the way to the elbow, and the scale of 1.12 widens it beyond the
    // loose lift.
    bothSides(m, [&](float s) { m.tube(overShoulder(s, 0.45f, kLoose, 1.12f)); });
    m.end();
    m.begin("Top_CropTop", kTopSlot);
    // Starts 0.3 above the hip, so 20 cm stay bare above the waistband.
    m.tube(stretch(torso(), torsoAt(kHip + 0.3f), torsoAt(kShoulderY - 0.03f), kSkinTight));
    m.end();
    m.begin("Top_Racerback", kTopSlot);
    m.tube(stretch(torso(), torsoAt(kHip + 0.04f), torsoAt(kShoulderY - 0.05f), kSkinTight));
    m.end();
}

void bottoms(Maker& m) {
    // thighTo and shinTo say how far down each part the legs reach, as a t. A shinTo of 0 means
    // the garment stops above the knee and gets no shin tube.
    const auto pants = [&](const char* name, float thighTo, float shinTo, float lift, float scale) {
        m.begin(name, kBottomsSlot);
        // The hip piece lies 2 mm further out than the legs' lift and is closed at the bottom,
        // joining the two legs into one garment.
        Tube hips = stretch(torso(), 0.0f, torsoAt(kHip + 0.1f), lift + 0.002f);
        hips.capStart = true;
        m.tube(hips);
        bothSides(m, [&](float s) {
            m.tube(stretch(thigh(s), 0.0f, thighTo, lift, scale));
            if (shinTo > 0.0f) {
                m.tube(stretch(shin(s), 0.0f, shinTo, lift, scale));
            }
        });
        m.end();
    };
    pants("Bottoms_ShortShorts", 0.2f, 0.0f, kSkinTight, 1.0f);
    pants("Bottoms_HalfTights", 0.82f, 0.0f, kSkinTight, 1.0f);
    // The whole thigh and 0.9 of the shin, ending short of the ankle.
    pants("Bottoms_LongTights", 1.0f, 0.9f, kSkinTight, 1.0f);
    pants("Bottoms_RunningShorts", 0.42f, 0.0f, kLoose, 1.12f);
}

void shoesAndSocks(Maker& m) {
    for (bool trainer : {false, true}) {
        m.begin(trainer ? "Shoes_Trainers" : "Shoes_Spikes", kShoesSlot);
        bothSides(m, [&](float s) {
            m.tube(shoe(s, trainer));
            m.tube(collar(s));
        });
        m.end();
    }
    // The shin's t runs from knee to ankle, so a smaller start makes a taller sock: 0.12 begins
    // just under the knee. At 6 mm socks lie over tights (4 mm) and leggings (2 mm).
    const struct {
        const char* name;
        float from;
    } socks[] = {{"Socks_Ankle", 0.86f}, {"Socks_Crew", 0.62f}, {"Socks_Knee", 0.12f}};
    for (const auto& sock : socks) {
        m.begin(sock.name, kSocksSlot);
        bothSides(m,
                  [&](float s) { m.tube(stretch(shin(s), sock.from, 1.0f, kSkinTight + 0.002f)); });
        m.end();
    }
}

void accessories(Maker& m) {
    // Choices that draw nothing still get an entry, with zero counts, so that find() succeeds for
    // them as for any other article.
    for (const auto& [none, slot] :
         {std::pair{"Headband_None", kHeadbandSlot}, std::pair{"Wrist_None", kWristSlot},
          std::pair{"Face_None", kFaceSlot}, std::pair{"Leggings_None", kLeggingsSlot}}) {
        m.begin(none, slot);
        m.end();
    }
    m.begin("Headband_Band", kHeadbandSlot);
    // The band's edges are fractions of the whole head's height; up close the head's ring at 0.714
    // falls between them and follows its curve.
    m.tube(stretch(head(), 0.66f, 0.72f, 0.006f));
    m.end();
    m.begin("Headband_Wide", kHeadbandSlot);
    m.tube(stretch(head(), 0.62f, 0.76f, 0.006f));
    m.end();

    m.begin("Sleeve_Short", kSleeveSlot);
    bothSides(m, [&](float s) { m.tube(overShoulder(s, 0.4f, kSkinTight + 0.003f)); });
    m.end();
    m.begin("Sleeve_Long", kSleeveSlot);
    bothSides(m, [&](float s) {
        // Two tubes that meet at the elbow with the same half-and-half weights, so the sleeve
        // bends without opening. It ends at 0.9 of the forearm, short of the hand.
        m.tube(overShoulder(s, 1.0f, kSkinTight + 0.003f));
        m.tube(stretch(forearm(s), 0.0f, 0.9f, kSkinTight + 0.003f));
    });
    m.end();

    m.begin("Wrist_Bands", kWristSlot);
    // Wider than a long sleeve in both scale and lift, so the band stays on top where the two
    // overlap, from 0.76 to 0.9.
    bothSides(m, [&](float s) { m.tube(stretch(forearm(s), 0.76f, 0.94f, 0.008f, 1.05f)); });
    m.end();
    m.begin("Wrist_Watch", kWristSlot);
    // On the left arm only.
    m.tube(stretch(forearm(-1.0f), 0.8f, 0.9f, 0.007f, 1.05f));
    m.end();

    m.begin("Face_Glasses", kFaceSlot);
    // The frame runs right round the head as a thin band; the two lenses are tubes of their own in
    // front of it.
    m.tube(stretch(head(), 0.545f, 0.575f, 0.006f));
    bothSides(m, [&](float s) {
        Tube lens;
        lens.from = {s * 0.032f, kHeadY + 0.12f, 0.1f};
        // A disc 12 mm thick pointing forwards. Its front is capped, and its open back faces the
        // head.
        lens.to = {s * 0.032f, kHeadY + 0.12f, 0.112f};
        lens.side = kX;
        lens.profile = {{0.0f, 0.022f, 0.015f}, {1.0f, 0.022f, 0.015f}};
        lens.skin = only(kHead);
        lens.rings = 1;
        lens.capEnd = true;
        lens.color = [](float, float) { return kLens; };
        m.tube(lens);
    });
    m.end();
    m.begin("Face_Shades", kFaceSlot);
    Tube shades = stretch(head(), 0.53f, 0.6f, 0.009f);
    // From 27 to 153 degrees, which is the front of the face: on the upright head a quarter turn
    // points forwards.
    shades.arcFrom = 0.15f * kPi;
    shades.arcTo = 0.85f * kPi;
    // Set after stretch(), which clears the colour.
    shades.color = [](float, float) { return kLens; };
    m.tube(shades);
    m.end();

    m.begin("Leggings_Knee", kLeggingsSlot);
    bothSides(m, [&](float s) {
        // At 2 mm this is the lowest layer, so that shorts, tights and socks cover it.
        m.tube(stretch(thigh(s), 0.05f, 1.0f, kSkinTight - 0.002f));
        m.tube(stretch(shin(s), 0.0f, 0.22f, kSkinTight - 0.002f));
    });
    m.end();
    m.begin("Leggings_Full", kLeggingsSlot);
    bothSides(m, [&](float s) {
        m.tube(stretch(thigh(s), 0.05f, 1.0f, kSkinTight - 0.002f));
        m.tube(stretch(shin(s), 0.0f, 0.95f, kSkinTight - 0.002f));
    });
    m.end();
}

}  // namespace

BodyMeshes BodyMeshes::build() {
    BodyMeshes out;
    // The same articles are made for each detail, so a name found at one is found at all three.
    // Each pass appends to the same arrays, and the ranges keep the details apart.
    for (MeshDetail detail : {MeshDetail::Close, MeshDetail::Race, MeshDetail::Far}) {
        Maker m(out, detail);
        body(m);
        tops(m);
        bottoms(m);
        shoesAndSocks(m);
        accessories(m);
    }
    const float u = game::measures::kUnitsPerMetre;
    const auto at = [u](float x, float y) { return glm::vec3(x, y, 0.0f) * u; };
    // Joint positions of the rest pose in world units, one per bone in the order of Bone. The
    // pelvis and the spine both turn about the hip.
    out.restOffsets = {
        at(0, kHip),           at(0, kHip),        at(0, kShoulderY),      at(0, kHeadY),
        at(kArmX, kShoulderY), at(kArmX, kElbowY), at(-kArmX, kShoulderY), at(-kArmX, kElbowY),
        at(kLegX, kHip),       at(kLegX, kKneeY),  at(kLegX, kAnkleY),     at(-kLegX, kHip),
        at(-kLegX, kKneeY),    at(-kLegX, kAnkleY)};
    return out;
}

// Null for an unknown name. The pointer leads into this object's own map, so it must not outlive
// it.
const MeshRange* BodyMeshes::find(const std::string& name, MeshDetail detail) const {
    const std::map<std::string, MeshRange>& list = ranges[static_cast<std::size_t>(detail)];
    const auto found = list.find(name);
    return found != list.end() ? &found->second : nullptr;
}

}  // namespace app
