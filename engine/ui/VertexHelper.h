#pragma once
// engine::VertexHelper: the mesh builder that a graphic's mesh generation fills: vertices in the
// graphic's local space (canvas units) and triangles as index triples.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UIVertex.h"

namespace engine {

class VertexHelper {
public:
    void Clear();
    int CurrentVertCount() const { return static_cast<int>(_vertices.size()); }
    int CurrentIndexCount() const { return static_cast<int>(_indices.size()); }

    void AddVert(Vector3 position, Color32 color, Vector4 uv0);
    void AddVert(Vector3 position, Color32 color, Vector2 uv0) {
        AddVert(position, color, {uv0.x, uv0.y, 0, 0});
    }
    void AddVert(const UIVertex& vertex) { _vertices.push_back(vertex); }
    /// Adds a triangle of three vertices added before; throws std::out_of_range naming the index
    /// when one is not.
    void AddTriangle(int a, int b, int c);
    /// Adds a quad: four vertices (in order around it) and the triangles (0, 1, 2) and (2, 3, 0).
    void AddQuad(const UIVertex (&corners)[4]);

    /// Vertex `index`; throws std::out_of_range past the end.
    const UIVertex& GetVertex(int index) const { return _vertices.at(static_cast<size_t>(index)); }
    void SetVertex(int index, const UIVertex& vertex) { _vertices.at(static_cast<size_t>(index)) = vertex; }

    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

private:
    std::vector<UIVertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace engine
