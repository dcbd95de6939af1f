#include "app/Stadium.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "app/MeshBuilder.h"
#include "game/core/WorldMeasures.h"
#include "game/scene/Stadium.h"

namespace app {
namespace {

namespace m = game::measures;
using game::RaceVocabulary;
using m::toUnits;

/// Scenery is cut into chunks about this long (world units).
constexpr float kChunkLength = 40.0f;
constexpr float kLineWidth = 0.1f;
constexpr float kFinishLineWidth = 0.3f;
constexpr float kKerbWidth = 0.2f;
/// Distance marks every this many metres before the finish, on the infield by the kerb.
constexpr float kMarkEvery = 10.0f;
/// The infield's mown stripes across the straights, and the slices (along z) that follow the
/// kerb's curve at the ends.
constexpr float kStripeLength = 10.0f;
constexpr float kInfieldSlice = 1.0f;
constexpr float kBoardHeight = 1.6f;
constexpr float kBoardThickness = 0.3f;
constexpr float kPanelLength = 8.0f;
constexpr int kTiers = 9;
constexpr float kTierDepth = 1.7f;
constexpr float kTierRise = 0.85f;
constexpr float kSeatPitch = 1.15f;
constexpr float kStandGap = 5.0f;
/// Of a hundred seats, how many are filled.
constexpr std::uint32_t kFilledSeatsPercent = 82;
/// The heights of the ground's layers, lowest first: whatever lies above covers what is
/// below where they overlap (the chute crosses bend 2, the infield runs under the kerb).
constexpr float kBaseHeight = -0.03f;
constexpr float kChuteRunOffHeight = -0.02f;
constexpr float kGrassHeight = -0.015f;
constexpr float kRunOffHeight = -0.007f;
constexpr float kApronHeight = -0.005f;
constexpr float kLaneLineHeight = 0.004f;
constexpr float kMarkHeight = 0.006f;

/// The sides of a band's prism (footprint corners: start near, end near, end far, start far)
/// that can be seen: its two long sides, or only the one toward the track. The short ends
/// always touch the next piece of the band.
constexpr unsigned kLongSides = 0b0101;
constexpr unsigned kFrontSide = 0b0001;
/// Shades of the theme's track colour (Surface::Track): the lanes, and the run-off a shade
/// darker.
constexpr glm::vec4 kTrackColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRunOffColor{0.9f, 0.9f, 0.9f, 1.0f};
constexpr glm::vec4 kLineColor{0.96f, 0.96f, 0.94f, 1.0f};
constexpr glm::vec4 kGrass{0.26f, 0.55f, 0.22f, 1.0f};
constexpr glm::vec4 kGrassLight{0.31f, 0.62f, 0.26f, 1.0f};
constexpr glm::vec4 kConcrete{0.62f, 0.63f, 0.66f, 1.0f};
constexpr glm::vec4 kConcreteDark{0.48f, 0.5f, 0.54f, 1.0f};
constexpr glm::vec4 kBoardBlue{0.1f, 0.25f, 0.6f, 1.0f};
constexpr glm::vec4 kBoardWhite{0.9f, 0.9f, 0.92f, 1.0f};
/// The floodlight towers: how far out from the bend centres they stand (diagonally, world
/// units), their height, and their head's size and lamp grid.
constexpr float kTowerRadius = 132.0f;
constexpr float kTowerHeight = 58.0f;
constexpr float kTowerHeadWidth = 12.0f;
constexpr float kTowerHeadHeight = 7.0f;
constexpr int kLampColumns = 4;
constexpr int kLampRows = 3;
constexpr glm::vec4 kTowerColor{0.55f, 0.57f, 0.6f, 1.0f};
constexpr glm::vec4 kLampColor{1.0f, 0.97f, 0.86f, 1.0f};
constexpr glm::vec4 kLampDark{0.32f, 0.34f, 0.36f, 1.0f};

/// The seats' own generator (which are taken, how their spectators look): the scenery must
/// not draw from the race's shared one.
class SeatDraws {
  public:
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    float unit() { return static_cast<float>(next() % 10000) / 10000.0f; }

  private:
    std::uint32_t state_ = 12345u;
};

glm::vec4 shirtColor(SeatDraws& crowd) {
    static constexpr glm::vec4 kShirts[] = {
        {0.85f, 0.15f, 0.15f, 1}, {0.15f, 0.3f, 0.8f, 1}, {0.95f, 0.85f, 0.2f, 1},
        {0.95f, 0.95f, 0.95f, 1}, {0.15f, 0.6f, 0.3f, 1}, {0.2f, 0.2f, 0.22f, 1},
        {0.95f, 0.5f, 0.1f, 1},   {0.6f, 0.25f, 0.7f, 1}, {0.4f, 0.75f, 0.95f, 1},
    };
    return kShirts[crowd.next() % std::size(kShirts)];
}

glm::vec4 skinColor(SeatDraws& crowd) {
    static constexpr glm::vec4 kSkin[] = {{0.85f, 0.7f, 0.55f, 1},
                                          {0.55f, 0.38f, 0.25f, 1},
                                          {0.95f, 0.8f, 0.68f, 1},
                                          {0.4f, 0.27f, 0.18f, 1}};
    return kSkin[crowd.next() % std::size(kSkin)];
}

/// Collects the scenery and cuts it into chunks, each boxed by the vertices it holds.
class ChunkedMesh {
  public:
    MeshBuilder& builder() { return builder_; }
    std::vector<LineVertex>& lines() { return lines_; }
    /// Ends the chunk begun where the previous one ended; an empty one is dropped.
    void close() {
        const std::vector<Vertex>& v = builder_.vertices();
        if (v.size() == first_) {
            return;
        }
        SceneryChunk chunk;
        chunk.min = chunk.max = v[first_].position;
        for (std::size_t i = first_; i < v.size(); ++i) {
            chunk.min = glm::min(chunk.min, v[i].position);
            chunk.max = glm::max(chunk.max, v[i].position);
        }
        chunk.first = static_cast<GLint>(first_);
        chunk.count = static_cast<GLsizei>(v.size() - first_);
        chunks_.push_back(chunk);
        first_ = v.size();
    }
    /// Counts `length` (world units) into the chunk being built and ends it once it is about
    /// a chunk long.
    void closeAfter(float length) {
        built_ += length;
        if (built_ >= kChunkLength) {
            close();
            built_ = 0.0f;
        }
    }
    StadiumMesh finish() {
        close();
        return {builder_.vertices(), std::move(chunks_), std::move(lines_), {}, {}};
    }

