/*
 * Switches the stadium between its looks and fades its light. Starting on a theme or stepping to
 * one records the id in currentTheme, then hands it to setTheme, which checks it against the
 * tables before it touches sky, track, sun, stored choice and rain. The light fade runs
 * separately, a step per frame, on whichever sky is current at that moment.
 */
#include "game/present/EnvironmentController.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "game/flow/KeyCatalogue.h"

namespace game {

void EnvironmentController::start() {
    if (skybox != nullptr) {
        skybox->_Tint = engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    }
}

void EnvironmentController::init(int theme) {
    currentTheme = theme;
    setTheme(theme);
}

void EnvironmentController::setTheme(int theme) {
    const auto at = static_cast<std::size_t>(theme);
    // The sign needs its own test because the cast above turns a negative id into a huge index.
    if (theme < 0 || theme >= themeCount() || at >= trackColors.size() ||
        at >= lightPositions.size() || at >= lightIntensities.size()) {
        engine::log("setTheme(): no theme " + std::to_string(theme) + "; the look stays");
        return;
    }
    // This points into the vector, so skyboxMaterials must not be resized while the pointer is in
    // use.
    skybox = &skyboxMaterials[at];
    if (trackMaterial != nullptr) {
        trackMaterial->colorTint = trackColors[at];
    }
    if (directionalLight != nullptr) {
        if (lightPositions[at] != nullptr) {
            directionalLight->gameObject().setPosition(lightPositions[at]->position());
        }
        directionalLight->intensity = lightIntensities[at];
    }
    if (store != nullptr && !writeKey(*store, keys::theme, theme)) {
        engine::log("ERROR: setTheme(): the theme was not stored");
    }
    if (rainParticles != nullptr) {
        if (theme == OVERCAST) {
            rainParticles->Play();
        } else {
            rainParticles->Stop();
        }
    }
}

std::string EnvironmentController::currentThemeName() const {
    const auto at = static_cast<std::size_t>(currentTheme);
    return currentTheme >= 0 && at < themeNames.size() ? themeNames[at] : std::string();
}

void EnvironmentController::nextTheme() {
    currentTheme += 1;
    if (currentTheme >= themeCount()) {
        currentTheme = 0;
    }
    setTheme(currentTheme);
}

void EnvironmentController::prevTheme() {
    currentTheme -= 1;
    // With five themes, stepping back from 0 gives -1, which becomes 4.
    if (currentTheme < 0) {
        currentTheme = themeCount() - 1;
    }
    setTheme(currentTheme);
}

engine::Routine EnvironmentController::_ChangeSurroundingLight(std::string light, float speed) {
    if (skybox == nullptr) {
        co_return;
    }
    const float v = light == "lighter"  ? 0.9f
                    : light == "darker" ? 0.0f
                    : light == "normal" ? 0.5f
                                        : 1.0f;
    const engine::Color target{v, v, v, 1.0f};
    engine::Color c = skybox->_Tint;
    c.a = 1.0f;
    const auto show = [this](const engine::Color& tint) {
        skybox->_Tint = tint;
        if (directionalLight != nullptr) {
            // Doubling turns the neutral tint of 0.5 into a full white sun of 1.0.
            directionalLight->color = 2.0f * tint;
        }
    };
    // Each frame closes a share of the remaining gap: at speed 1 and a 0.02 s frame the share is
    // 0.2, so a fade from 0.5 to 0.9 first reaches 0.58. The steps shrink as they near the target,
    // so the loop stops within 0.02 and the last call sets the exact value.
    while (std::abs(c.r - target.r) > 0.02f) {
        const float share = std::clamp(speed * 10.0f * scene().time().deltaTime(), 0.0f, 1.0f);
        c += (target - c) * share;
        show(c);
        co_await engine::nextFrame();
    }
    show(target);
}

}  // namespace game
