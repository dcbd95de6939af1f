#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// An on/off switch; a click flips it. onValueChanged gets the new state, only on a change.
class Toggle : public Selectable {
  public:
    UiEvent<bool> onValueChanged;

    /// The check mark: shown while the toggle is on; may be null.
    GameObject* graphic = nullptr;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) {
        if (on != isOn_) {
            setIsOnWithoutNotify(on);
            onValueChanged.invoke(on);
        }
    }
    /// Sets the state without raising onValueChanged (loading settings into the screen).
    void setIsOnWithoutNotify(bool on) {
        isOn_ = on;
        if (graphic != nullptr) {
            graphic->setActive(on);
        }
    }

  protected:
    void onClicked(const PointerEvent&) override { setIsOn(!isOn_); }

  private:
    bool isOn_ = false;
};

}  // namespace engine
