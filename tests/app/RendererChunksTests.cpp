#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "app/RendererChunks.h"

namespace {

using app::CrowdVertex;
using app::LineVertex;
using app::SceneryChunk;

bool holds(const SceneryChunk& c, const glm::vec3& p) {
    return glm::all(glm::greaterThanEqual(p, c.min)) && glm::all(glm::lessThanEqual(p, c.max));
}

/// Every element lies in exactly one chunk, the chunks in order and end to end.
void expectCovers(const std::vector<SceneryChunk>& chunks, int elements) {
    int next = 0;
    for (const SceneryChunk& c : chunks) {
        EXPECT_EQ(c.first, next);
        EXPECT_GT(c.count, 0);
        next += c.count;
    }
    EXPECT_EQ(next, elements);
}

/// A lane line 5 cm wide round a half circle of 37 m, two triangles a step.
std::vector<LineVertex> bendLine() {
    std::vector<LineVertex> lines;
    const auto at = [](float angle, float r) {
        return glm::vec3(r * std::cos(angle), 0.01f, r * std::sin(angle));
    };
    constexpr int kSteps = 100;
    for (int i = 0; i < kSteps; ++i) {
        const float a0 = glm::pi<float>() * static_cast<float>(i) / kSteps;
        const float a1 = glm::pi<float>() * static_cast<float>(i + 1) / kSteps;
        const glm::vec3 c0 = at(a0, 37.0f), c1 = at(a1, 37.0f);
        const glm::vec3 in0 = at(a0, 36.975f), out0 = at(a0, 37.025f);
        const glm::vec3 in1 = at(a1, 36.975f), out1 = at(a1, 37.025f);
        const glm::vec3 along = glm::normalize(c1 - c0);
        for (const auto& [p, c] : {std::pair{in0, c0}, std::pair{out0, c0}, std::pair{out1, c1},
                                   std::pair{in0, c0}, std::pair{out1, c1}, std::pair{in1, c1}}) {
            lines.push_back({p, c, along, glm::vec4(1.0f)});
        }
    }
    return lines;
}

TEST(RendererChunksTest, ALineChunkHoldsItsStripsAsWideAsTheyGrowAndKeepsTrianglesWhole) {
    const std::vector<LineVertex> lines = bendLine();
    for (int perChunk : {3, 100, 240, 100000}) {
        SCOPED_TRACE(perChunk);
        const std::vector<SceneryChunk> chunks = app::lineChunks(lines, perChunk);
        expectCovers(chunks, static_cast<int>(lines.size()));
        for (const SceneryChunk& c : chunks) {
            EXPECT_EQ(c.count % 3, 0);
            for (int i = c.first; i < c.first + c.count; ++i) {
                const LineVertex& v = lines[static_cast<std::size_t>(i)];
                // The shader moves a corner out from the line's middle by up to the most
                // it widens a strip by.
                EXPECT_TRUE(holds(c, v.position));
                EXPECT_TRUE(holds(c, v.centre + (v.position - v.centre) * app::kLineMaxGrowth));
            }
        }
    }
}

TEST(RendererChunksTest, ACrowdChunkHoldsItsFiguresCheeringAndCountsInIndices) {
    std::vector<CrowdVertex> corners;
    for (int i = 0; i < 250; ++i) {
        const glm::vec3 seat{static_cast<float>(i) * 1.15f, 2.0f + static_cast<float>(i % 7),
                             80.0f + static_cast<float>(i % 5)};
        for (const glm::vec2 corner :
             {glm::vec2(-1, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
            corners.push_back({seat,
                               corner,
                               glm::vec3(1.0f),
                               glm::vec3(1.0f),
                               {0.0f, -1.0f},
                               {1.1f + 0.1f * static_cast<float>(i % 3), static_cast<float>(i)}});
        }
    }
    const std::vector<SceneryChunk> chunks = app::crowdChunks(corners, 96);
    ASSERT_EQ(chunks.size(), 3u);
    expectCovers(chunks, 250 * 6);
    for (const SceneryChunk& c : chunks) {
        for (int s = c.first / 6; s < (c.first + c.count) / 6; ++s) {
            const CrowdVertex& v = corners[static_cast<std::size_t>(s) * 4];
            // Cheering, the figure's quad turns any way about the seat, 0.6 across either
            // side, and stands as tall as its shoulders and 0.66 more.
            for (const glm::vec3 reach :
                 {glm::vec3(0.6f, 0.0f, 0.6f), glm::vec3(-0.6f, 0.0f, -0.6f),
                  glm::vec3(0.6f, v.figure.x + 0.66f, -0.6f),
                  glm::vec3(-0.6f, v.figure.x + 0.66f, 0.6f)}) {
                EXPECT_TRUE(holds(c, v.seat + reach)) << "spectator " << s;
            }
        }
    }
}

/// Boxes 10 units long along x, one after another from x = −50 to 50, at z = 40.
std::vector<SceneryChunk> row() {
    std::vector<SceneryChunk> chunks;
    for (int i = 0; i < 10; ++i) {
        SceneryChunk c;
        c.min = {-50.0f + 10.0f * static_cast<float>(i), 0.0f, 39.0f};
        c.max = c.min + glm::vec3(10.0f, 2.0f, 2.0f);
        c.first = i * 6;
        c.count = 6;
        chunks.push_back(c);
    }
    return chunks;
}

/// The view from `eye` toward `target`, 60 degrees high, square, as the app's views are made.
glm::mat4 viewFrom(glm::vec3 eye, glm::vec3 target) {
    return glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 1400.0f) *
           glm::lookAtLH(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(RendererChunksTest, TheChunksInViewAreDrawnInRunsAndTheRestLeftOut) {
    const std::vector<SceneryChunk> chunks = row();
    struct Case {
        const char* name;
        glm::vec3 eye;
        glm::vec3 target;
        float reach;
        std::vector<app::DrawRun> runs;
    };
    const std::vector<Case> cases{
        // 60 degrees wide from 40 units away: about x −23 to 23, the middle boxes.
        {"straight at the middle", {0, 1, 0}, {0, 1, 40}, 1000.0f, {{12, 36}}},
        {"turned away", {0, 1, 0}, {0, 1, -40}, 1000.0f, {}},
        {"all of it from far back", {0, 1, -200}, {0, 1, 40}, 1000.0f, {{0, 60}}},
        // From far back, only what lies within reach of the eye.
        {"beyond reach", {0, 1, -200}, {0, 1, 40}, 239.5f, {{18, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<app::DrawRun> runs =
            app::runsInView(chunks, viewFrom(c.eye, c.target), c.eye, c.reach);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].first, c.runs[i].first);
            EXPECT_EQ(runs[i].count, c.runs[i].count);
        }
    }
}

TEST(RendererChunksTest, ChunksApartInTheMeshAreNotJoinedIntoOneDraw) {
    std::vector<SceneryChunk> chunks = row();
    // The fifth box's elements lie elsewhere in the mesh: the run breaks round it.
    chunks[4].first = 1000;
    const glm::vec3 eye{0, 1, -200};
    const std::vector<app::DrawRun> runs =
        app::runsInView(chunks, viewFrom(eye, {0, 1, 40}), eye, 1000.0f);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_EQ(runs[0].count, 24);
    EXPECT_EQ(runs[1].first, 1000);
    EXPECT_EQ(runs[1].count, 6);
    EXPECT_EQ(runs[2].first, 30);
    EXPECT_EQ(runs[2].count, 30);
}

}  // namespace
