#pragma once

#include <string>
#include <vector>

#include "engine/text/RichText.h"
#include "engine/ui/Color.h"
#include "engine/ui/Widget.h"

namespace engine {

/// Where text sits in its rect.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// A rich-text label (see parseRichText for the tags). Not a raycast target unless set, so
/// a button's caption lets pointers through to its button.
class Text : public Widget {
  public:
    Text() { raycastTarget = false; }

    /// UTF-8 with rich-text tags.
    std::string text;
    /// In reference-canvas pixels; `<size>` tags override it for their stretch.
    float fontSize = 36.0f;
    /// The colour of text outside `<color>` tags.
    Color color = colors::kBlack;
    TextAlignment alignment = TextAlignment::UpperLeft;

    /// The text's runs and sprites, for drawing.
    std::vector<RichTextElement> elements() const { return parseRichText(text); }
};

}  // namespace engine
