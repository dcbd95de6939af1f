#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace game {

/// The loading pictures: one drawn at random fades in on the start screen, and one shows on
/// the cover of each screen transition. The pictures are the game's own renders, kept under
/// assets/loading/ (see its README for how they were made). Draws come from a generator of
/// its own, so a picture never changes a race's draws.
class LoadingImageController : public engine::Component {
  public:
    /// Opacity gained per second of the start screen's fade.
    static constexpr float fadeInSpeed = 0.5f;
    /// The pictures in assets/, by sprite name.
    static const std::vector<std::string> LOADING_PICTURES;

    /// The start screen's picture.
    engine::Image* image = nullptr;
    /// The transition cover's picture.
    engine::Image* coverPicture = nullptr;
    std::vector<std::string> sprites = LOADING_PICTURES;

    /// Seeds the draws (the session's seed).
    void seed(std::int32_t seed) { random_.reseed(seed); }
    /// A picture drawn uniformly from `sprites` into the start screen's image, faded in from
    /// transparent to opaque at fadeInSpeed.
    void OnStartScreenLoad();
    /// A picture drawn uniformly from `sprites` onto the transition cover.
    void showLoadingImage();

  private:
    const std::string& drawSprite();
    engine::Routine FadeSpriteIn();

    engine::Random random_;
};

}  // namespace game
