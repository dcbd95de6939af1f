/*
 * Keeps a value inside a range and ties it to pointer, step and graphics. Pointer positions become
 * fractions, then values through setValue, which stores the value, moves the fill and handle, and
 * only then notifies. Commits are separate from changes: a release commits at once, while steps
 * set a flag that commitPending later clears.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

/// Stepped moves per range when the slider sets no step of its own.
constexpr float kDefaultStepsPerRange = 20.0f;

// The portrait layout has its own anchors, so both are set; otherwise the graphic would stand
// still on a portrait canvas.
void anchorX(GameObject* object, float low, float high) {
    if (object == nullptr) {
        return;
    }
    if (auto* layout = object->getComponent<RectTransform>()) {
        layout->anchorMin.x = low;
        layout->anchorMax.x = high;
        if (layout->portrait) {
            layout->portrait->anchorMin.x = low;
            layout->portrait->anchorMax.x = high;
        }
    }
}

}  // namespace

void Slider::setRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue)) {
        return;
    }
    if (minValue > maxValue) {
        std::swap(minValue, maxValue);
    }
    min_ = minValue;
    max_ = maxValue;
    // The new bounds must be stored first, since clamped reads them.
    value_ = clamped(value_);
    placeGraphics();
}

float Slider::clamped(float value) const {
    const float inRange = std::clamp(value, min_, max_);
    // Rounding can leave a fractional range: from 0.4 to 3.6, a value of 3.6 rounds to 4, and the
    // second clamp to the whole numbers 1 to 3 gives 3.
    return wholeNumbers ? std::clamp(std::round(inRange), std::ceil(min_), std::floor(max_))
                        : inRange;
}

void Slider::setValue(float value) {
    if (std::isnan(value)) {
        return;
    }
    const float next = clamped(value);
    if (next != value_) {
        value_ = next;
        placeGraphics();
        onValueChanged.invoke(next);
    }
}

void Slider::setValueWithoutNotify(float value) {
    if (!std::isnan(value)) {
        value_ = clamped(value);
        placeGraphics();
    }
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::setNormalizedValue(float fraction) {
    setValue(min_ + std::clamp(fraction, 0.0f, 1.0f) * (max_ - min_));
}

bool Slider::stepBy(int steps) {
    if (!acceptsInput() || steps == 0) {
        return false;
    }
    // With no step set, a range of 0 to 10 moves 0.5 per step, so three steps add 1.5.
    const float size = step > 0.0f    ? step
                       : wholeNumbers ? 1.0f
                                      : (max_ - min_) / kDefaultStepsPerRange;
    const float before = value_;
    setValue(value_ + static_cast<float>(steps) * size);
    // A step against the end of the range changes nothing, and so leaves no commit behind.
    if (value_ == before) {
        return false;
    }
    commitPending_ = true;
    return true;
}

void Slider::commitPending() {
    if (commitPending_) {
        commitPending_ = false;
        onValueCommitted.invoke(value_);
    }
}

void Slider::onReleased(const PointerEvent&) {
    // This commit covers any earlier steps, so dropping the flag prevents a second one for them.
    // It is raised even if the gesture left the value unchanged.
    commitPending_ = false;
    onValueCommitted.invoke(value_);
}

void Slider::followPointer(const PointerEvent& event) {
    const RectTransform* layout = gameObject().getComponent<RectTransform>();
    if (layout == nullptr) {
        return;
    }
    const Rect rect = layout->canvasRect();
    if (rect.width <= 0.0f) {
        return;
    }
    setNormalizedValue((event.position.x - rect.x) / rect.width);
}

void Slider::placeGraphics() const {
    const float at = normalizedValue();
    // The fill spans from the left edge to the value; the handle's two anchors coincide, so its
    // own size sets its width.
    anchorX(fillRect, 0.0f, at);
    anchorX(handleRect, at, at);
}

}  // namespace engine
