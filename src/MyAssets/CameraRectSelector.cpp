/*
 * Enlarges camera views on narrow screens and redoes the work when the screen size changes. The
 * start step records the original sizes and fields of view, then calls Fit. The frame step
 * compares the screen with the last fitted size and, on a difference, restores the recorded values
 * before calling Fit again. That order matters because Fit multiplies a perspective field of view
 * in place: without the restore, a factor of 1.25 applied twice would take 60 to 75 and then
 * 93.75.
 */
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
    // A none entry faults here, before any change, where the fitting below would fault at it.
    _authoredCameras.clear();
    _authoredLenses.clear();
    // An empty reference gets a pair of zeros, which keeps the recorded values at the same index
    // as their cameras.
    for (const auto& camera : _cameras)
        _authoredCameras.push_back({camera ? camera->OrthographicSize : 0, camera ? camera->FieldOfView : 0});
    for (const auto& virtualCamera : _virtualCameras) {
        _authoredLenses.push_back({virtualCamera ? virtualCamera->Lens.OrthographicSize : 0,
                                   virtualCamera ? virtualCamera->Lens.FieldOfView : 0});
    }
    _fittedWidth = engine::Screen::Width();
    _fittedHeight = engine::Screen::Height();
    Fit();
    // Set last: if Fit throws, the frame step stays idle.
    _fitted = true;
}

void CameraRectSelector::OnFrame() {
    if (!_fitted || (engine::Screen::Width() == _fittedWidth && engine::Screen::Height() == _fittedHeight))
        return;
    _fittedWidth = engine::Screen::Width();
    _fittedHeight = engine::Screen::Height();
    for (size_t i = 0; i < _cameras.size() && i < _authoredCameras.size(); ++i) {
        if (_cameras[i]) {
            _cameras[i]->OrthographicSize = _authoredCameras[i].OrthographicSize;
            _cameras[i]->FieldOfView = _authoredCameras[i].FieldOfView;
        }
    }
    for (size_t i = 0; i < _virtualCameras.size() && i < _authoredLenses.size(); ++i) {
        if (_virtualCameras[i]) {
            _virtualCameras[i]->Lens.OrthographicSize = _authoredLenses[i].OrthographicSize;
            _virtualCameras[i]->Lens.FieldOfView = _authoredLenses[i].FieldOfView;
        }
    }
    Fit();
}

void CameraRectSelector::Fit() {
    const int32_t w = engine::Screen::Width();
    const int32_t h = engine::Screen::Height();
    // Copied before the loops, because the main camera may itself be in the list and be resized
    // there.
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
