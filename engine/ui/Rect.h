#pragma once

#include "engine/math/Math.h"

namespace engine {

/// An axis-aligned rectangle in canvas pixels: origin at the top left, y grows downwards.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// The top and left edges are inside, the bottom and right ones are not, so two rects
    /// that share an edge never both contain a point on it.
    bool contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
