/*
 * Keeps a UI element's mesh and material in step with its state by way of dirty flags. Setters
 * just raise a flag; Rebuild later consumes the flags, calling UpdateGeometry and UpdateMaterial,
 * which push their results into the CanvasRenderer. Both reach subclass content through virtual
 * calls such as OnPopulateMesh and MainTexture. Raycast is independent of the mesh and tests the
 * rectangle itself, so it does not need a rebuild first.
 */
#include "engine/ui/Graphic.h"

#include <cmath>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/DefaultMaterial.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"
#include "engine/ui/VertexHelper.h"

namespace engine {
namespace {

// Whether `p` lies inside (or on) the quad `q` given in order around it, either winding.
bool ConvexQuadContains(const Vector2 (&q)[4], Vector2 p) {
    // Each cross product tells which side of an edge the point is on; inside, the signs agree. For
    // the quad (0,0), (0,10), (10,10), (10,0), the point (5,5) gives -50 on each edge, while
    // (15,5) gives -150 on the first and +50 on the third, so it is outside. Zero, a point on an
    // edge's line, counts for neither sign.
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        anyPositive = anyPositive || cross > 0;
        anyNegative = anyNegative || cross < 0;
    }
    return !(anyPositive && anyNegative);
}

// Reused by every geometry rebuild: UI rebuilds run on the main thread, one at a time.
VertexHelper& SharedHelper() {
    static VertexHelper helper;
    return helper;
}

}  // namespace

// The order matters: the transform and renderer are in place before the subclass hook runs, so
// OnGraphicCreate may use both.
void Graphic::OnCreate() {
    EnsureRectTransform(Owner());
    GetCanvasRenderer();
    SetAllDirty();
    OnGraphicCreate();
}

void Graphic::OnStart() {
    OnGraphicStart();
}

// Picks up at the next Rebuild whatever changed around the graphic while it was disabled.
void Graphic::OnEnable() {
    SetAllDirty();
}

void Graphic::SetColor(engine::Color color) {
    if (color == _color)
        return;
    _color = color;
    SetVerticesDirty();
}

Ref<Material> Graphic::Material() const {
    return _material ? _material : DefaultMaterial();
}

void Graphic::SetMaterial(Ref<engine::Material> material) {
    if (material == _material)
        return;
    _material = std::move(material);
    SetMaterialDirty();
}

// Uses TryCurrent so that a graphic can be asked for its material with no runtime present; the
// result is then an empty reference.
Ref<Material> Graphic::DefaultMaterial() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->Service<UIDefaultMaterial>().Material() : Ref<engine::Material>();
}

Ref<Texture> Graphic::MainTexture() const {
    return Ref<Texture>(Texture::White());
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::Rebuild() {
    const engine::Rect rect = GetRectTransform().Rect();
    // Polls the rectangle, because a parent or layout can resize it without calling a setter here.
    if (!(rect == _lastRect)) {
        _lastRect = rect;
        _verticesDirty = true;
    }
    _layoutDirty = false;
    if (_verticesDirty) {
        // Cleared before the call, so a change marked while the geometry is being built survives
        // to the next Rebuild.
        _verticesDirty = false;
        UpdateGeometry();
    }
    if (_materialDirty) {
        _materialDirty = false;
        UpdateMaterial();
    }
}

Ref<Canvas> Graphic::GetCanvas() const {
    return Owner().GetComponentInParent<Canvas>();
}

// Casts on each call and throws, naming the object, when its transform is of another kind.
RectTransform& Graphic::GetRectTransform() const {
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (!rect)
        throw MissingReferenceError("The UI graphic on " + Owner().Name() + " has no rect transform");
    return *rect;
}

// Looks the renderer up on first use and adds one if the object has none. The cache is mutable so
// that const callers can fill it.
CanvasRenderer& Graphic::GetCanvasRenderer() const {
    if (!_canvasRenderer) {
        _canvasRenderer = Owner().GetComponent<CanvasRenderer>();
        if (!_canvasRenderer)
            _canvasRenderer = Ref<CanvasRenderer>(Owner().AddComponent<CanvasRenderer>());
    }
    return *_canvasRenderer;
}

void Graphic::UpdateGeometry() {
    VertexHelper& vh = SharedHelper();
    // The helper is shared and may still hold the previous graphic's mesh.
    vh.Clear();
    OnPopulateMesh(vh);
    // Canvas groups fade what is drawn; a change of their alpha marks the vertices dirty.
    const float alpha = CanvasGroup::AlphaFor(Owner());
    // Scales the vertices after OnPopulateMesh, so subclasses need not know about groups: a vertex
    // alpha of 200 under a group alpha of 0.5 becomes 100. At full alpha the pass is skipped.
    if (alpha < 1) {
        for (int i = 0; i < vh.CurrentVertCount(); ++i) {
            UIVertex vertex = vh.GetVertex(i);
            vertex.Color.a =
                static_cast<unsigned char>(std::lround(static_cast<float>(vertex.Color.a) * alpha));
            vh.SetVertex(i, vertex);
        }
    }
    GetCanvasRenderer().SetMesh(vh);
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const engine::Rect r = GetRectTransform().Rect();
    const Color32 c = Color32::From(_color);
    vh.Clear();
    // Corners run from bottom-left through top-left and top-right to bottom-right; the two
    // triangles share the diagonal from 0 to 2.
    vh.AddVert({r.XMin(), r.YMin(), 0}, c, Vector2{0, 0});
    vh.AddVert({r.XMin(), r.YMax(), 0}, c, Vector2{0, 1});
    vh.AddVert({r.XMax(), r.YMax(), 0}, c, Vector2{1, 1});
    vh.AddVert({r.XMax(), r.YMin(), 0}, c, Vector2{1, 0});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
}

void Graphic::UpdateMaterial() {
    CanvasRenderer& renderer = GetCanvasRenderer();
    // The count is set first so that slot 0 exists when the material goes in.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(Material(), 0);
    renderer.SetTexture(MainTexture());
}

bool Graphic::Raycast(Vector2 screenPoint, Ref<Camera> eventCamera) {
    if (!_raycastTarget || !IsActiveAndEnabled())
        return false;
    if (eventCamera) {
        // Camera and world canvases: the rectangle as the camera sees it on screen.
        Vector3 corners[4];
        // The projected rectangle may be rotated or skewed by perspective, so it is tested as a
        // general quad rather than by its bounds.
        GetRectTransform().GetWorldCorners(corners);
        Vector2 screen[4];
        for (int i = 0; i < 4; ++i) {
            const Vector3 p = eventCamera->WorldToScreenPoint(corners[i]);
            screen[i] = {p.x, p.y};
        }
        if (!ConvexQuadContains(screen, screenPoint))
            return false;
    } else if (!GetRectTransform().ContainsWorldPoint({screenPoint.x, screenPoint.y, 0})) {
        return false;
    }
    // The filter runs last, so overrides may assume the point is already within the rectangle.
    return IsRaycastLocationValid(screenPoint, std::move(eventCamera));
}

bool Graphic::IsRaycastLocationValid(Vector2 screenPoint, Ref<Camera> eventCamera) {
    (void)screenPoint;
    (void)eventCamera;
    return true;
}

void Graphic::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("Color", _color);
    visitor("RaycastTarget", _raycastTarget);
    visitor("Material", _material);
    // Loading writes the fields directly, past the setters that would have raised the flags.
    if (visitor.IsLoading())
        SetAllDirty();
}

}  // namespace engine
