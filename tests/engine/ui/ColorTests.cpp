/*
 * Checks parseColor against a table of hex forms and colour names, expecting either a colour with
 * channels scaled to 0..1 or nullopt for text it refuses.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Color.h"

namespace {

using engine::Color;

TEST(ColorTest, ParsesHexFormsAndNamesAndRejectsTheRest) {
    struct Case {
        std::string text;
        std::optional<Color> expected;
    };
    // Short forms double each digit: the 8 in #f80 becomes 0x88, or 136. A fourth digit or pair
    // sets alpha, which is otherwise 1. Case is ignored.
    const std::vector<Case> cases{
        {"#007bff", Color{0.0f, 123.0f / 255.0f, 1.0f, 1.0f}},
        {"#FFA8A8", Color{1.0f, 168.0f / 255.0f, 168.0f / 255.0f, 1.0f}},
        {"#f80", Color{1.0f, 136.0f / 255.0f, 0.0f, 1.0f}},
        {"#f808", Color{1.0f, 136.0f / 255.0f, 0.0f, 136.0f / 255.0f}},
        {"#ff000080", Color{1.0f, 0.0f, 0.0f, 128.0f / 255.0f}},
        {"blue", Color{0.0f, 0.0f, 1.0f, 1.0f}},
        {"White", Color{1.0f, 1.0f, 1.0f, 1.0f}},
        {"grey", Color{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}},
        {"#", std::nullopt},
        {"#12345", std::nullopt},
        {"#ggg", std::nullopt},
        {"blu", std::nullopt},
        {"", std::nullopt},
        {"007bff", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::parseColor(c.text), c.expected) << c.text;
    }
}

}  // namespace
