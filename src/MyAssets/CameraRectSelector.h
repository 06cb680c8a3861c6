#pragma once
// Widens the view of the listed cameras and virtual cameras, once in the start step, on screens
// narrower than 9:16, so that an orthographic one shows the width the main camera shows on a 9:16
// screen. The factor is 0.5625 * height / width; nothing changes unless it enlarges the main
// camera's orthographic size. Orthographic cameras and lenses get the main camera's size times the
// factor; perspective ones have their own field of view multiplied by it. Cameras come first,
// then virtual cameras, each in list order.
//
// A phone's screen keeps its shape, but a desktop window can be resized: when the screen size
// differs from the one fitted for, the frame step puts the listed cameras and lenses back to the
// values they had before the first fitting and fits them again, exactly as the start step did.
//
// No main camera faults the start step before any change; a none entry faults it at that entry.

#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/kit/VirtualCamera.h"

class CameraRectSelector : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(CameraRectSelector)

    void VisitFields(engine::FieldVisitor& v) override;

private:
    struct Authored {
        float OrthographicSize;
        float FieldOfView;
    };

    void OnStart() override;
    void OnFrame() override;
    void Fit();

    std::vector<engine::Ref<engine::kit::VirtualCamera>> _virtualCameras;
    std::vector<engine::Ref<engine::Camera>> _cameras;
    // What the start step found, for fitting again after a screen change.
    std::vector<Authored> _authoredCameras, _authoredLenses;
    int _fittedWidth = 0, _fittedHeight = 0;
    bool _fitted = false;
};
