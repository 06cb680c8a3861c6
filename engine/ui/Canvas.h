#pragma once
// engine::Canvas: the root of a UI hierarchy, drawn over the 3D scene.
//
// Screen-space overlay (the mode drawn): the canvas's RectTransform covers the screen; its world
// coordinates are screen pixels (origin bottom-left) and its world scale is the scale factor, so
// one canvas unit is ScaleFactor() pixels. A CanvasScaler on the same object sets the factor from
// the screen size; without one it is ScaleFactor. The layout is refreshed when the canvas is
// created and before every draw. Other render modes are kept as data (the camera and world
// modes are drawn as overlay for now).
//
// Drawing: each frame the root canvas (one with no canvas above it) walks its hierarchy depth
// first, in child order; every active and enabled graphic rebuilds what is dirty (geometry before
// material) and is drawn, later ones on top. A graphic whose rebuild throws is logged and skipped
// for that frame. Canvases draw by ascending SortingOrder.

#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/OverlayLayer.h"

namespace engine {

class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component, public OverlayLayer {
public:
    ENGINE_OBJECT_TYPE(Canvas)

    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<engine::Camera> WorldCamera;
    int Order = 0;
    float ScaleFactorValue = 1;  // used when there is no CanvasScaler
    float ReferencePixelsPerUnit = 100;

    float ScaleFactor() const { return _appliedScale; }
    /// The canvas transform's scale in the world (the scale factor on an overlay canvas).
    Vector3 WorldScale() const;
    bool IsRootCanvas() const;
    RectTransform& GetRectTransform() const;
    /// Lays the canvas over a screen of `width` x `height` pixels.
    void UpdateLayout(int width, int height);

    int SortingOrder() const override { return Order; }
    void CollectOverlay(std::vector<OverlayDraw>& out, int width, int height) override;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void CollectFrom(Transform& node, std::vector<OverlayDraw>& out);

    float _appliedScale = 1;
    std::shared_ptr<bool> _serviceAlive;  // the render service this canvas is listed with
};

}  // namespace engine
