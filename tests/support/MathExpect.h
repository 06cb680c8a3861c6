#pragma once
// Comparisons for engine math values whose results are computed in float and so are not exact.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

namespace tests {

/// Each component of `actual` within `tolerance` of `expected`.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(engine::Color actual, engine::Color expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

/// 1 when `a` and `b` are the same rotation, whichever sign each quaternion carries; less the
/// further apart they are.
inline float Alignment(engine::Quaternion a, engine::Quaternion b) {
    return std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
}

}  // namespace tests
