/*
 * Puts randomly drawn pictures on the start screen and the transition cover. Only the start
 * screen's picture fades in, through a routine that advances once a frame.
 */
#include "game/flow/LoadingImageController.h"

#include "engine/scene/Scene.h"

namespace game {

const std::vector<std::string> LoadingImageController::LOADING_PICTURES{
    "loading/marks.jpg", "loading/stride.jpg", "loading/hurdles.jpg", "loading/bend.jpg"};

// Returns a reference, so an empty list needs a static string to refer to.
const std::string& LoadingImageController::drawSprite() {
    static const std::string none;
    if (sprites.empty()) {
        return none;
    }
    return sprites[static_cast<std::size_t>(
        random_.range(0, static_cast<std::int32_t>(sprites.size())))];
}

void LoadingImageController::OnStartScreenLoad() {
    image->sprite = drawSprite();
    startRoutine("FadeSpriteIn", FadeSpriteIn());
}

void LoadingImageController::showLoadingImage() {
    coverPicture->sprite = drawSprite();
}

engine::Routine LoadingImageController::FadeSpriteIn() {
    float opacity = 0.0f;
    image->color.a = opacity;
    // At 0.5 per second the fade takes two seconds; the last step is clamped to exactly 1.
    while (opacity < 1.0f) {
        co_await engine::nextFrame();
        opacity += fadeInSpeed * scene().time().deltaTime();
        image->color.a = opacity < 1.0f ? opacity : 1.0f;
    }
}

}  // namespace game
