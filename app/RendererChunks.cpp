/*
 * Cuts the painted lines and the crowd into runs, each with a box around what it may draw, then
 * picks the runs a picture needs. The two cutting functions walk their vertices in order, so
 * neighbouring chunks are contiguous in the buffer. runsInView tests each chunk's box through
 * inView and joins survivors that touch into longer draws. No state is kept between calls.
 */
#include "app/RendererChunks.h"

#include <algorithm>
#include <cstddef>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace app {
namespace {

/// A spectator's quad reaches this far across from its seat and this far above its
/// shoulders at most (cheering, arms up, at the top of a bounce); world units.
constexpr float kSpectatorReach = 0.7f;
constexpr float kSpectatorHeadroom = 1.0f;

}  // namespace

std::vector<SceneryChunk> lineChunks(const std::vector<LineVertex>& lines, int cornersPerChunk) {
    std::vector<SceneryChunk> chunks;
    // Rounded down to whole triangles, so no chunk splits one: 100 becomes 99. The floor of 3 also
    // keeps the loop's step above zero.
    const auto perChunk =
        static_cast<std::size_t>(std::max(3, cornersPerChunk - cornersPerChunk % 3));
    for (std::size_t first = 0; first < lines.size(); first += perChunk) {
        const std::size_t end = std::min(lines.size(), first + perChunk);
        SceneryChunk chunk;
        chunk.min = chunk.max = lines[first].centre;
        for (std::size_t i = first; i < end; ++i) {
            const LineVertex& v = lines[i];
            // Growth is measured from the centre and allowed for along every axis, so the box
            // still holds a corner pushed outwards when the line is widened.
            const glm::vec3 reach{glm::length(v.position - v.centre) * kLineMaxGrowth};
            chunk.min = glm::min(chunk.min, glm::min(v.position, v.centre - reach));
            chunk.max = glm::max(chunk.max, glm::max(v.position, v.centre + reach));
        }
        chunk.first = static_cast<int>(first);
        chunk.count = static_cast<int>(end - first);
        chunks.push_back(chunk);
    }
    return chunks;
}

std::vector<SceneryChunk> crowdChunks(const std::vector<CrowdVertex>& corners, int seatsPerChunk) {
    std::vector<SceneryChunk> chunks;
    const std::size_t spectators = corners.size() / 4;
    const auto perChunk = static_cast<std::size_t>(std::max(1, seatsPerChunk));
    for (std::size_t first = 0; first < spectators; first += perChunk) {
        const std::size_t end = std::min(spectators, first + perChunk);
        SceneryChunk chunk;
        chunk.min = chunk.max = corners[first * 4].seat;
        for (std::size_t i = first; i < end; ++i) {
            const CrowdVertex& c = corners[i * 4];
            // Taken along both x and z, so the box holds the quad whichever way it turns about the
            // vertical.
            const glm::vec3 across{kSpectatorReach, 0.0f, kSpectatorReach};
            chunk.min = glm::min(chunk.min, c.seat - across);
            chunk.max =
                glm::max(chunk.max,
                         c.seat + across + glm::vec3(0.0f, c.figure.x + kSpectatorHeadroom, 0.0f));
        }
        // Counted in indices, six per spectator's quad, not in corners: a chunk starting at
        // spectator 10 has first = 60.
        chunk.first = static_cast<int>(first * 6);
        chunk.count = static_cast<int>((end - first) * 6);
        chunks.push_back(chunk);
    }
    return chunks;
}

bool inView(const SceneryChunk& chunk, const glm::mat4& m, const glm::vec3& eye, float reach) {
    // An eye inside the box clamps to itself, giving distance 0, so reach cannot reject that
    // chunk.
    const glm::vec3 nearest = glm::clamp(eye, chunk.min, chunk.max);
    if (glm::distance(nearest, eye) > reach) {
        return false;
    }
    // The view's six planes from the rows of the view-projection (each row 3 ± row i); a
    // box lies outside when its corner farthest along a plane's normal is behind it.
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    for (int i = 0; i < 3; ++i) {
        for (float sign : {1.0f, -1.0f}) {
            // Left unnormalised, since only the sign of the result matters. A box outside the view
            // but behind no single plane still passes, which costs a draw but loses nothing
            // visible.
            const glm::vec4 plane = row(3) + sign * row(i);
            const glm::vec3 farthest{plane.x >= 0.0f ? chunk.max.x : chunk.min.x,
                                     plane.y >= 0.0f ? chunk.max.y : chunk.min.y,
                                     plane.z >= 0.0f ? chunk.max.z : chunk.min.z};
            if (glm::dot(glm::vec3(plane), farthest) + plane.w < 0.0f) {
                return false;
            }
        }
    }
    return true;
}

std::vector<DrawRun> runsInView(const std::vector<SceneryChunk>& chunks,
                                const glm::mat4& viewProjection, const glm::vec3& eye,
                                float reach) {
    std::vector<DrawRun> runs;
    for (const SceneryChunk& c : chunks) {
        if (c.count == 0 || !inView(c, viewProjection, eye, reach)) {
            continue;
        }
        // Runs {0, 300} and {300, 300} become {0, 600}; a culled chunk between them leaves a gap
        // and starts a new run.
        if (!runs.empty() && runs.back().first + runs.back().count == c.first) {
            runs.back().count += c.count;
        } else {
            runs.push_back({c.first, c.count});
        }
    }
    return runs;
}

}  // namespace app
