#pragma once
// engine::Mesh: triangle geometry in model space (positions, normals, texture coordinates and
// 32-bit indices). The GL backend uploads a mesh when its Version changes. Built-in meshes (box,
// cylinder, screw) live for the whole process and can be looked up by name.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/DrawSerial.h"

namespace engine {

class Mesh : public Object {
public:
    ENGINE_OBJECT_TYPE(Mesh)

    explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}
    ~Mesh() override;

    /// A built-in mesh: "Box" (1 x 1 x 1), "Cylinder" (radius 0.5, height 1 along Y), "Screw"
    /// (head up, along Y); none for any other name.
    static Ref<Mesh> Builtin(std::string_view name);

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& Uv() const { return _uv; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

    /// Replaces the geometry. Normals and uv must be empty or match the vertex count, and every index
    /// must name a vertex; otherwise std::invalid_argument naming the mesh is thrown and nothing changes.
    void SetGeometry(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<Vector2> uv,
                     std::vector<uint32_t> indices);

    /// Appends `other` transformed by `transform` (normals by its rotation part).
    void Append(const Mesh& other, const Matrix4x4& transform);

    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }
    /// Axis-aligned bounds in model space (min, max); zero for an empty mesh.
    Vector3 BoundsMin() const { return _boundsMin; }
    Vector3 BoundsMax() const { return _boundsMax; }

    unsigned Version() const { return _version; }
    /// Creation order among render assets: draws that tie on their shader rank by it.
    uint64_t DrawSerial() const { return _drawSerial; }

private:
    void UpdateBounds();

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<uint32_t> _indices;
    Vector3 _boundsMin, _boundsMax;
    unsigned _version = 1;
    uint64_t _drawSerial = NextDrawSerial();
};

}  // namespace engine
