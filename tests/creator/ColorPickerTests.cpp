/*
 * Checks two ColorPicker calculations on plain numbers, without a scene: the power figure and the
 * height text.
 */
#include <gtest/gtest.h>

#include "game/creator/ColorPicker.h"

namespace {

using game::ColorPicker;

TEST(ColorPickerTest, StatBarsSettleOnPowerAndEndurance) {
    struct Case {
        float legX, cruise, power;
    };
    for (const Case& c :
         {Case{1.0f, 0.75f, 0.5f}, Case{0.95f, 0.5f, 0.775f}, Case{1.05f, 1.0f, 0.225f}}) {
        EXPECT_NEAR(ColorPicker::powerOf(c.legX, c.cruise), c.power, 1e-6f);
    }
}

TEST(ColorPickerTest, HeightReadsInFeetAndRoundedInches) {
    struct Case {
        float feet;
        const char* text;
    };
    // 5.99 feet leaves 11.88 inches, which round to 12 and must carry over to 6'0, while 5.95
    // leaves 11.4 and stays at 5'11.
    for (const Case& c : {Case{5.99f, "height: 6'0"}, Case{5.0f, "height: 5'0"},
                          Case{5.5f, "height: 5'6"}, Case{5.95f, "height: 5'11"}}) {
        EXPECT_EQ(ColorPicker::feetAndInches(c.feet), c.text) << c.feet;
    }
}

}  // namespace
