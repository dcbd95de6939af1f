#include "app/Stadium.h"

#include <cstdint>

#include "app/MeshBuilder.h"
#include "game/scene/StraightTrack.h"
#include "game/scene/WorldMeasures.h"

namespace app {
namespace {

namespace m = game::measures;
using m::toUnits;

constexpr float kChunkLength = 40.0f;
constexpr float kLineWidth = 0.1f;
constexpr float kFinishLineWidth = 0.3f;
constexpr int kTiers = 9;
constexpr float kTierDepth = 1.7f;
constexpr float kTierRise = 0.85f;
constexpr float kSeatPitch = 1.15f;
constexpr float kStandGap = 5.0f;
/// Of a hundred seats, how many are filled.
constexpr std::uint32_t kFilledSeatsPercent = 82;

constexpr glm::vec4 kTrackColor{0.70f, 0.27f, 0.19f, 1.0f};
constexpr glm::vec4 kLineColor{0.96f, 0.96f, 0.94f, 1.0f};
constexpr glm::vec4 kGrass{0.26f, 0.55f, 0.22f, 1.0f};
constexpr glm::vec4 kGrassLight{0.31f, 0.62f, 0.26f, 1.0f};
constexpr glm::vec4 kConcrete{0.62f, 0.63f, 0.66f, 1.0f};
constexpr glm::vec4 kConcreteDark{0.48f, 0.5f, 0.54f, 1.0f};

/// The crowd's own generator: the scenery must not draw from the race's shared one.
class Crowd {
  public:
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    float unit() { return static_cast<float>(next() % 10000) / 10000.0f; }

