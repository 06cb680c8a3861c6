/*
 * Turns a camera's transform and lens fields into view and projection matrices, and converts
 * points between world and screen. WorldToScreenPoint goes through both matrices, while the way
 * back skips them and builds on the transform's axes with offsets from ScreenOffsets. Both ways
 * share Aspect and the runtime's current screen size, so a change to one must be matched in the
 * other. Degenerate guards the lens values twice, when fields are loaded and whenever a projection
 * is built.
 */
#include "engine/core/Camera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

Ref<Camera> Camera::Main() {
    // Asked every frame by the renderer, so it walks the scenes without collecting.
    Ref<Camera> main;
    ForEachActive<Camera>([&](Camera& camera) {
        // Returning true goes on to the next camera, and false ends the walk at the first match.
        if (!camera.Enabled() || !camera.Owner().CompareTag("MainCamera"))
            return true;
        main = camera;
        return false;
    });
    return main;
}

float Camera::Aspect() const {
    const Runtime& runtime = Runtime::Current();
    return runtime.ScreenHeight() > 0
               ? static_cast<float>(runtime.ScreenWidth()) / static_cast<float>(runtime.ScreenHeight())
               : 1.0f;
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The camera looks along +Z; the projection expects -Z, so the view flips Z.
    Matrix4x4 flip = Matrix4x4::Identity();
    flip.m[10] = -1;
    // The scale is fixed at one, so scaling the object does not change the view. The inverse
    // applies first: a point 5 units ahead gets z = 5, then -5 after the flip.
    return flip * Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::One()).Inverse();
}

const char* Camera::Degenerate() const {
    // Written as a negated comparison so that NaN is refused too; the same holds for the field of
    // view below.
    if (Orthographic && !(OrthographicSize > 0))
        return "OrthographicSize must be above 0";
    if (!Orthographic && !(FieldOfView > 0 && FieldOfView < 180))
        return "FieldOfView must be above 0 and below 180 degrees";
    if (!(NearClip != FarClip))
        return "NearClip and FarClip must differ";
    return nullptr;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    // A scene may pass through such values at run time (a tweened size); the projection would
    // divide by zero, so the camera shows nothing that frame and says so once.
    if (const char* fault = Degenerate()) {
        if (!_warnedDegenerate)
            Log::Error("camera \"" + Owner().Name() + "\": " + fault + "; it draws nothing meanwhile");
        _warnedDegenerate = true;
        return Matrix4x4::Identity();
    }
    const float aspect = Aspect();
    if (Orthographic) {
        // The size is half the height: 5 at an aspect of 2 shows 10 units vertically and 20
        // across.
        const float h = OrthographicSize, w = OrthographicSize * aspect;
        return Matrix4x4::Orthographic(-w, w, -h, h, NearClip, FarClip);
    }
    return Matrix4x4::Perspective(FieldOfView, aspect, NearClip, FarClip);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Runtime& runtime = Runtime::Current();
    const Vector4 clip = ProjectionMatrix() * (ViewMatrix() * Vector4{world.x, world.y, world.z, 1.0f});
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Measured along the forward axis in world units, as ScreenToWorldPoint expects it back, not
    // taken from the clip-space depth.
    const float depth = Vector3::Dot(world - GetTransform().Position(), GetTransform().Forward());
    return {(clip.x / w + 1.0f) * 0.5f * static_cast<float>(runtime.ScreenWidth()),
            (clip.y / w + 1.0f) * 0.5f * static_cast<float>(runtime.ScreenHeight()), depth};
}

namespace {

/// The screen point as offsets along the camera's right and up axes at unit distance (perspective)
/// or in world units (orthographic).
Vector2 ScreenOffsets(const Camera& camera, Vector2 screen) {
    const Runtime& runtime = Runtime::Current();
    // Maps 0 to the width onto -1 to 1. On an 800 by 400 screen with a 90 degree view, x = 600
    // gives 0.5, the half height is 1 and the aspect 2, so the offset is 1.
    const float nx = screen.x / static_cast<float>(runtime.ScreenWidth()) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(runtime.ScreenHeight()) * 2.0f - 1.0f;
    const float halfHeight =
        camera.Orthographic ? camera.OrthographicSize : std::tan(camera.FieldOfView * 0.5f * math::Deg2Rad);
    return {nx * halfHeight * camera.Aspect(), ny * halfHeight};
}

}  // namespace

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform& t = GetTransform();
    const Vector2 o = ScreenOffsets(*this, {screen.x, screen.y});
    if (Orthographic)
        return t.Position() + t.Right() * o.x + t.Up() * o.y + t.Forward() * screen.z;
    // The direction is left unnormalized: its forward part is 1, so multiplying by z puts the
    // point exactly z in front of the camera.
    return t.Position() + (t.Forward() + t.Right() * o.x + t.Up() * o.y) * screen.z;
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Transform& t = GetTransform();
    const Vector2 o = ScreenOffsets(*this, screen);
    if (Orthographic)
        return {t.Position() + t.Right() * o.x + t.Up() * o.y + t.Forward() * NearClip, t.Forward()};
    const Vector3 direction = (t.Forward() + t.Right() * o.x + t.Up() * o.y).Normalized();
    // Here NearClip is measured along the ray itself, whereas the orthographic ray starts NearClip
    // along the forward axis.
    return {t.Position() + direction * NearClip, direction};
}

void Camera::VisitFields(FieldVisitor& v) {
    v("Orthographic", Orthographic);
    v("OrthographicSize", OrthographicSize);
    v("FieldOfView", FieldOfView);
    v("NearClip", NearClip);
    v("FarClip", FarClip);
    v("ClearColor", ClearColor);
    v("Depth", Depth);
    // Checked after all the fields are visited, because the rules combine several of them.
    if (v.IsLoading()) {
        if (const char* fault = Degenerate()) {
            FieldError error(fault);
            // The first word of the message is taken as the field name, so each text in Degenerate
            // must begin with one: "NearClip and FarClip must differ" gives NearClip.
            const std::string field(fault, std::string_view(fault).find(' '));
            error.Prepend(field);
            throw error;
        }
    }
}

ENGINE_REGISTER_TYPE(Camera);

}  // namespace engine
