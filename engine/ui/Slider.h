#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A horizontal slider from minValue (left edge of its rect) to maxValue (right edge). A
/// press or a drag on it moves the value under the pointer; onValueChanged gets the new
/// value, only when it changes. onValueCommitted gets the value when the player lets go of
/// it: at the end of a pointer gesture, and after stepped moves (keys, gamepad) when
/// commitPending is called (the focus leaves it, or its window is saved or closed).
class Slider : public Selectable {
  public:
    UiEvent<float> onValueChanged;
    UiEvent<float> onValueCommitted;

    /// Values are whole numbers (rounded to the nearest), as for a count or a divisor.
    bool wholeNumbers = false;
    /// One stepped move (stepBy), in value units; 0 takes a twentieth of the range, or 1
    /// for whole numbers.
    float step = 0.0f;
    /// The fill (anchored from the left edge to the value) and the handle (anchored at the
    /// value), moved by the slider whenever its value changes; either may be null.
    GameObject* fillRect = nullptr;
    GameObject* handleRect = nullptr;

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
    /// Moves the value by `steps` steps (negative: toward minValue) and leaves a commit
    /// pending; false when it does not take input or the value did not move.
    bool stepBy(int steps);
    /// Raises onValueCommitted if stepped moves are waiting for it.
    void commitPending();

  protected:
    float dragThreshold() const override { return 0.0f; }
    void onPressed(const PointerEvent& event) override { followPointer(event); }
    void onDragged(const PointerEvent& event) override { followPointer(event); }
    void onReleased(const PointerEvent& event) override;

  private:
    float clamped(float value) const;
    void followPointer(const PointerEvent& event);
    void placeGraphics() const;

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool commitPending_ = false;
};

}  // namespace engine