  private:
    MeshBuilder builder_;
    std::vector<LineVertex> lines_;
    std::vector<SceneryChunk> chunks_;
    std::size_t first_ = 0;
    float built_ = 0.0f;
};

/// A painted strip on the ground at `height` from `a` to `b`, as wide as twice `halfA` at `a`
/// and twice `halfB` at `b`.
void addStrip(std::vector<LineVertex>& lines, glm::vec2 a, glm::vec2 b, glm::vec2 halfA,
              glm::vec2 halfB, float height) {
    const glm::vec3 ca{a.x, height, a.y};
    const glm::vec3 cb{b.x, height, b.y};
    const glm::vec3 wa{halfA.x, 0.0f, halfA.y};
    const glm::vec3 wb{halfB.x, 0.0f, halfB.y};
    // The way the line runs at each end: across its width, on the ground.
    const glm::vec3 alongA = glm::normalize(glm::vec3(-halfA.y, 0.0f, halfA.x));
    const glm::vec3 alongB = glm::normalize(glm::vec3(-halfB.y, 0.0f, halfB.x));
    for (const auto& [corner, centre, along] :
         {std::tuple{ca - wa, ca, alongA}, std::tuple{cb - wb, cb, alongB},
          std::tuple{cb + wb, cb, alongB}, std::tuple{ca - wa, ca, alongA},
          std::tuple{cb + wb, cb, alongB}, std::tuple{ca + wa, ca, alongA}}) {
        lines.push_back({corner, centre, along, kLineColor});
    }
}

/// A thin mark across the track at `centre`: `across` and `along` are half its extent.
void addMark(std::vector<LineVertex>& lines, glm::vec2 centre, glm::vec2 across, glm::vec2 along) {
    addStrip(lines, centre - across, centre + across, along, along, kMarkHeight);
}

glm::vec2 forwardOf(const StadiumLayout::LoopStep& step) {
    return {-step.outward.y, step.outward.x};
}

/// The oval, one piece at a time: lanes, lane lines, the run-off outside and the kerb inside,
/// and the distance marks. Round the bends a piece is one loop step; down the straights, where
/// the loop does not turn, one piece spans many steps (up to a chunk's length).
void addOval(ChunkedMesh& mesh, const StadiumLayout& layout) {
    MeshBuilder& b = mesh.builder();
    const float lap = layout.metresPerStep * static_cast<float>(layout.loop.size() - 1);
    // Metres along the loop of each mark, in order; none on the finish line itself.
    std::vector<float> marks;
    for (auto k = static_cast<int>((lap - kMarkEvery / 2) / kMarkEvery); k >= 1; --k) {
        marks.push_back(lap - static_cast<float>(k) * kMarkEvery);
    }
    for (const float at : marks) {
        const StadiumLayout::LoopStep step = loopStepAt(at);
        addMark(mesh.lines(), layout.across(step, layout.innerEdge - 0.65f), step.outward * 0.35f,
                forwardOf(step) * 0.05f);
    }
    const std::size_t last = layout.loop.size() - 1;
    const auto maxSpan =
        static_cast<std::size_t>(std::max(1.0f, kChunkLength / toUnits(layout.metresPerStep)));
    for (std::size_t i = 0; i < last;) {
        // The piece runs on while the loop keeps its direction.
        std::size_t j = i + 1;
        while (j < last && j - i < maxSpan &&
               glm::dot(layout.loop[j].outward, layout.loop[i].outward) > 0.999999f &&
               glm::dot(layout.loop[j + 1].outward, layout.loop[i].outward) > 0.999999f) {
            ++j;
        }
        const StadiumLayout::LoopStep& s0 = layout.loop[i];
        const StadiumLayout::LoopStep& s1 = layout.loop[j];
        const auto band = [&](float x0, float x1) {
            return std::array<glm::vec2, 4>{layout.across(s0, x0), layout.across(s1, x0),
                                            layout.across(s1, x1), layout.across(s0, x1)};
        };
        const auto ground = [&](float x0, float x1, float height, glm::vec4 color) {
            const auto q = band(x0, x1);
            b.ground(q[0], q[1], q[2], q[3], height, color);
        };
        for (int line = 0; line <= m::kLaneCount; ++line) {
            const float x = layout.innerEdge + static_cast<float>(line) * layout.laneWidth;
            addStrip(mesh.lines(), layout.across(s0, x), layout.across(s1, x),
                     s0.outward * (kLineWidth / 2), s1.outward * (kLineWidth / 2), kLaneLineHeight);
        }
        b.prism(band(layout.innerEdge - kKerbWidth, layout.innerEdge), -0.02f, 0.12f, kLineColor,
                kLongSides);
        b.setSurface(Surface::Track);
        ground(layout.innerEdge, layout.outerEdge, 0.0f, kTrackColor);
        ground(layout.outerEdge, layout.outerEdge + kRunOff, kRunOffHeight, kRunOffColor);
        b.setSurface(Surface::Plain);
        mesh.closeAfter(toUnits(layout.metresPerStep) * static_cast<float>(j - i));
        i = j;
    }
    mesh.close();
}

/// The chute: the home straight's lanes continued beyond bend 2, with run-offs either side
/// and behind. Its run-offs lie under the infield and the oval, which they cross near bend 2.
void addChute(ChunkedMesh& mesh, const StadiumLayout& layout) {
    MeshBuilder& b = mesh.builder();
    const float inner = layout.innerEdge;
    const float outer = layout.outerEdge;
    b.setSurface(Surface::Track);
    b.flat(inner - kRunOff, layout.chuteEnd - kRunOff, outer + kRunOff, layout.chuteEnd,
           kChuteRunOffHeight, kRunOffColor);
    for (float z0 = layout.chuteEnd; z0 < layout.chuteStart; z0 += kChunkLength) {
        const float z1 = std::min(z0 + kChunkLength, layout.chuteStart);
        for (int line = 0; line <= m::kLaneCount; ++line) {
            const float x = inner + static_cast<float>(line) * layout.laneWidth;
            const glm::vec2 half{kLineWidth / 2, 0.0f};
            addStrip(mesh.lines(), {x, z0}, {x, z1}, half, half, kLaneLineHeight);
        }
        b.setSurface(Surface::Track);
        b.flat(inner, z0, outer, z1, 0.0f, kTrackColor);
        b.flat(inner - kRunOff, z0, inner, z1, kChuteRunOffHeight, kRunOffColor);
        b.flat(outer, z0, outer + kRunOff, z1, kChuteRunOffHeight, kRunOffColor);
        b.setSurface(Surface::Plain);
        mesh.close();
    }
}

/// The infield inside the kerb in slices along z, striped across the straights.
void addInfield(ChunkedMesh& mesh, const StadiumLayout& layout) {
    MeshBuilder& b = mesh.builder();
    const float x = layout.bendCentre1.x;
    const float start = layout.bendCentre2.y - layout.kerbRadius;
    const float end = layout.bendCentre1.y + layout.kerbRadius;
    const int slices = static_cast<int>(std::ceil((end - start) / kInfieldSlice));
    const float slice = (end - start) / static_cast<float>(slices);
    float chunkStart = start;
    for (int i = 0; i < slices; ++i) {
        const float z0 = start + static_cast<float>(i) * slice;
        const float z1 = z0 + slice;
        const float w0 = layout.infieldHalfWidth(z0);
        const float w1 = layout.infieldHalfWidth(z1);
        const bool light = static_cast<int>((z0 + slice / 2 - start) / kStripeLength) % 2 == 0;
        b.ground({x - w0, z0}, {x - w1, z1}, {x + w1, z1}, {x + w0, z0}, kGrassHeight,
                 light ? kGrassLight : kGrass);
        if (z1 - chunkStart >= kChunkLength) {
            mesh.close();
            chunkStart = z1;
        }
    }
    mesh.close();
}

/// Every event's start line across each lane, one chunk per event; the 400 m hurdles start
/// on the 400 m's lines.
void addStartLines(ChunkedMesh& mesh, const StadiumLayout& layout) {
    std::vector<glm::vec2> drawn;
    for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        const glm::vec2 first = onGround(game::Stadium::pointAlongLane(e, 1, 0.0f).position);
        if (std::any_of(drawn.begin(), drawn.end(),
                        [&](glm::vec2 d) { return glm::distance(d, first) < kLineWidth; })) {
            continue;
        }
        drawn.push_back(first);
        for (int lane = 1; lane <= m::kLaneCount; ++lane) {
            const game::TrackPoint start = game::Stadium::pointAlongLane(e, lane, 0.0f);
            const glm::vec2 forward = onGround(start.forward);
            const glm::vec2 outward{forward.y, -forward.x};
            addMark(mesh.lines(), onGround(start.position), outward * (layout.laneWidth / 2),
                    forward * kLineWidth);
        }
    }
}

/// The finish line across the home straight at z = 0 and its gantry: two posts and a
/// banner over the line.
void addFinish(ChunkedMesh& mesh, const StadiumLayout& layout) {
    MeshBuilder& b = mesh.builder();
    const float inner = layout.innerEdge;
    const float outer = layout.outerEdge;
    const glm::vec2 half{0.0f, kFinishLineWidth / 2};
    addStrip(mesh.lines(), {inner, 0.0f}, {outer, 0.0f}, half, half, kMarkHeight);
    const glm::vec4 post{0.15f, 0.15f, 0.18f, 1.0f};
    b.box({inner - 1.6f, 0.0f, -0.2f}, {inner - 1.2f, 7.0f, 0.2f}, post);
    b.box({outer + 1.2f, 0.0f, -0.2f}, {outer + 1.6f, 7.0f, 0.2f}, post);
    b.box({inner - 1.6f, 5.6f, -0.25f}, {outer + 1.6f, 7.0f, 0.25f}, {0.85f, 0.1f, 0.12f, 1.0f});
    for (float x = inner; x < outer; x += 1.0f) {
        const bool dark = static_cast<int>(x - inner) % 2 == 0;
        b.box({x, 5.8f, -0.3f}, {x + 1.0f, 6.8f, -0.26f},
              dark ? glm::vec4(0.1f, 0.1f, 0.1f, 1) : glm::vec4(0.97f, 0.97f, 0.97f, 1));
    }
    mesh.close();
}

/// The taken seats along one tier's row from `a` to `c`, at `seatHeight`, facing `facing`;
/// `next` carries the distance to the next seat from one piece of the row to the next.
void addSeats(std::vector<Seat>& seats, SeatDraws& crowd, glm::vec2 a, glm::vec2 c,
              float seatHeight, glm::vec2 facing, float& next) {
    const float length = glm::distance(a, c);
    if (length <= 0.0f) {
        return;
    }
    const glm::vec2 along = (c - a) / length;
    for (; next < length; next += kSeatPitch) {
        if (crowd.next() % 100 >= kFilledSeatsPercent) {
            continue;
        }
        const float jitter = (crowd.unit() - 0.5f) * 0.3f;
        Seat seat;
        seat.shoulders = 0.9f + crowd.unit() * 0.35f;
        const glm::vec2 at = a + along * (next + jitter);
        seat.position = {at.x, seatHeight, at.y};
        seat.facing = facing;
        seat.shirt = glm::vec3(shirtColor(crowd));
        seat.skin = glm::vec3(skinColor(crowd));
        seats.push_back(seat);
    }
    next -= length;
}

/// Along the boards' line: the boards, a concrete apron, the tiers and the back wall, in
/// chunks along the line.
void addStands(ChunkedMesh& mesh, const StadiumLayout& layout) {
    MeshBuilder& b = mesh.builder();
    const std::vector<StadiumLayout::BoardsPoint>& line = layout.boards;
    const auto at = [&](std::size_t k, float d) { return line[k].point + line[k].outward * d; };
    const auto direction = [&](std::size_t k) {
        return glm::normalize(line[k + 1].point - line[k].point);
    };
    float chunkStart = 0.0f;
    // The apron, tiers and back wall run unbroken along a straight side, as far as the chunk
    // goes; only the boards' panels need the side's pieces.
    std::size_t runStart = 0;
    for (std::size_t j = 0; j + 1 < line.size(); ++j) {
        const auto band = [&](std::size_t from, std::size_t to, float d0, float d1) {
            return std::array<glm::vec2, 4>{at(from, d0), at(to, d0), at(to, d1), at(from, d1)};
        };
        const float middle = (line[j].along + line[j + 1].along) / 2;
        const bool blue = static_cast<int>(middle / kPanelLength) % 2 == 0;
        b.prism(band(j, j + 1, 0.0f, kBoardThickness), 0.0f, kBoardHeight,
                blue ? kBoardBlue : kBoardWhite, kLongSides);
        const bool closes = line[j + 1].along - chunkStart >= kChunkLength;
        const bool straightOn =
            j + 2 < line.size() && glm::dot(direction(j), direction(j + 1)) > 0.999999f;
        if (closes || !straightOn) {
            const auto apron = band(runStart, j + 1, kBoardThickness, kStandGap);
            b.ground(apron[0], apron[1], apron[2], apron[3], kApronHeight, kConcreteDark);
            for (int tier = 0; tier < kTiers; ++tier) {
                const float d0 = kStandGap + static_cast<float>(tier) * kTierDepth;
                const float top = 0.8f + static_cast<float>(tier) * kTierRise;
                b.prism(band(runStart, j + 1, d0, d0 + kTierDepth), 0.0f, top,
                        tier % 2 == 0 ? kConcrete : kConcreteDark, kFrontSide);
            }
            const float back = kStandGap + kTiers * kTierDepth;
            b.prism(band(runStart, j + 1, back, back + 1.0f), 0.0f,
                    1.0f + kTiers * kTierRise + 3.0f, kConcreteDark, kLongSides);
            runStart = j + 1;
        }
        if (closes) {
            mesh.close();
            chunkStart = line[j + 1].along;
        }
    }
    mesh.close();
}

/// A floodlight tower standing at `foot`: a mast, and a head of lamps turned toward and down
/// at `aim`.
void addTower(MeshBuilder& b, glm::vec3 foot, glm::vec3 aim, std::vector<glm::vec3>& lamps) {
    const glm::vec3 top = foot + glm::vec3(0.0f, kTowerHeight, 0.0f);
    const glm::vec3 toAim = glm::normalize(aim - top);
    const glm::vec3 side = glm::normalize(glm::vec3(toAim.z, 0.0f, -toAim.x));
    const glm::vec3 up = glm::normalize(glm::cross(toAim, side));
    b.orientedBox(foot + glm::vec3(0.0f, kTowerHeight / 2, 0.0f), side, {0, 1, 0},
                  glm::cross(side, glm::vec3(0, 1, 0)), {0.8f, kTowerHeight / 2, 0.8f},
                  kTowerColor);
    b.orientedBox(top - toAim * 0.4f, side, up, toAim,
                  {kTowerHeadWidth / 2, kTowerHeadHeight / 2, 0.35f}, kTowerColor * 0.8f);
    const float cellW = kTowerHeadWidth / kLampColumns;
    const float cellH = kTowerHeadHeight / kLampRows;
    for (int r = 0; r < kLampRows; ++r) {
        for (int c = 0; c < kLampColumns; ++c) {
            const glm::vec3 centre =
                top + side * ((static_cast<float>(c) + 0.5f) * cellW - kTowerHeadWidth / 2) +
                up * ((static_cast<float>(r) + 0.5f) * cellH - kTowerHeadHeight / 2);
            b.setSurface(Surface::Lamp);
            b.orientedBox(centre, side, up, toAim, {cellW * 0.38f, cellH * 0.36f, 0.08f},
                          kLampColor);
            b.setSurface(Surface::Plain);
            b.orientedBox(centre - toAim * 0.02f, side, up, toAim,
                          {cellW * 0.46f, cellH * 0.45f, 0.05f}, kLampDark);
            lamps.push_back(centre + toAim * 0.6f);
        }
    }
}

/// Four towers beyond the stands, diagonally off the bends, lighting the track.
void addFloodlights(ChunkedMesh& mesh, const StadiumLayout& layout, std::vector<glm::vec3>& lamps) {
    const glm::vec2 middle = (layout.bendCentre1 + layout.bendCentre2) / 2.0f;
    const float diagonal = kTowerRadius / std::sqrt(2.0f);
    for (const glm::vec2 end : {layout.bendCentre1, layout.bendCentre2}) {
        const float away = end.y > middle.y ? 1.0f : -1.0f;
        for (float x : {1.0f, -1.0f}) {
            const glm::vec2 at = end + glm::vec2(x * diagonal, away * diagonal);
            const glm::vec2 aim = end + glm::vec2(x * 20.0f, 0.0f);
            addTower(mesh.builder(), {at.x, 0.0f, at.y}, {aim.x, 0.0f, aim.y}, lamps);
            mesh.close();
        }
    }
}

/// Grass under everything within the boards, where neither the track nor the infield lies
/// (beside the chute and round the bends' run-offs): a fan from the stadium's middle.
void addBase(ChunkedMesh& mesh, const StadiumLayout& layout) {
    const glm::vec2 middle = (layout.bendCentre1 + layout.bendCentre2) / 2.0f;
    const std::vector<StadiumLayout::BoardsPoint>& line = layout.boards;
    float chunkStart = 0.0f;
    for (std::size_t j = 0; j + 1 < line.size(); ++j) {
        mesh.builder().ground(middle, line[j].point, line[j + 1].point, kBaseHeight, kGrass);
        if (line[j + 1].along - chunkStart >= kChunkLength) {
            mesh.close();
            chunkStart = line[j + 1].along;
        }
    }
    mesh.close();
}

}  // namespace

