#pragma once
// Widens the view of the listed cameras and virtual cameras, once in the start step, on screens
// narrower than 9:16, so that an orthographic one shows the width the main camera shows on a 9:16
// screen. The factor is 0.5625 * height / width; nothing changes unless it enlarges the main
// camera's orthographic size. Orthographic cameras and lenses get the main camera's size times the
// factor; perspective ones have their own field of view multiplied by it. Cameras come first,
// then virtual cameras, each in list order. Later screen changes are not followed.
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
    void OnStart() override;

    std::vector<engine::Ref<engine::kit::VirtualCamera>> _virtualCameras;
    std::vector<engine::Ref<engine::Camera>> _cameras;
};
