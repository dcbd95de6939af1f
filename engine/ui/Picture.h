#pragma once

#include <optional>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A small picture of `width` × `height` colour cells stretched over its rect (a colour
/// palette), that remembers where a press or drag on it is while it is held.
class Picture : public Selectable {
  public:
    int width = 0;
    int height = 0;
    /// Row by row from the top left; width × height entries.
    std::vector<Color> pixels;

    /// The held pointer's place as texture coordinates (0 to 1 from the top left, clamped);
    /// nothing while no pointer holds the picture.
    std::optional<Vec2> heldUv() const;
    /// The cell at (⌊u × width⌋, ⌊v × height⌋), the last row and column taking u or v of 1.
    Color pixelAt(Vec2 uv) const;

  protected:
    float dragThreshold() const override { return 0.0f; }
    void onPressed(const PointerEvent& event) override { last_ = event.position; }
    void onDragged(const PointerEvent& event) override { last_ = event.position; }

  private:
    Vec2 last_{0.0f};
};

}  // namespace engine
