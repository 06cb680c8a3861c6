#pragma once
// engine::Graphic: the base of drawn UI elements (images, text labels). A graphic lives on an
// object with a RectTransform and a CanvasRenderer (both are supplied on creation when missing)
// under a Canvas.
//
// Rebuild: changes mark the graphic dirty (SetVerticesDirty, SetMaterialDirty, SetLayoutDirty,
// SetAllDirty); before the next draw the canvas calls Rebuild, which regenerates the geometry
// first (OnPopulateMesh through a VertexHelper, stored in the CanvasRenderer) and then the
// material (UpdateMaterial). A change of the rectangle's size or pivot also regenerates the
// geometry. The colour reaches the screen through the vertex colours, so SetColor marks the
// vertices dirty.
//
// Subclasses override OnPopulateMesh (geometry), UpdateMaterial (material slots and texture) and
// IsRaycastLocationValid (the raycast filter). The creation and start steps are the graphic's own
// (final); subclasses add to them in OnGraphicCreate and OnGraphicStart, which run after them.
// Canvas groups above the graphic multiply the alpha of the generated vertices.

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasRenderer;
class RectTransform;
class VertexHelper;

class Graphic : public Component {
public:
    engine::Color Color() const { return _color; }
    void SetColor(engine::Color color);
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    /// The material assigned to this graphic, or none ("no material of its own").
    Ref<engine::Material> AssignedMaterial() const { return _material; }
    /// The material drawn: the assigned one, else DefaultMaterial().
    Ref<engine::Material> Material() const;
    void SetMaterial(Ref<engine::Material> material);
    /// The runtime's "UI/Default" material (none without a runtime).
    static Ref<engine::Material> DefaultMaterial();
    /// The texture drawn as _MainTex (white unless a subclass has one).
    virtual Ref<engine::Texture> MainTexture() const;

    void SetAllDirty();
    void SetVerticesDirty() { _verticesDirty = true; }
    void SetMaterialDirty() { _materialDirty = true; }
    void SetLayoutDirty() { _layoutDirty = true; }
    bool IsVerticesDirty() const { return _verticesDirty; }
    bool IsMaterialDirty() const { return _materialDirty; }

    /// Regenerates what is dirty: geometry, then material. Called by the canvas before drawing.
    void Rebuild();

    /// The nearest canvas at or above this object, or none.
    Ref<engine::Canvas> GetCanvas() const;
    RectTransform& GetRectTransform() const;
    CanvasRenderer& GetCanvasRenderer() const;

    /// Whether a screen point hits this graphic: a raycast target, active and enabled, inside its
    /// rectangle, and passing IsRaycastLocationValid. Without `eventCamera` the rectangle is taken
    /// in screen pixels (overlay canvases); with one, as that camera shows it.
    bool Raycast(Vector2 screenPoint, Ref<Camera> eventCamera);
    /// The raycast filter; true unless overridden.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, Ref<Camera> eventCamera);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnCreate() final;
    void OnStart() final;
    void OnEnable() override;
    /// Runs at the end of the creation step.
    virtual void OnGraphicCreate() {}
    /// Runs at the end of the start step.
    virtual void OnGraphicStart() {}

    /// Fills `vh` with this graphic's geometry; by default a quad over the rectangle in Color().
    virtual void OnPopulateMesh(VertexHelper& vh);
    /// Puts the material and texture into the canvas renderer.
    virtual void UpdateMaterial();
    /// Runs OnPopulateMesh and stores the result in the canvas renderer.
    virtual void UpdateGeometry();

private:
    engine::Color _color = engine::Color::White();
    bool _raycastTarget = true;
    Ref<engine::Material> _material;
    bool _verticesDirty = true, _materialDirty = true, _layoutDirty = true;
    engine::Rect _lastRect;
    mutable Ref<CanvasRenderer> _canvasRenderer;
};

}  // namespace engine
