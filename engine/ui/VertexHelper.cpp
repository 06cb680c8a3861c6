/*
 * Collects vertices and triangle indices in two growing lists; triangles refer to vertices by
 * position, so the vertices must be added first.
 */
#include "engine/ui/VertexHelper.h"

#include <stdexcept>
#include <string>

namespace engine {

void VertexHelper::Clear() {
    _vertices.clear();
    _indices.clear();
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
    _vertices.push_back({position, color, uv0});
}

// Checks all three indices before storing them, so a throw leaves the index list unchanged.
void VertexHelper::AddTriangle(int a, int b, int c) {
    for (int index : {a, b, c}) {
        if (index < 0 || index >= CurrentVertCount()) {
            throw std::out_of_range("Triangle index " + std::to_string(index) + " is not one of the " +
                                    std::to_string(CurrentVertCount()) + " vertices");
        }
    }
    _indices.insert(_indices.end(),
                    {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
}

void VertexHelper::AddQuad(const UIVertex (&corners)[4]) {
    // Taken before the corners are added: with 4 vertices present, the triangles are (4, 5, 6) and
    // (6, 7, 4).
    const int base = CurrentVertCount();
    for (const UIVertex& v : corners)
        _vertices.push_back(v);
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
}

}  // namespace engine
