/*
 * Implements the vector, quaternion, matrix and angle operations, mostly by converting to glm
 * types and back. Matrices are column-major arrays of 16 floats, with the element at row r and
 * column c in m[c * 4 + r]. Angles are degrees in the public functions and become radians only on
 * the way into glm or the trigonometric calls.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

namespace engine {
namespace {

// glm's constructor takes w first, while Quaternion is filled in the order x, y, z, w; mixing the
// two up would still compile.
glm::quat ToGlm(Quaternion q) {
    return glm::quat(q.w, q.x, q.y, q.z);
}
Quaternion FromGlm(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::mat4 ToGlm(const Matrix4x4& m) {
    glm::mat4 r;
    // Both sides store columns one after another, so a straight copy of 16 floats needs no
    // transpose.
    std::copy(m.m, m.m + 16, &r[0][0]);
    return r;
}
Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 r;
    std::copy(&g[0][0], &g[0][0] + 16, r.m);
    return r;
}

}  // namespace

// Approximate: points closer than about 1e-5 are equal, as the squared distance is compared.
// Equality is thus not transitive, and a NaN equals nothing.
bool Vector2::operator==(Vector2 o) const {
    const float dx = x - o.x, dy = y - o.y;
    return dx * dx + dy * dy < 1e-10f;
}

bool Vector3::operator==(Vector3 o) const {
    return (*this - o).SqrLength() < 1e-10f;
}

// Vectors of length 1e-5 or less give zero, which avoids dividing by a length near zero.
Vector3 Vector3::Normalized() const {
    const float len = Length();
    return len > 1e-5f ? *this / len : Vector3{};
}

Color32 Color32::From(Color c) {
    // Rounds to nearest instead of cutting off: 0.5 gives 127.5 and becomes 128.
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(math::Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    const glm::quat qx = glm::angleAxis(d.x * math::Deg2Rad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(d.y * math::Deg2Rad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(d.z * math::Deg2Rad, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: a vector is turned about z, then x, then y. EulerAngles
    // relies on this same order.
    return FromGlm(qy * qx * qz);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    return FromGlm(glm::angleAxis(degrees * math::Deg2Rad, glm::vec3(n.x, n.y, n.z)));
}

Quaternion Quaternion::Inverse(Quaternion q) {
    return FromGlm(glm::inverse(ToGlm(q)));
}

// t is clamped, so the result does not run past a or b.
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return FromGlm(glm::slerp(ToGlm(a), ToGlm(b), math::Clamp01(t)));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, hence the absolute value. The cap at 1 matters because
    // rounding can push the dot product slightly above it, where acos gives NaN.
    const float dot = std::min(std::abs(glm::dot(ToGlm(a), ToGlm(b))), 1.0f);
    // Close to 1 the dot product is too coarse to resolve, so angles below roughly 0.16 degrees
    // count as 0.
    return dot > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(dot) * math::Rad2Deg;
}

Vector3 Quaternion::EulerAngles() const {
    // R = Ry * Rx * Rz, so R[1][2] = -sin x, R[0][2] / R[2][2] give y and R[1][0] / R[1][1] give z.
    const glm::mat3 r = glm::mat3_cast(ToGlm(*this));
    // glm indexes by column first; this lets the formulas below be written as row, column.
    auto at = [&](int row, int col) { return r[col][row]; };
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y = 0, z = 0;
    // Beyond about 89.2 degrees of pitch, y and z turn about nearly the same axis and cannot be
    // told apart. The other branch leaves z at 0 and gives y the combined turn: Euler(90, 30, 10)
    // comes back as (90, 20, 0).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {math::Repeat360(x * math::Rad2Deg), math::Repeat360(y * math::Rad2Deg),
            math::Repeat360(z * math::Rad2Deg)};
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return FromGlm(ToGlm(*this) * ToGlm(o));
}

Vector3 Quaternion::operator*(Vector3 v) const {
    const glm::vec3 r = ToGlm(*this) * glm::vec3(v.x, v.y, v.z);
    return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    // Written out (column-major): every transform's world matrix is built from it, and the two
    // general products of translate * rotate * scale cost three times as much for the same values.
    const glm::mat3 rotation = glm::mat3_cast(ToGlm(r));
    const float scale[3] = {s.x, s.y, s.z};
    Matrix4x4 m;
    // Scaling whole columns applies the scale before the rotation. Row 1 of column 2, for example,
    // is m[9] = rotation[2][1] * s.z.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row)
            m.m[column * 4 + row] = rotation[column][row] * scale[column];
        m.m[column * 4 + 3] = 0;
    }
    m.m[12] = t.x;
    m.m[13] = t.y;
    m.m[14] = t.z;
    m.m[15] = 1;
    return m;
}

Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float near, float far) {
    return FromGlm(glm::ortho(left, right, bottom, top, near, far));
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float near, float far) {
    return FromGlm(glm::perspective(fovYDegrees * math::Deg2Rad, aspect, near, far));
}

// The two products are written out on the arrays, without copies into the math library's types,
// summing in the library's order (so the bits are its own): column by column, left to right for a
// matrix, in pairs for a vector.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (size_t column = 0; column < 4; ++column) {
        const float* b = o.m + column * 4;
        for (size_t row = 0; row < 4; ++row)
            r.m[column * 4 + row] =
                m[row] * b[0] + m[4 + row] * b[1] + m[8 + row] * b[2] + m[12 + row] * b[3];
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    float r[4];
    for (size_t row = 0; row < 4; ++row)
        r[row] = (m[row] * v.x + m[4 + row] * v.y) + (m[8 + row] * v.z + m[12 + row] * v.w);
    return {r[0], r[1], r[2], r[3]};
}

// The w of 1 lets the translation take part, and the division handles projection matrices. When w
// is practically zero, the undivided x, y and z are returned.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    return std::abs(r.w) > 1e-12f ? Vector3{r.x / r.w, r.y / r.w, r.z / r.w} : Vector3{r.x, r.y, r.z};
}

// With w = 0 the translation column drops out, so directions are rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Vector4 r = *this * Vector4{v.x, v.y, v.z, 0.0f};
    return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    return FromGlm(glm::inverse(ToGlm(*this)));
}

namespace math {

// Brings an angle into -180..180, both ends included: 270 gives -90, -190 gives 170 and 540 gives
// 180.
float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f)
        a -= 360.0f;
    if (a < -180.0f)
        a += 360.0f;
    return a;
}

float Repeat360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0)
        a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, so that case is folded to 0 to keep
    // the result below 360.
    return a >= 360.0f ? 0.0f : a;
}

// Moves current towards target like a damped spring. velocity is both input and output, so the
// caller has to keep it between steps and pass it back unchanged.
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    // The lower bound keeps the division for omega finite when smoothTime is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: for x = 1 this is 1 / 2.715 = 0.3683, against
    // 0.3679.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float sqr = change.SqrLength();
    // Limits speed by shortening the gap: with maxSpeed 10 and smoothTime 0.5, a gap of 20 is cut
    // to 5. target is then moved to match, so the real one is kept in originalTarget.
    if (sqr > maxChange * maxChange)
        change = change / std::sqrt(sqr) * maxChange;
    target = current - change;
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * e;
    Vector3 output = target + (change + temp) * e;
    // A positive dot product means that the step went past the real target. The result then stops
    // exactly there, and velocity becomes zero because output already equals originalTarget.
    if (Vector3::Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        velocity = (output - originalTarget) / deltaTime;
    }
    return output;
}

}  // namespace math
}  // namespace engine
