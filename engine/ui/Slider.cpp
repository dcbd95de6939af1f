#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::setRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue)) {
        return;
    }
    if (minValue > maxValue) {
        std::swap(minValue, maxValue);
    }
    min_ = minValue;
    max_ = maxValue;
    value_ = clamped(value_);
}

float Slider::clamped(float value) const {
    return std::clamp(value, min_, max_);
}

void Slider::setValue(float value) {
    if (std::isnan(value)) {
        return;
    }
    const float next = clamped(value);
    if (next != value_) {
        value_ = next;
        onValueChanged.invoke(next);
    }
}

void Slider::setValueWithoutNotify(float value) {
    if (!std::isnan(value)) {
        value_ = clamped(value);
    }
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::setNormalizedValue(float fraction) {
    setValue(min_ + std::clamp(fraction, 0.0f, 1.0f) * (max_ - min_));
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

}  // namespace engine
