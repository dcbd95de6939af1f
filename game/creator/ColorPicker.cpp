/*
 * Drives the creator screen: button presses and palette touches change the attributes of the
 * preview racer, and setClothing then applies them to its look. A new body also sets the feet back
 * on the platform and refreshes the height text, and new stats restart the glide of the two bars.
 * The selected article decides which palette shows and what cycling and painting act on. The
 * optionsOpen flag gates painting, so a palette has no effect while the options are hidden.
 */
#include "game/creator/ColorPicker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "game/core/WorldMeasures.h"
#include "game/creator/ClothingManager.h"

namespace game {
namespace {

// One shared name lets a new glide stop the one still running.
constexpr const char* kStatBarsRoutine = "_SetStatBars";
constexpr float kStatBarSettled = 0.001f;
constexpr float kCentimetresPerMetre = 100.0f;
/// The height read-out stretches the measured figure toward real heights around this one.
constexpr float kReferenceCentimetres = 176.5f;
constexpr float kCentimetresPerInch = 2.54f;

// Accepts null, so widgets that are not linked are simply skipped.
void setActive(engine::GameObject* o, bool active) {
    if (o != nullptr) {
        o->setActive(active);
    }
}

}  // namespace

void ColorPicker::setSelectedArticle(const std::string& article) {
    selectedArticle = article;
    if (articleText != nullptr) {
        // Only the label says "body"; selectedArticle keeps "dummy", the name that the lookups
        // know.
        articleText->text = article == "dummy" ? "body" : article;
    }
}

void ColorPicker::ShowCustomizationOptions() {
    ToggleChooserPopup(true);
    CloseColorPicker();
    SetColorPicker();
    optionsOpen = true;
}

void ColorPicker::HideCustomizationOptions() {
    ToggleChooserPopup(false);
    CloseColorPicker();
    optionsOpen = false;
}

void ColorPicker::ToggleChooserPopup(bool active) {
    setActive(chooserPopup, active);
}

// Shows one palette and hides the other, so the two can share the same place on screen.
void ColorPicker::SetColorPicker() {
    setActive(colorPickers, true);
    const bool skin = selectedArticle == "dummy";
    setActive(colorPicker_skin != nullptr ? &colorPicker_skin->gameObject() : nullptr, skin);
    setActive(colorPicker_clothing != nullptr ? &colorPicker_clothing->gameObject() : nullptr,
              !skin);
}

void ColorPicker::CloseColorPicker() {
    setActive(colorPicker_skin != nullptr ? &colorPicker_skin->gameObject() : nullptr, false);
    setActive(colorPicker_clothing != nullptr ? &colorPicker_clothing->gameObject() : nullptr,
              false);
    setActive(colorPickers, false);
}

// For the body the direction is ignored, and both arrows roll a new one.
void ColorPicker::cycleMesh(int direction) {
    if (selectedArticle == "dummy") {
        setRandomBodyProportions();
        setRandomStats();
    } else if (std::int32_t* number = att->meshNumberOf(selectedArticle)) {
        const auto* list = ClothingManager::instance().meshList(selectedArticle);
        const int n = ClothingManager::GetUseableMeshCount(*list);
        // Sleeves have two usable meshes, but a random kit with a t-shirt sets number 2, the empty
        // entry. From there next gives 3, which wraps to 0, and previous gives 1, so cycling
        // always returns to a usable mesh.
        const int m = *number + direction;
        *number = m >= n ? 0 : m < 0 ? n - 1 : m;
    }
    att->setClothing(PlayerAttributes::FROM_THIS, -1);
}

void ColorPicker::setRandomClothing(int seed) {
    engine::Random& random = engine::sharedRandom();
    if (seed == -1) {
        seed = random.range(std::numeric_limits<std::int32_t>::min(),
                            std::numeric_limits<std::int32_t>::max());
    }
    random.reseed(seed);
    // Reseeds from the same seed again, so the kit depends on the seed alone.
    att->setMeshNumbers(ClothingManager::instance().getRandomMeshNumbers(seed));
    att->setClothing(PlayerAttributes::FROM_THIS, -1);
}

void ColorPicker::setRandomColors(int seed) {
    engine::Random& random = engine::sharedRandom();
    if (seed == -1) {
        seed = random.range(std::numeric_limits<std::int32_t>::min(), 0);
    }
    random.reseed(seed);
    // Passing -1 makes the catalogue draw its own seed from the generator just reseeded. The
    // colours are therefore repeatable for a given seed, and no flag colours are used.
    att->setColors(ClothingManager::instance().getRandomColors(-1));
    att->setClothing(PlayerAttributes::FROM_THIS, -1);
}

void ColorPicker::setRandomBodyProportions() {
    att->setBodyProportions(PlayerAttributes::RANDOM, -1);
    // New proportions move the foot bone, so the body has to be set down again afterwards.
    MovePreviewRacerFeetToPlatformSurface();
    SetHeightDisplay();
}

void ColorPicker::setRandomStats() {
    att->setStats(PlayerAttributes::RANDOM, -1);
    SetStatbars();
}

void ColorPicker::MovePreviewRacerFeetToPlatformSurface() {
    if (previewRacerBody == nullptr || previewRacerSurfacePlatformT == nullptr ||
        footT == nullptr) {
        return;
    }
    engine::Vec3 p = previewRacerBody->position();
    // Shifts the body by the gap between platform and foot: with the platform at 0 and the foot at
    // 0.3 it goes down by 0.3. The sideways position stays.
    p.y += previewRacerSurfacePlatformT->position().y - footT->position().y;
    previewRacerBody->setPosition(p);
}

void ColorPicker::previewResetPos() {
    if (pa != nullptr) {
        pa->resetPos();
    }
}

void ColorPicker::previewLand() {
    if (pa != nullptr) {
        pa->land();
    }
}

// Shorter legs and a lower cruise value mean more power. The cruise part k is 1 up to C = 0.5 and
// falls to 0 at C = 1, so L = 1 gives 0.75 at C = 0.5 and 0.25 at C = 1. The result stays within 0
// to 1 for L from 0.5 to 1.5.
float ColorPicker::powerOf(float L, float C) {
    const float k = 1.0f - std::clamp((C - 0.5f) * 2.0f, 0.0f, 1.0f);
    return (1.5f - L + k) * 0.5f;
}

void ColorPicker::SetStatbars() {
    stopRoutine(kStatBarsRoutine);
    startRoutine(kStatBarsRoutine, setStatBars());
}

engine::Routine ColorPicker::setStatBars() {
    // The targets are read once, so a change of stats needs a new call of SetStatbars.
    const float power = powerOf(att->legX, att->CRUISE);
    const float endurance = 1.0f - power;
    float p = statbar_power->fillAmount();
    float e = statbar_endurance->fillAmount();
    while (std::abs(p - power) > kStatBarSettled) {
        // Covers a share of the remaining way each frame, 0.2 at 60 frames per second. The clamp
        // makes a frame longer than a twelfth of a second land on the target instead of passing
        // it.
        const float t = std::clamp(STAT_BAR_RATE * scene().time().deltaTime(), 0.0f, 1.0f);
        p += (power - p) * t;
        e += (endurance - e) * t;
        statbar_power->setFillAmount(p);
        statbar_endurance->setFillAmount(e);
        co_await engine::nextFrame();
    }
    // Removes the last remainder, since the loop stops just short and watches only the power bar.
    statbar_power->setFillAmount(power);
    statbar_endurance->setFillAmount(endurance);
}

// The power of 0.4 widens differences from the reference height: 200 cm reads as about 210, while
// 176.5 cm stays as it is and gives 5'9.
std::string ColorPicker::heightText(float metres) {
    const float d = (metres - SOLE_ALLOWANCE) * kCentimetresPerMetre;
    return feetAndInches(d * std::pow(d / kReferenceCentimetres, 0.4f) / kCentimetresPerInch /
                         12.0f);
}

std::string ColorPicker::feetAndInches(float x) {
    int feet = static_cast<int>(x);
    // Adding 0.5 before the cut rounds to the nearest inch. For 5.98 feet this gives 12 inches,
    // which becomes 6'0.
    int inches = static_cast<int>((x - static_cast<float>(feet)) * 12.0f + 0.5f);
    if (inches == 12) {
        inches = 0;
        ++feet;
    }
    return "height: " + std::to_string(feet) + "'" + std::to_string(inches);
}

void ColorPicker::SetHeightDisplay() {
    if (heightDisplayText == nullptr || headT == nullptr || footT == nullptr) {
        return;
    }
    const float units = headT->position().y - footT->position().y;
    heightDisplayText->text = heightText(units / measures::kUnitsPerMetre);
}

// Brings the read-outs and the footing in line with whatever the preview racer's attributes are at
// that moment.
void ColorPicker::onScreenShown() {
    SetStatbars();
    MovePreviewRacerFeetToPlatformSurface();
    SetHeightDisplay();
}

// Runs on each fixed step, so dragging across a palette keeps repainting the article.
void ColorPicker::fixedUpdate() {
    if (!optionsOpen) {
        return;
    }
    for (engine::Picture* palette : {colorPicker_skin, colorPicker_clothing}) {
        if (palette == nullptr || !palette->gameObject().activeInHierarchy()) {
            continue;
        }
        const std::optional<engine::Vec2> uv = palette->heldUv();
        if (!uv) {
            continue;
        }
        selectedColor = palette->pixelAt(*uv);
        // Points into the racer's attributes, so the colour is written in place; null means the
        // article has no colour to paint.
        if (TintColor* colour = att->colorOf(selectedArticle)) {
            *colour = {selectedColor.r, selectedColor.g, selectedColor.b};
        }
        att->setClothing(PlayerAttributes::FROM_THIS, -1);
    }
}

}  // namespace game