  private:
    std::uint32_t state_ = 12345u;
};

glm::vec4 shirtColor(Crowd& crowd) {
    static constexpr glm::vec4 kShirts[] = {
        {0.85f, 0.15f, 0.15f, 1}, {0.15f, 0.3f, 0.8f, 1}, {0.95f, 0.85f, 0.2f, 1},
        {0.95f, 0.95f, 0.95f, 1}, {0.15f, 0.6f, 0.3f, 1}, {0.2f, 0.2f, 0.22f, 1},
        {0.95f, 0.5f, 0.1f, 1},   {0.6f, 0.25f, 0.7f, 1}, {0.4f, 0.75f, 0.95f, 1},
    };
    return kShirts[crowd.next() % std::size(kShirts)];
}

glm::vec4 skinColor(Crowd& crowd) {
    static constexpr glm::vec4 kSkin[] = {{0.85f, 0.7f, 0.55f, 1},
                                          {0.55f, 0.38f, 0.25f, 1},
                                          {0.95f, 0.8f, 0.68f, 1},
                                          {0.4f, 0.27f, 0.18f, 1}};
    return kSkin[crowd.next() % std::size(kSkin)];
}

void addChunk(MeshBuilder& b, Crowd& crowd, float z0, float z1) {
    const float width = toUnits(m::kLaneWidth * m::kLaneCount);
    const float laneWidth = toUnits(m::kLaneWidth);
    // Ground: infield on the camera's side, grass beyond the outer lane.
    for (float z = z0; z < z1; z += kChunkLength / 4.0f) {
        const bool light = static_cast<int>((z - z0) / (kChunkLength / 4.0f)) % 2 == 0;
        b.flat(-60.0f, z, -3.0f, z + kChunkLength / 4.0f, -0.01f, light ? kGrassLight : kGrass);
    }
    b.flat(-3.0f, z0, 0.0f, z1, -0.005f, kTrackColor * glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    b.box({-3.2f, -0.02f, z0}, {-3.0f, 0.12f, z1}, kLineColor);
    b.flat(0.0f, z0, width, z1, 0.0f, kTrackColor);
    b.flat(width, z0, width + 3.0f, z1, -0.005f, kTrackColor * glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
    for (int lane = 0; lane <= m::kLaneCount; ++lane) {
        const float x = static_cast<float>(lane) * laneWidth;
        b.flat(x - kLineWidth / 2, z0, x + kLineWidth / 2, z1, 0.004f, kLineColor);
    }

    // Boards: a low wall of advertising panels in alternating colours.
    const float wallX = width + 3.0f;
    for (float z = z0; z < z1; z += 8.0f) {
        const bool blue = static_cast<int>(z / 8.0f) % 2 == 0;
        b.box({wallX, 0.0f, z}, {wallX + 0.3f, 1.6f, z + 8.0f},
              blue ? glm::vec4(0.1f, 0.25f, 0.6f, 1) : glm::vec4(0.9f, 0.9f, 0.92f, 1));
    }
    b.flat(wallX + 0.3f, z0, wallX + kStandGap, z1, -0.005f, kConcreteDark);

    // Stands: tiers rising away from the track, spectators on each.
    for (int tier = 0; tier < kTiers; ++tier) {
        const float x0 = wallX + kStandGap + static_cast<float>(tier) * kTierDepth;
        const float top = 0.8f + static_cast<float>(tier) * kTierRise;
        b.box({x0, 0.0f, z0}, {x0 + kTierDepth, top, z1},
              tier % 2 == 0 ? kConcrete : kConcreteDark);
        for (float z = z0 + 0.3f; z < z1 - 0.3f; z += kSeatPitch) {
            if (crowd.next() % 100 >= kFilledSeatsPercent) {
                continue;
            }
            const float jitter = (crowd.unit() - 0.5f) * 0.3f;
            const float x = x0 + kTierDepth * 0.45f;
            const float height = 0.9f + crowd.unit() * 0.35f;
            b.box({x - 0.28f, top, z + jitter - 0.3f}, {x + 0.28f, top + height, z + jitter + 0.3f},
                  shirtColor(crowd));
            b.box({x - 0.16f, top + height, z + jitter - 0.16f},
                  {x + 0.16f, top + height + 0.36f, z + jitter + 0.16f}, skinColor(crowd));
        }
    }
    const float back = wallX + kStandGap + kTiers * kTierDepth;
    b.box({back, 0.0f, z0}, {back + 1.0f, 1.0f + kTiers * kTierRise + 3.0f, z1}, kConcreteDark);
}

void addLines(MeshBuilder& b) {
    const float width = toUnits(m::kLaneWidth * m::kLaneCount);
    b.flat(0.0f, -kFinishLineWidth / 2, width, kFinishLineWidth / 2, 0.006f, kLineColor);
    for (float distance : m::kEventDistances) {
        const float z = game::StraightTrack::startLineZ(distance);
        b.flat(0.0f, z - kLineWidth, width, z + kLineWidth, 0.006f, kLineColor);
    }
    // Distance marks every 10 m along the inner edge.
    for (float metres = 10.0f; metres <= m::kLongestEventDistance; metres += 10.0f) {
        const float z = -toUnits(metres);
        b.flat(-0.8f, z - 0.05f, -0.1f, z + 0.05f, 0.006f, kLineColor);
    }
    // The finish gantry: two posts and a banner over the line.
    const glm::vec4 post{0.15f, 0.15f, 0.18f, 1.0f};
    b.box({-1.6f, 0.0f, -0.2f}, {-1.2f, 7.0f, 0.2f}, post);
    b.box({width + 1.2f, 0.0f, -0.2f}, {width + 1.6f, 7.0f, 0.2f}, post);
    b.box({-1.6f, 5.6f, -0.25f}, {width + 1.6f, 7.0f, 0.25f}, {0.85f, 0.1f, 0.12f, 1.0f});
    for (float x = 0.0f; x < width; x += 1.0f) {
        const bool dark = static_cast<int>(x) % 2 == 0;
        b.box({x, 5.8f, -0.3f}, {x + 1.0f, 6.8f, -0.26f},
              dark ? glm::vec4(0.1f, 0.1f, 0.1f, 1) : glm::vec4(0.97f, 0.97f, 0.97f, 1));
    }
}

}  // namespace

StadiumMesh buildStadium() {
    StadiumMesh mesh;
    MeshBuilder b;
    Crowd crowd;
    const float start = -toUnits(m::kLongestEventDistance + m::kBehindStartLength) - kChunkLength;
    const float end = toUnits(m::kRunOutLength) + kChunkLength;
    const auto close = [&](float z0, float z1, std::size_t first) {
        mesh.chunks.push_back(
            {z0, z1, static_cast<GLint>(first), static_cast<GLsizei>(b.size() - first)});
    };
    for (float z = start; z < end; z += kChunkLength) {
        const std::size_t first = b.size();
        addChunk(b, crowd, z, z + kChunkLength);
        close(z, z + kChunkLength, first);
    }
    const std::size_t first = b.size();
    addLines(b);
    close(start, end, first);
    mesh.vertices = b.vertices();
    return mesh;
}

}  // namespace app
