#pragma once
// engine::Camera: a view into the scene. Screen points are pixels from the bottom-left corner of
// the runtime's screen. The default camera looks along +Z.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 Origin;
    Vector3 Direction;  // unit length
    Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

class Camera : public Component {
public:
    ENGINE_OBJECT_TYPE(Camera)

    bool Orthographic = false;
    float OrthographicSize = 5.0f;  // half the view height, in world units
    float FieldOfView = 60.0f;      // vertical, degrees
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    Color ClearColor{0.19f, 0.3f, 0.47f, 1.0f};
    float Depth = 0;

    /// The first active and enabled camera whose object is tagged "MainCamera".
    static Ref<Camera> Main();

    float Aspect() const;
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    /// Pixels from the bottom-left; z is the distance in front of the camera (negative behind).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// A screen point with z = distance in front of the camera, back to world space.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    /// Refuses, while loading, a size, field of view or clip range the projection cannot use.
    void VisitFields(FieldVisitor& v) override;

private:
    /// Why the projection cannot be built from the current values, or null.
    const char* Degenerate() const;
    mutable bool _warnedDegenerate = false;
};

}  // namespace engine
