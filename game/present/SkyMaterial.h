#pragma once

#include <string>

#include "engine/ui/Color.h"

namespace game {

/// A sky as the renderer draws it around the stadium and lights the scene from: a gradient
/// from the zenith down to the horizon and a ground colour below, the sun's disc, clouds and
/// stars, and the stadium's lamps. "_Tint" multiplies the sky (and its light) by twice its
/// value, so (0.5, 0.5, 0.5) leaves it as it is.
struct SkyMaterial {
    std::string name;
    engine::Color zenith;
    engine::Color horizon;
    /// What the lower half of the sky and the light from below (the ground's bounce) take.
    engine::Color ground;
    /// The sun's disc and the tint of its light; a size of 0 hides the disc.
    engine::Color sunColor;
    float sunSize = 0.0f;
    /// 0 a clear sky to 1 a sky covered in cloud.
    float cloudCover = 0.0f;
    engine::Color cloudColor;
    /// 0 none to 1 a clear night's full field of stars.
    float stars = 0.0f;
    /// 0 dark to 1 the floodlights' lamps lit.
    float lampGlow = 0.0f;
    engine::Color _Tint{0.5f, 0.5f, 0.5f, 1.0f};
};

}  // namespace game
