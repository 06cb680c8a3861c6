#include "MyAssets/CameraRectSelector.h"

#include <cstdint>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(CameraRectSelector);

void CameraRectSelector::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_virtualCameras", _virtualCameras);
    v("_cameras", _cameras);
}

void CameraRectSelector::OnStart() {
    const int32_t w = engine::Screen::Width();
    const int32_t h = engine::Screen::Height();
    const float deviceSize = engine::Camera::Main()->OrthographicSize;
    // Kept in this order of single-precision steps: the result lands a hair off 0.5625 * h / w.
    const float deviceScale = 1.0f / ((static_cast<float>(w) / static_cast<float>(h)) / 0.5625f);
    if (!(deviceSize < deviceSize * deviceScale))
        return;
    for (const auto& camera : _cameras) {
        if (camera->Orthographic) {
            camera->OrthographicSize = deviceSize * deviceScale;
        } else {
            camera->FieldOfView = camera->FieldOfView * deviceScale;
        }
    }
    for (const auto& virtualCamera : _virtualCameras) {
        engine::kit::Lens& lens = virtualCamera->Lens;
        if (lens.Orthographic) {
            lens.OrthographicSize = deviceSize * deviceScale;
        } else {
            lens.FieldOfView = lens.FieldOfView * deviceScale;
        }
    }
}