std::vector<Seat> seatsOf(const StadiumLayout& layout) {
    std::vector<Seat> seats;
    SeatDraws draws;
    const std::vector<StadiumLayout::BoardsPoint>& line = layout.boards;
    std::array<float, kTiers> nextSeat{};
    for (std::size_t j = 0; j + 1 < line.size(); ++j) {
        const glm::vec2 facing = -glm::normalize(line[j].outward + line[j + 1].outward);
        for (int tier = 0; tier < kTiers; ++tier) {
            const float row =
                kStandGap + static_cast<float>(tier) * kTierDepth + kTierDepth * 0.45f;
            const float top = 0.8f + static_cast<float>(tier) * kTierRise;
            addSeats(seats, draws, line[j].point + line[j].outward * row,
                     line[j + 1].point + line[j + 1].outward * row, top, facing,
                     nextSeat[static_cast<std::size_t>(tier)]);
        }
    }
    return seats;
}

StadiumMesh buildStadium(const StadiumLayout& layout) {
    ChunkedMesh mesh;
    std::vector<glm::vec3> lamps;
    // Top layers first: what lies under them then fails the depth test instead of being lit
    // and covered.
    addStartLines(mesh, layout);
    addFinish(mesh, layout);
    addOval(mesh, layout);
    addChute(mesh, layout);
    addStands(mesh, layout);
    addFloodlights(mesh, layout, lamps);
    addInfield(mesh, layout);
    addBase(mesh, layout);
    StadiumMesh made = mesh.finish();
    made.seats = seatsOf(layout);
    made.lamps = std::move(lamps);
    return made;
}

}  // namespace app
