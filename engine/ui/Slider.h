#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A horizontal slider from minValue (left edge of its rect) to maxValue (right edge). A
/// press or a drag on it moves the value under the pointer; onValueChanged gets the new
/// value, only when it changes.
class Slider : public Selectable {
  public:
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    /// Sets the range (swapped when given the wrong way round) and clamps the value into it,
    /// without raising onValueChanged.
    void setRange(float minValue, float maxValue);

    float value() const { return value_; }
    /// Sets the value, clamped to the range (NaN is ignored).
    void setValue(float value);
    /// Sets the value, clamped, without raising onValueChanged (loading settings).
    void setValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0 at minValue; 0 for an empty range.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

  protected:
    float dragThreshold() const override { return 0.0f; }
    void onPressed(const PointerEvent& event) override { followPointer(event); }
    void onDragged(const PointerEvent& event) override { followPointer(event); }

  private:
    float clamped(float value) const;
    void followPointer(const PointerEvent& event);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine
