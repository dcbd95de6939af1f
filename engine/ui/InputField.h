#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A one-line text entry. A click focuses it; while focused, the typing that UiInput passes
/// on goes into it; submitting, or a press anywhere else, ends the edit (onEndEdit).
class InputField : public Selectable {
  public:
    /// The text after each change.
    UiEvent<const std::string&> onValueChanged;
    /// The text when an edit ends.
    UiEvent<const std::string&> onEndEdit;

    /// The most text the field holds, in UTF-16 code units (the game's text length); 0 for
    /// no limit.
    std::size_t characterLimit = 0;

    const std::string& text() const { return text_; }
    /// Replaces the text, cut to the limit at a character boundary; raises onValueChanged on a
    /// change.
    void setText(std::string_view text);
    /// Replaces the text, cut to the limit, without raising onValueChanged.
    void setTextWithoutNotify(std::string_view text);

    bool isFocused() const { return focused_; }
    void focus() { focused_ = true; }
    /// Unfocuses and raises onEndEdit; nothing when not focused.
    void endEdit();

    /// Appends typed UTF-8 text while focused, leaving out control characters and whatever
    /// passes the limit.
    void type(std::string_view typed);
    /// Removes the last character while focused.
    void deleteBackward();

  protected:
    void onClicked(const PointerEvent&) override { focus(); }

  private:
    std::string limited(std::string_view text) const;

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
