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
    "Pelvis",        "Spine",        "Neck",         "Head",       "UpperArmRight",
    "LowerArmRight", "UpperArmLeft", "LowerArmLeft", "ThighRight", "ShinRight",
    "AnkleRight",    "ThighLeft",    "ShinLeft",     "AnkleLeft"};

/// The articles a racer wears, each with a tint and an outline of its own: the body, top,
/// bottoms, shoes, socks, headband, sleeves, wristbands, face and leggings.
inline constexpr std::size_t kArticleSlots = 10;

/// One vertex of a skinned mesh: its place and normal in the racer's rest pose (world units,
/// from the racer's origin), the two bones it follows and the first one's weight, its
/// colour, whose alpha says how much of it the article's tint colours (0: a sole, hair), and
/// the article it belongs to (0 the body to 9 the leggings, the record's order), whose tint
/// and outline it takes.
struct SkinVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 bones;
    float weight;
    glm::vec4 color;
    float article;
};

/// How finely the meshes are made, for how large a racer shows: close up (the creator's
/// preview), at the distance of the racers nearest the race camera, and further off, where a
/// fraction of the triangles looks the same.
enum class MeshDetail : std::uint8_t { Close, Race, Far };
inline constexpr std::size_t kMeshDetails = 3;

/// Where one mesh lies in the shared lists: its triangles' indices, and the vertices they
/// index (a mesh's vertices are its own, one run).
struct MeshRange {
    int first = 0;
    int count = 0;
    int firstVertex = 0;
    int vertexCount = 0;
};

/// The racer's body and every article's meshes, made from the rig's measures: smooth tubes
/// of elliptic section along each limb, an ellipsoid head with hair, lofted torso; each
/// article is the body's surface over its stretch, lifted off the skin. Every mesh is made at
/// each detail. Generated at start-up (a few milliseconds), so no mesh file is kept.
struct BodyMeshes {
    std::vector<SkinVertex> vertices;
    std::vector<std::uint32_t> indices;
    /// Each bone's place in the rest pose (world units), the inverse of its bind.
    std::array<glm::vec3, kSkinBones.size()> restOffsets{};

    /// Each detail's meshes by name.
    std::array<std::map<std::string, MeshRange>, kMeshDetails> ranges;

    static BodyMeshes build();
    /// The named mesh at a detail; null for a name with no mesh.
    const MeshRange* find(const std::string& name, MeshDetail detail) const;
};

}  // namespace app
