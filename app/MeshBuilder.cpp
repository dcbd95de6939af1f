/*
 * Turns simple solids and ground shapes into a plain list of triangles, three vertices each with
 * no index sharing. Every shape ends in triangle, which stamps the face's normal, the colour and
 * the current surface on its vertices. Boxes and limbs go through orientedBox and quad, where the
 * normal follows from the corner order; the other shapes hand over a normal of their own. Vertices
 * pile up until clear, which leaves the current surface as it was.
 */
#include "app/MeshBuilder.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace app {
namespace {

/// Segments of the sphere (around, and from pole to pole) and of the contact disc.
constexpr int kSphereSlices = 10;
constexpr int kSphereStacks = 6;
constexpr int kDiscSegments = 14;

}  // namespace

void MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal,
                           glm::vec4 color) {
    vertices_.push_back({a, normal, color, surface_});
    vertices_.push_back({b, normal, color, surface_});
    vertices_.push_back({c, normal, color, surface_});
}

// The normal comes from the order of the corners, which must run counter-clockwise seen from
// outside. The four should lie in one plane, as both triangles share that normal, and a, b and c
// must not be in line, since a zero cross product has no direction.
void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    triangle(a, b, c, n, color);
    triangle(a, c, d, n, color);
}

void MeshBuilder::box(glm::vec3 min, glm::vec3 max, glm::vec4 color) {
    const glm::vec3 centre = (min + max) * 0.5f;
    orientedBox(centre, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, (max - min) * 0.5f, color);
}

void MeshBuilder::orientedBox(glm::vec3 c, glm::vec3 x, glm::vec3 y, glm::vec3 z, glm::vec3 half,
                              glm::vec4 color) {
    const glm::vec3 ex = x * half.x;
    const glm::vec3 ey = y * half.y;
    const glm::vec3 ez = z * half.z;
    // Picks a corner by its signs along the three axes. The faces below go +x, -x, +y, -y, +z, -z,
    // each wound to face outward provided x, y, z are right-handed (x cross y is z); a left-handed
    // set would turn the normals inward.
    const auto p = [&](float sx, float sy, float sz) { return c + sx * ex + sy * ey + sz * ez; };
    quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), color);
    quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), color);
    quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), color);
    quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), color);
    quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), color);
    quad(p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), color);
}

void MeshBuilder::limb(glm::vec3 a, glm::vec3 b, float width, float depth, glm::vec3 forwardHint,
                       glm::vec4 color) {
    const glm::vec3 along = b - a;
    const float length = glm::length(along);
    // Ends that meet give no direction to divide out, so such a limb adds nothing.
    if (length < 1e-5f) {
        return;
    }
    const glm::vec3 y = along / length;
    // Takes away the part of the hint that runs along the limb. For a limb along (0, 1, 0) and a
    // hint of (0, 0.5, 1), z is (0, 0, 1) and x comes out as (1, 0, 0).
    glm::vec3 z = forwardHint - glm::dot(forwardHint, y) * y;
    if (glm::length(z) < 1e-4f) {
        // The hint runs along the limb and leaves no depth direction, so a world axis stands in:
        // X, or Z when the limb itself lies close to X, which keeps the cross product well away
        // from zero.
        z = std::abs(y.x) < 0.9f ? glm::cross(y, glm::vec3(1, 0, 0))
                                 : glm::cross(y, glm::vec3(0, 0, 1));
    }
    z = glm::normalize(z);
    // This order keeps x, y, z right-handed, as orientedBox needs.
    const glm::vec3 x = glm::cross(y, z);
    orientedBox((a + b) * 0.5f, x, y, z, {width * 0.5f, length * 0.5f, depth * 0.5f}, color);
}

void MeshBuilder::sphere(glm::vec3 centre, float radius, glm::vec4 color) {
    const auto point = [&](int stack, int slice) {
        // Stack 0 is the top pole and the last stack the bottom one. The points are on the unit
        // sphere, so they serve as directions too.
        const float theta = glm::pi<float>() * static_cast<float>(stack) / kSphereStacks;
        const float phi = glm::two_pi<float>() * static_cast<float>(slice) / kSphereSlices;
        return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta),
                         std::sin(theta) * std::sin(phi));
    };
    for (int st = 0; st < kSphereStacks; ++st) {
        for (int sl = 0; sl < kSphereSlices; ++sl) {
            const std::array<glm::vec3, 4> n{point(st, sl), point(st, sl + 1),
                                             point(st + 1, sl + 1), point(st + 1, sl)};
            // One normal for the whole patch gives the faceted look. With 10 slices and 6 stacks,
            // less the halves dropped at the poles, a sphere is 100 triangles.
            const glm::vec3 mid = glm::normalize(n[0] + n[1] + n[2] + n[3]);
            // At the poles two corners meet: the quad there is one triangle.
            if (st > 0) {
                triangle(centre + radius * n[0], centre + radius * n[1], centre + radius * n[2],
                         mid, color);
            }
            if (st + 1 < kSphereStacks) {
                triangle(centre + radius * n[0], centre + radius * n[2], centre + radius * n[3],
                         mid, color);
            }
        }
    }
}

