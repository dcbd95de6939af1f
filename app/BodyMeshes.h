#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace app {

/// The bones a racer's meshes are skinned to, by index; their objects are found by these
/// names under the racer.
inline constexpr std::array<const char*, 14> kSkinBones{
    "Pelvis",        "Spine",        "Neck",         "Head",        "UpperArmRight",
    "LowerArmRight", "UpperArmLeft", "LowerArmLeft", "ThighRight",  "ShinRight",
    "FootBoneRight", "ThighLeft",    "ShinLeft",     "FootBoneLeft"};

/// One vertex of a skinned mesh: its place and normal in the racer's rest pose (world units,
/// from the racer's origin), the two bones it follows and the first one's weight, and its
/// colour, whose alpha says how much of it the article's tint colours (0: a sole, hair).
struct SkinVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 bones;
    float weight;
    glm::vec4 color;
};

/// Where one mesh lies in the shared index list (triangles).
struct MeshRange {
    int first = 0;
    int count = 0;
};

/// The racer's body and every article's meshes, made from the rig's measures: smooth tubes
/// of elliptic section along each limb, an ellipsoid head with hair, lofted torso; each
/// article is the body's surface over its stretch, lifted off the skin. Generated at start-up
/// (a few milliseconds), so no mesh file is kept.
struct BodyMeshes {
    std::vector<SkinVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::map<std::string, MeshRange> meshes;
    /// Each bone's place in the rest pose (world units), the inverse of its bind.
    std::array<glm::vec3, kSkinBones.size()> restOffsets{};

    static BodyMeshes build();
};

}  // namespace app
