/*
 * Works out the ground plan of the stadium from the game's track geometry. layoutStadium measures
 * the lanes and bends, samples lane 1 through loopStepAt, finds the chute, then runs the padded
 * outline through convexHull and boardsLine to get the closed boards. insideBoards and
 * infieldHalfWidth read those stored results, so they need a layout that layoutStadium has filled.
 */
#include "app/StadiumLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "game/core/WorldMeasures.h"
#include "game/scene/Stadium.h"
#include "game/sim/OrientationController.h"

namespace app {
namespace {

namespace m = game::measures;
using game::RaceVocabulary;

/// The boards' sides are cut into pieces no longer than this (world units), so that panels,
/// tiers and chunks can be laid along them piece by piece.
constexpr float kBoardsPiece = 3.0f;

// Positive where `b` lies left of the line from `o` to `a`, zero where the three are in line: (0,
// 0), (1, 0), (0, 1) gives 1.
float cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// The convex hull of `points`, counter-clockwise (x right, z up), by the monotone chain.
std::vector<glm::vec2> convexHull(std::vector<glm::vec2> points) {
    if (points.size() < 3) {
        return points;
    }
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<glm::vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Equality drops points in line and repeated ones too, which boardsLine relies on:
        // sideNormal cannot normalise a side of no length.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i];
    }
    // `lower` stops the way back from popping the last point of the lower chain, where the upper
    // chain begins.
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) {
            --k;
        }
        hull[k++] = points[i - 1];
    }
    // The upper chain ends on the first point again, so that repeat is cut off.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

/// The outward normal of the side from `a` to `b` of a counter-clockwise outline.
glm::vec2 sideNormal(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = glm::normalize(b - a);
    // A quarter turn clockwise: a bottom side running along (1, 0) gets (0, -1), which is outside.
    return {d.y, -d.x};
}

std::vector<StadiumLayout::BoardsPoint> boardsLine(const std::vector<glm::vec2>& hull) {
    std::vector<StadiumLayout::BoardsPoint> line;
    const std::size_t n = hull.size();
    float along = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 previous = hull[(i + n - 1) % n];
        const glm::vec2 a = hull[i];
        const glm::vec2 b = hull[(i + 1) % n];
        const glm::vec2 before = sideNormal(previous, a);
        const glm::vec2 after = sideNormal(a, b);
        // The corner's outward direction, long enough to keep both sides' offsets parallel.
        const glm::vec2 mitre = glm::normalize(before + after);
        // For a square corner with normals (0, -1) and (1, 0) this gives (1, -1), so a point d
        // along it is d outside both sides.
        const glm::vec2 corner = mitre / glm::dot(mitre, after);
        const float length = glm::distance(a, b);
        // Rounding up keeps pieces within the limit: a side of 7 units becomes 3 pieces of about
        // 2.33.
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / kBoardsPiece)));
        for (int p = 0; p < pieces; ++p) {
            const float t = static_cast<float>(p) / static_cast<float>(pieces);
            line.push_back({a + (b - a) * t, p == 0 ? corner : after, along + length * t});
        }
        along += length;
    }
    if (!line.empty()) {
        // The closing point repeats the first place but carries the full length, so `along` keeps
        // rising to the end.
        line.push_back(line.front());
        line.back().along = along;
    }
    return line;
}

}  // namespace

float StadiumLayout::insideBoards(glm::vec2 point) const {
    float inside = std::numeric_limits<float>::max();
    // The outline is convex, so the smallest signed distance to a side's line decides, and one
    // negative distance means outside. Without boards the result stays at the largest float.
    for (std::size_t i = 0; i + 1 < boards.size(); ++i) {
        const glm::vec2 a = boards[i].point;
        const glm::vec2 b = boards[i + 1].point;
        if (a != b) {
            inside = std::min(inside, glm::dot(a - point, sideNormal(a, b)));
        }
    }
    return inside;
}

float StadiumLayout::infieldHalfWidth(float z) const {
    const float beyond =
        z > bendCentre1.y ? z - bendCentre1.y : (z < bendCentre2.y ? bendCentre2.y - z : 0.0f);
    // Between the bend centres `beyond` is 0 and the full radius results; with a radius of 5, 3
    // units past a centre leaves 4. The clamp keeps the root real past the ends.
    return std::sqrt(std::max(0.0f, kerbRadius * kerbRadius - beyond * beyond));
}

StadiumLayout::LoopStep loopStepAt(float metres) {
    // Lane 1's 400 m starts on the finish line and runs exactly one lap.
    const game::TrackPoint p =
        game::Stadium::pointAlongLane(RaceVocabulary::RACE_EVENT_400M, 1, metres);
    // Forward turned a quarter clockwise: running along +z gives outward +x, since the infield is
    // on the runner's left.
    return {onGround(p.position), {p.forward.z, -p.forward.x}};
}

StadiumLayout layoutStadium() {
    StadiumLayout layout;
    layout.laneWidth = m::toUnits(m::kLaneWidth);
    layout.lane1Centre = game::Stadium::laneCentreX(1);
    layout.innerEdge = layout.lane1Centre - layout.laneWidth / 2.0f;
    layout.outerEdge = game::Stadium::laneCentreX(m::kLaneCount) + layout.laneWidth / 2.0f;
    layout.bendCentre1 = onGround(game::Stadium::bendCentre(1));
    layout.bendCentre2 = onGround(game::Stadium::bendCentre(2));
    layout.kerbRadius = layout.innerEdge - layout.bendCentre1.x;

    const float lap = m::lapLength(1);
    const int steps = static_cast<int>(std::lround(lap));
    // Whole steps of equal length close the lap exactly: 400.4 m would make 400 steps of 1.001 m.
    layout.metresPerStep = lap / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        layout.loop.push_back(loopStepAt(static_cast<float>(i) * layout.metresPerStep));
    }
    layout.loop.push_back(layout.loop.front());

    layout.chuteStart = layout.bendCentre2.y;
    layout.chuteEnd = layout.chuteStart;
    for (game::RaceEvent e : RaceVocabulary::GetAllRaceEventsArray()) {
        if (!game::OrientationController::IsBendEvent(e)) {
            const game::TrackPoint start = game::Stadium::pointAlongLane(e, 1, 0.0f);
            layout.chuteEnd = std::min(layout.chuteEnd, start.position.z);
        }
    }
    layout.chuteEnd -= m::toUnits(m::kBehindStartLength);

    std::vector<glm::vec2> outline;
    for (const StadiumLayout::LoopStep& step : layout.loop) {
        outline.push_back(layout.across(step, layout.outerEdge + kRunOff));
    }
    // Two corners behind the chute are enough, because the hull joins them to the oval with
    // straight sides.
    const float chuteBack = layout.chuteEnd - kRunOff;
    outline.push_back({layout.innerEdge - kRunOff, chuteBack});
    outline.push_back({layout.outerEdge + kRunOff, chuteBack});
    layout.boards = boardsLine(convexHull(std::move(outline)));
    return layout;
}

}  // namespace app