void MeshBuilder::pointer(glm::vec3 tip, float length, float radius, glm::vec3 facing,
                          glm::vec4 color) {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 front{facing.x, 0.0f, facing.z};
    // Only the heading of `facing` counts; one that is straight up or down, or zero, falls back to
    // +z.
    front = glm::dot(front, front) > 1e-8f ? glm::normalize(front) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 side = glm::cross(up, front);
    const glm::vec3 waist = tip + up * (length * 0.75f);
    const glm::vec3 top = tip + up * length;
    const std::array<glm::vec3, 4> ring{waist + front * radius, waist + side * radius,
                                        waist - front * radius, waist - side * radius};
    // Every face is lit as one looking up at the sky and the sun: a sign that reads alike from
    // any side, never dark against the light.
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const glm::vec3 a = ring[i];
        const glm::vec3 b = ring[(i + 1) % ring.size()];
        triangle(a, b, tip, up, color);
        triangle(a, b, top, up, color);
    }
}

void MeshBuilder::flat(float x0, float z0, float x1, float z1, float height, glm::vec4 color) {
    const glm::vec3 up{0, 1, 0};
    // Wound to face up when x0 < x1 and z0 < z1; the normal is up in any case.
    triangle({x0, height, z0}, {x0, height, z1}, {x1, height, z1}, up, color);
    triangle({x0, height, z0}, {x1, height, z1}, {x1, height, z0}, up, color);
}

void MeshBuilder::ground(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, float height,
                         glm::vec4 color) {
    const glm::vec3 up{0, 1, 0};
    const auto at = [height](glm::vec2 p) { return glm::vec3(p.x, height, p.y); };
    // The split runs from a to c, so that diagonal has to lie inside the shape, as it does in any
    // convex one.
    triangle(at(a), at(b), at(c), up, color);
    triangle(at(a), at(c), at(d), up, color);
}

void MeshBuilder::ground(glm::vec2 a, glm::vec2 b, glm::vec2 c, float height, glm::vec4 color) {
    triangle({a.x, height, a.y}, {b.x, height, b.y}, {c.x, height, c.y}, {0, 1, 0}, color);
}

void MeshBuilder::prism(const std::array<glm::vec2, 4>& footprint, float bottom, float top,
                        glm::vec4 color, unsigned sides) {
    ground(footprint[0], footprint[1], footprint[2], footprint[3], top, color);
    const glm::vec2 middle = (footprint[0] + footprint[1] + footprint[2] + footprint[3]) * 0.25f;
    for (std::size_t i = 0; i < footprint.size(); ++i) {
        // The top is built regardless; a mask of 5 (binary 0101) adds only the sides from corner 0
        // to 1 and from 2 to 3.
        if ((sides & (1u << i)) == 0) {
            continue;
        }
        const glm::vec2 a = footprint[i];
        const glm::vec2 b = footprint[(i + 1) % footprint.size()];
        // Either winding of the footprint gives sides lit from outside.
        glm::vec2 out{b.y - a.y, a.x - b.x};
        // On the square (0,0), (2,0), (2,2), (0,2) the first side gives (0,-2), which points away
        // from the middle (1,1) and stays. Walked the other way, that side gives (0,2) and is
        // turned round.
        if (glm::dot(out, (a + b) * 0.5f - middle) < 0.0f) {
            out = -out;
        }
        const float length = glm::length(out);
        // `out` is as long as the side, so two corners in one place, as in a three-cornered
        // footprint, make no wall.
        if (length < 1e-6f) {
            continue;
        }
        const glm::vec3 n{out.x / length, 0.0f, out.y / length};
        const glm::vec3 a0{a.x, bottom, a.y}, b0{b.x, bottom, b.y};
        const glm::vec3 a1{a.x, top, a.y}, b1{b.x, top, b.y};
        triangle(a0, b0, b1, n, color);
        triangle(a0, b1, a1, n, color);
    }
}

void MeshBuilder::disc(glm::vec3 centre, float radiusX, float radiusZ, glm::vec4 color) {
    const glm::vec3 up{0, 1, 0};
    for (int i = 0; i < kDiscSegments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kDiscSegments;
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kDiscSegments;
        // The later angle comes first because x turning toward z runs clockwise seen from above;
        // this order faces the triangles up.
        triangle(centre, centre + glm::vec3(std::cos(a1) * radiusX, 0.0f, std::sin(a1) * radiusZ),
                 centre + glm::vec3(std::cos(a0) * radiusX, 0.0f, std::sin(a0) * radiusZ), up,
                 color);
    }
}

}  // namespace app
