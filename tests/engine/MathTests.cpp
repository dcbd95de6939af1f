#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"

namespace {

using engine::Quat;

// The shortest way round from one angle in degrees to another.
float angleGap(float a, float b) {
    const float gap = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(gap, 360.0f - gap);
}

TEST(MathTest, SingleAxisAnglesAgreeWithTheEulerAngles) {
    for (const float degrees : {0.0f, 0.5f, 45.0f, 89.9f, 90.0f, 179.0f, 181.0f, 270.0f, 359.5f,
                                -0.5f, -90.0f, -200.0f, 400.0f}) {
        const Quat yaw = engine::angleAxis(degrees, engine::kUp);
        ASSERT_TRUE(engine::isYawOnly(yaw));
        const float found = engine::yawOfYawOnly(yaw);
        EXPECT_GE(found, 0.0f);
        EXPECT_LT(found, 360.0f);
        EXPECT_LT(angleGap(found, engine::eulerFromQuat(yaw).y), 1e-3f) << degrees;
        EXPECT_LT(angleGap(found, degrees), 1e-3f) << degrees;

        // Pitches past a quarter turn come out of the Euler angles as yaw and roll instead.
        if (std::fabs(std::remainder(degrees, 360.0f)) < 89.0f) {
            const Quat pitch = engine::angleAxis(degrees, engine::kRight);
            ASSERT_TRUE(engine::isPitchOnly(pitch));
            EXPECT_LT(angleGap(engine::pitchOfPitchOnly(pitch), engine::eulerFromQuat(pitch).x),
                      1e-3f)
                << degrees;
        }
    }
    EXPECT_FALSE(engine::isYawOnly(engine::angleAxis(10.0f, {1.0f, 1.0f, 0.0f})));
    EXPECT_FALSE(engine::isPitchOnly(engine::angleAxis(10.0f, engine::kUp)));
}

}  // namespace
