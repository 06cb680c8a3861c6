#pragma once
// Expectations on engine math values, shared by every test: failures print both values.
//   EXPECT_TRUE(tests::Near(actual, expected, tolerance)) << "what it shows";
//   EXPECT_EQ(color, Color::Black());   // prints through PrintTo below
// Results computed in float are not exact, so vectors, rotations and colours compare within a
// tolerance; rotations compare as rotations (a quaternion and its negation are the same one).

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// gtest finds these by argument-dependent lookup when it prints an engine value.
inline void PrintTo(const Vector2& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* out) {
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* out) {
    *out << "(x " << q.x << ", y " << q.y << ", z " << q.z << ", w " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* out) {
    *out << "(r " << c.r << ", g " << c.g << ", b " << c.b << ", a " << c.a << ")";
}

}  // namespace engine

namespace tests {

template <class T>
std::string Printed(const T& value) {
    std::ostringstream out;
    engine::PrintTo(value, &out);
    return out.str();
}

namespace detail {

template <class T>
::testing::AssertionResult NearResult(bool near, const T& actual, const T& expected, float tolerance) {
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Printed(actual) << " is not within " << tolerance << " of " << Printed(expected);
}

}  // namespace detail

/// Each component of `actual` within `tolerance` of `expected`.
inline ::testing::AssertionResult Near(engine::Vector2 actual, engine::Vector2 expected,
                                       float tolerance = 1e-5f) {
    const bool near =
        std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance;
    return detail::NearResult(near, actual, expected, tolerance);
}
inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected,
                                       float tolerance = 1e-5f) {
    const bool near = std::fabs(actual.x - expected.x) <= tolerance &&
                      std::fabs(actual.y - expected.y) <= tolerance &&
                      std::fabs(actual.z - expected.z) <= tolerance;
    return detail::NearResult(near, actual, expected, tolerance);
}
inline ::testing::AssertionResult Near(engine::Color actual, engine::Color expected,
                                       float tolerance = 1e-5f) {
    const bool near =
        std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
        std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance;
    return detail::NearResult(near, actual, expected, tolerance);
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

/// The same rotation within `tolerance` of alignment.
inline ::testing::AssertionResult SameRotation(engine::Quaternion actual, engine::Quaternion expected,
                                               float tolerance = 1e-5f) {
    return detail::NearResult(Alignment(actual, expected) >= 1 - tolerance, actual, expected, tolerance);
}

/// Each component of `actual` within `tolerance` of `expected`, as separate expectations.
inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_TRUE(Near(actual, expected, tolerance));
}

}  // namespace tests
