/*
 * Lists an enabled canvas with the render service and the event system, and fills the draw list
 * when a root canvas is collected. Collecting refreshes the layout, then walks the transforms
 * depth first, rebuilding each graphic just before its renderer is read. A nested canvas does no
 * layout or collecting of its own; the root's walk passes through it as through other objects.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderService.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

namespace engine {

ENGINE_REGISTER_TYPE(Canvas);

// The rect transform has to be in place before the layout runs, because GetRectTransform throws on
// a plain transform.
void Canvas::OnCreate() {
    EnsureRectTransform(Owner());
    if (Runtime* runtime = Runtime::TryCurrent())
        UpdateLayout(runtime->ScreenWidth(), runtime->ScreenHeight());
}

// Without a current runtime the canvas is listed nowhere, and the token stays empty for OnDisable
// to see.
void Canvas::OnEnable() {
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime)
        return;
    RenderService& service = runtime->Service<RenderService>();
    service.AddOverlayLayer(*this);
    _serviceAlive = service.AliveToken();
    runtime->Service<EventSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (Runtime* runtime = Runtime::TryCurrent()) {
        if (EventSystem* events = runtime->TryService<EventSystem>())
            events->RemoveCanvas(*this);
    }
    // An empty token means there is no render service to leave, and a false one that the service
    // has already gone.
    if (!_serviceAlive || !*_serviceAlive)
        return;
    if (Runtime* runtime = Runtime::TryCurrent()) {
        if (RenderService* service = runtime->TryService<RenderService>())
            service->RemoveOverlayLayer(*this);
    }
    _serviceAlive.reset();
}

Vector3 Canvas::WorldScale() const {
    return GetTransform().LossyScale();
}

// The search starts at the parent, so this canvas does not count as its own ancestor.
bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    return !parent || !parent->Owner().GetComponentInParent<Canvas>();
}

RectTransform& Canvas::GetRectTransform() const {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect)
        throw MissingReferenceError("The canvas on " + Owner().Name() + " has no rect transform");
    return *rect;
}

void Canvas::UpdateLayout(int width, int height) {
    if (!IsRootCanvas())
        return;
    const Ref<CanvasScaler> scaler = GetComponent<CanvasScaler>();
    float scale = scaler ? scaler->ComputeScaleFactor(width, height) : ScaleFactorValue;
    if (!(scale > 0))
        scale = 1;  // also catches NaN
    _appliedScale = scale;
    RectTransform& rect = GetRectTransform();
    // A 1080 x 1920 screen at scale 2 gives a rect of 540 x 960 units, which the local scale
    // brings back to the full screen in pixels.
    const Vector2 size{static_cast<float>(width) / scale, static_cast<float>(height) / scale};
    // Only write what changed, so that a still screen leaves the children's layout alone.
    if (!(rect.LocalScale() == Vector3{scale, scale, scale}))
        rect.SetLocalScale({scale, scale, scale});
    if (!(rect.AnchorMin() == Vector2{0, 0}))
        rect.SetAnchorMin({0, 0});
    if (!(rect.AnchorMax() == Vector2{0, 0}))
        rect.SetAnchorMax({0, 0});
    if (!(rect.Pivot() == Vector2{0.5f, 0.5f}))
        rect.SetPivot({0.5f, 0.5f});
    if (!(rect.SizeDelta() == size))
        rect.SetSizeDelta(size);
    // With the pivot in the middle, the position is the screen's centre: (540, 960) for 1080 x
    // 1920. It is compared last, after the anchor, pivot and size writes that can move the rect.
    const Vector3 centre{static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f, 0};
    if (!(rect.Position() == centre))
        rect.SetPosition(centre);
}

void Canvas::CollectOverlay(std::vector<OverlayDraw>& out, int width, int height) {
    if (!IsActiveAndEnabled() || !IsRootCanvas())
        return;
    // The result is ignored, so after a throw in the layout the hierarchy is still collected with
    // the layout as it stands.
    Guarded(Owner().Name(), [&] { UpdateLayout(width, height); });
    CollectFrom(GetTransform(), out);
}

void Canvas::CollectFrom(Transform& node, std::vector<OverlayDraw>& out) {
    SceneObject& object = node.Owner();
    // Returning here skips the whole subtree, not just this object's graphics.
    if (!object.ActiveSelf() || object.IsDestroyRequested())
        return;
    for (const auto& component : object.Components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (!graphic || !graphic->IsAlive() || !graphic->IsActiveAndEnabled())
            continue;
        if (!Guarded(object.Name(), [&] { graphic->Rebuild(); }))
            continue;
        const CanvasRenderer& renderer = graphic->GetCanvasRenderer();
        if (renderer.Indices().empty() || renderer.MaterialCount() == 0)
            continue;
        const Material* material = renderer.GetMaterial(0).TryGet();
        if (!material)
            continue;
        // The draw points into the renderer's vectors without owning them, so it holds only until
        // that geometry is replaced or cleared.
        OverlayDraw& draw = out.emplace_back();
        draw.Vertices = renderer.Vertices().data();
        draw.VertexCount = renderer.Vertices().size();
        draw.Indices = renderer.Indices().data();
        draw.IndexCount = renderer.Indices().size();
        draw.Model = node.LocalToWorldMatrix();
        draw.DrawnMaterial = material;
        draw.MainTexture = renderer.GetTexture().TryGet();
        draw.Owner = graphic;
    }
    for (Transform* child : node.Children())
        CollectFrom(*child, out);
}

void Canvas::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("RenderMode", RenderMode);
    visitor("WorldCamera", WorldCamera);
    visitor("SortingOrder", Order);
    visitor("ScaleFactor", ScaleFactorValue);
    visitor("ReferencePixelsPerUnit", ReferencePixelsPerUnit);
}

}  // namespace engine
