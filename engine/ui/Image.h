#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

/// A sprite drawn over the object's rect, tinted by `color`. An empty sprite name draws a
/// plain rectangle of the colour.
class Image : public Widget {
  public:
    /// How a sprite meets a rect of another shape.
    enum class Scaling {
        /// Stretched over the rect.
        Stretch,
        /// Covers the rect at its own proportions, cut at the sides or at the top and bottom.
        Cover,
    };

    Color color = colors::kWhite;
    /// Name of the sprite in the app's sprite catalogue: a picture's path under assets/.
    std::string sprite;
    Scaling scaling = Scaling::Stretch;

    /// The drawn fraction of the image, from the left edge, in [0, 1].
    float fillAmount() const { return fillAmount_; }
    /// Sets the drawn fraction, clamped to [0, 1].
    void setFillAmount(float amount) {
        fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    }

  private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
