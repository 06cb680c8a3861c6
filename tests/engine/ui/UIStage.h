#pragma once
// A runtime with an overlay canvas of scale 1 on a 1080 x 1920 screen, so canvas units are
// screen pixels, and helpers to place UI elements by their bottom-left corner.

#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

namespace engine::testing {

class UIStage {
public:
    UIStage() { canvas = &CreateUIObject("Canvas").AddComponent<Canvas>(); }

    /// A UI object at `position` (bottom-left, canvas units) of `size` under `parent` (the canvas
    /// when none).
    SceneObject& Element(const std::string& name, Vector2 position, Vector2 size,
                         Transform* parent = nullptr) {
        SceneObject& object = CreateUIObject(name, parent ? parent : &canvas->GetTransform());
        auto& rect = dynamic_cast<RectTransform&>(object.GetTransform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return object;
    }

    /// A press and release at `point`, dispatched over two frames.
    void Tap(Vector2 point) {
        InputService::Current().TapAt(point);
        runtime.StepFrames(2, 0.02f);
    }

    Runtime runtime{RuntimeSettings{true, 1080, 1920}};
    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
