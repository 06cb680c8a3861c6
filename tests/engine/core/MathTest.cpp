/*
 * Compares a combined translation, rotation and scale matrix with the same operations done one
 * after another on sample points.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "support/MathExpect.h"

namespace engine {
namespace {

// Uneven scale together with rotation is what exposes a wrong order, since an even scale gives the
// same result before or after turning.
TEST(MathTest, ATrsMatrixScalesThenRotatesThenTranslates) {
    struct Case {
        const char* name;
        Vector3 translation;
        Vector3 eulerDegrees;
        Vector3 scale;
    };
    const Case cases[] = {
        {"identity", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {"translation only", {3, -2, 7}, {0, 0, 0}, {1, 1, 1}},
        {"quarter turn about Z", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}},
        {"all three, non-uniform scale", {1, 2, 3}, {30, 45, 60}, {2, 0.5f, 3}},
        {"mirrored", {-4, 0, 1}, {10, 200, -35}, {-1, 1, 1}},
    };
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.5f, -2, 4}};
    for (const Case& c : cases) {
        const Quaternion rotation = Quaternion::Euler(c.eulerDegrees);
        const Matrix4x4 m = Matrix4x4::TRS(c.translation, rotation, c.scale);
        for (const Vector3 p : points) {
            SCOPED_TRACE(c.name);
            tests::ExpectNear(m.MultiplyPoint(p), c.translation + rotation * Vector3::Scale(c.scale, p),
                              1e-4f);
            // Directions ignore the translation: in the translation-only case (1, 0, 0) stays as
            // it is, while as a point it becomes (4, -2, 7).
            tests::ExpectNear(m.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p), 1e-4f);
        }
    }
}

}  // namespace
}  // namespace engine
