#pragma once
// QuaverUtil::GuardLayerImage: the overlay of a tutorial. A UI image stretched over its parent (in
// practice the whole canvas) that guards everything but a rectangular hole around one target
// object: pointer events pass through only inside the hole, and a click on the guarded area
// raises onClickAction. A tutorial points the hole at the next element to press
// (SetTargetObject).
//
// Units and space: the hole edges (centerL, centerR, centerB, centerT) and every vertex are in the
// layer's local space in canvas units, origin at its bottom-left corner (the layer's pivot is
// (0, 0)). Screen points become canvas units by dividing by the canvas's world scale.
//
// Time line:
//   creation    initialized = false; no hole yet (all edges 0);
//   start       stretched over the parent (ResizeRectTransform);
//   frame 1     stretched again, fully marked dirty, initialized;
//   each frame  when the target's rect transform differs from the one last seen (a new target),
//               stretched again and its vertices marked dirty. A target that only moves keeps its
//               old hole until something else regenerates the mesh.
//   rebuild     mesh generation (which recomputes the hole) before the material rebuild, before
//               the next draw, after any dirty marking (SetTargetObject, margin, own rectangle).
// The raycast filter works on the hole of the last mesh generation.
//
// Mesh: four guard strips around the hole (white, alpha 0, texture coordinate (0, 0)), then, when
// the target is a UI image with a sprite, a sprite area inside the hole repeating the target's
// simple, sliced or tiled layout (white, alpha 1, the target sprite's texture coordinates). The
// layer's shader "UI/TutorialLayerImage" tells them apart by the vertex alpha; the layer's colour
// reaches it only as "_Color", set at each material rebuild. Tiled areas are capped at
// MaxTilesPerAxis tiles across and up: a sliver-thin sprite centre would otherwise build an
// unbounded mesh.

#include <memory>

#include "engine/core/CallbackList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/render/Material.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/VertexHelper.h"

namespace QuaverUtil {

class GuardLayerImage : public engine::Image, public engine::IPointerClickHandler {
public:
    ENGINE_OBJECT_TYPE(GuardLayerImage)

    /// Tiles per axis of a tiled sprite area at most.
    static constexpr int MaxTilesPerAxis = 256;

    /// Raised by a click on the guarded area.
    engine::CallbackList<> onClickAction;

    engine::Vector2 margin() const { return _margin; }
    /// Canvas units beyond the target: x left and right, y top and bottom. A value equal to the
    /// stored one (squared difference below 1e-10) changes nothing; otherwise the whole graphic
    /// is marked dirty.
    void SetMargin(engine::Vector2 value);

    /// Points the hole at `target` (may be none) and marks the whole graphic dirty.
    void SetTargetObject(engine::Ref<engine::SceneObject> target);

    /// The hole as the last mesh generation computed it.
    float CenterL() const { return centerL; }
    float CenterR() const { return centerR; }
    float CenterT() const { return centerT; }
    float CenterB() const { return centerB; }
    bool Initialized() const { return initialized; }

    /// False (the point passes through) exactly inside the hole, edges included.
    bool IsRaycastLocationValid(engine::Vector2 screenPoint,
                                engine::Ref<engine::Camera> eventCamera) override;
    void OnPointerClick(const engine::UIPointerEvent& event) override;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void OnGraphicCreate() override;
    void OnGraphicStart() override;
    void OnFrame() override;
    void UpdateGeometry() override;
    void UpdateMaterial() override;
    void OnPopulateMesh(engine::VertexHelper& vh) override;

    /// Anchors (0, 0) to (1, 1), size delta (0, 0), pivot (0, 0): the layer fills its parent.
    void ResizeRectTransform();
    void OnPopulateMeshRect(engine::VertexHelper& vh);
    void OnPopulateMeshImage(engine::VertexHelper& vh);
    void GenerateSimpleSpriteArea(engine::VertexHelper& vh);
    void GenerateSlicedSpriteArea(engine::VertexHelper& vh);
    void GenerateTiledSpriteArea(engine::VertexHelper& vh);

private:
    struct Grid {
        float X[4], Y[4], U[4], V[4];
    };
    /// Steps of the hole computation: the target's screen position, and the edges from it.
    engine::Vector2 TargetScreenPosition(const engine::Canvas& canvas) const;
    void ComputeHole(const engine::Canvas& canvas, engine::Vector2 screen,
                     const engine::RectTransform& target, bool preserveAspect);
    /// The target image's sprite pixels per canvas unit (k).
    float PixelsPerUnitOfTarget() const;
    /// The sliced and tiled areas' grid: borders, insets and both fits.
    Grid CornerGrid() const;
    void EmitGuardStrips(engine::VertexHelper& vh, float left, float right, float top, float bottom);

    engine::Ref<engine::SceneObject> targetObject;
    engine::Ref<engine::Image> targetImage;
    engine::Vector2 _margin;
    engine::Ref<engine::Sprite> targetSprite;
    engine::Ref<engine::RectTransform> lastRectTransform;
    float centerL = 0, centerR = 0, centerT = 0, centerB = 0;
    float scaleX = 0, scaleY = 0;
    bool initialized = false;
    std::unique_ptr<engine::Material> _ownMaterial;  // made from the shader when none is assigned
};

}  // namespace QuaverUtil
