#pragma once
// What one frame asks a render backend to draw. Kept by RenderService from frame to frame and
// updated where something changed; every pointer stays valid for the duration of
// RenderBackend::Render only.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UIVertex.h"

namespace engine {

class Component;
class Material;
class Mesh;
class Renderer;
class Texture;

/// One mesh drawn with one material. The frame lists these sorted by shader, material and mesh,
/// so a backend can set each material's state once and draw runs of one mesh instanced.
struct MeshDraw {
    const Mesh* DrawnMesh = nullptr;
    const Material* DrawnMaterial = nullptr;
    const Renderer* Owner = nullptr;
    Matrix4x4 Model;
};

/// One UI graphic's geometry, in draw order (later draws are on top). Vertices are in the graphic's
/// local space; `Model` takes them to screen pixels (origin bottom-left).
struct OverlayDraw {
    const UIVertex* Vertices = nullptr;
    size_t VertexCount = 0;
    const uint32_t* Indices = nullptr;
    size_t IndexCount = 0;
    Matrix4x4 Model;
    const Material* DrawnMaterial = nullptr;
    /// Sampled as _MainTex instead of the material's own texture when set.
    const Texture* MainTexture = nullptr;
    const Component* Owner = nullptr;
};

struct RenderFrame {
    int Width = 0, Height = 0;  // screen pixels
    bool HasCamera = false;
    Matrix4x4 View, Projection;
    Color ClearColor = Color::Black();
    Vector3 LightDirection{-0.3f, 0.8f, -0.5f};  // towards the light
    Color LightColor{0.85f, 0.85f, 0.85f, 1};
    Color AmbientColor{0.35f, 0.35f, 0.35f, 1};
    std::vector<MeshDraw> Meshes;
    /// Stamps that let a backend keep what it derived from the mesh draws of the frame before:
    /// `MeshListVersion` grows whenever the list changes other than in its model matrices (a draw
    /// added, removed, re-ordered, or its mesh or material replaced), `ModelsVersion` whenever a
    /// model matrix may have changed. 0 means unknown (a frame built by hand): assume everything
    /// changed.
    unsigned MeshListVersion = 0, ModelsVersion = 0;
    /// The draws (indices into `Meshes`) whose model matrix may differ from the frame whose
    /// `ModelsVersion` was `MovedSince`, with the same `MeshListVersion`; every other draw's matrix
    /// is that frame's. 0 means unknown: any matrix may differ.
    unsigned MovedSince = 0;
    std::vector<uint32_t> MovedDraws;
    std::vector<OverlayDraw> Overlay;
};

}  // namespace engine
