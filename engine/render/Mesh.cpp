/*
 * Holds the checks and updates behind a mesh's geometry. SetGeometry replaces the arrays after
 * validating them, Append merges another mesh into them, and both finish by recomputing the bounds
 * and raising the version that tells a backend to upload again. Builtin serves shared meshes made
 * by the primitives on the first call.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/render/DrawStampsInternal.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {

Mesh::~Mesh() {
    ++detail::DrawStamps::AssetsReleased;
}

Ref<Mesh> Mesh::Builtin(std::string_view name) {
    // Built once and never freed: renderers and backends refer to them for the whole run.
    static const auto* builtins = [] {
        // The std::less<> comparator lets find take a string_view without building a std::string.
        auto* map = new std::map<std::string, Mesh*, std::less<>>();
        auto add = [&](const char* key, std::unique_ptr<Mesh> mesh) {
            mesh->SetName(key);
            (*map)[key] = mesh.release();
        };
        add("Box", primitives::CreateBox());
        add("Cylinder", primitives::CreateCylinder());
        add("Screw", primitives::CreateScrew());
        return map;
    }();
    auto it = builtins->find(name);
    return it == builtins->end() ? Ref<Mesh>() : Ref<Mesh>(it->second);
}

void Mesh::SetGeometry(std::vector<Vector3> vertices, std::vector<Vector3> normals, std::vector<Vector2> uv,
                       std::vector<uint32_t> indices) {
    // The checks below finish before the first move, so a throw leaves the old geometry whole.
    // With no vertices, a single index is enough to throw.
    const size_t n = vertices.size();
    if ((!normals.empty() && normals.size() != n) || (!uv.empty() && uv.size() != n)) {
        throw std::invalid_argument("Mesh '" + Name() + "': normals and uv must match the " +
                                    std::to_string(n) + " vertices");
    }
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("Mesh '" + Name() + "': the index count is not a multiple of 3");
    }
    for (uint32_t index : indices) {
        if (index >= n) {
            throw std::invalid_argument("Mesh '" + Name() + "': index " + std::to_string(index) +
                                        " is past the " + std::to_string(n) + " vertices");
        }
    }
    _vertices = std::move(vertices);
    _normals = std::move(normals);
    _uv = std::move(uv);
    _indices = std::move(indices);
    UpdateBounds();
    ++_version;
}

void Mesh::Append(const Mesh& other, const Matrix4x4& transform) {
    const auto base = static_cast<uint32_t>(_vertices.size());
    // Normals survive only if both meshes have one per vertex; otherwise those already here are
    // dropped, since a partly filled array would not match the vertices. An empty mesh passes as 0
    // == 0, so the first append keeps what `other` has. The uv follow the same rule.
    const bool keepNormals =
        _normals.size() == _vertices.size() && other._normals.size() == other._vertices.size();
    const bool keepUv = _uv.size() == _vertices.size() && other._uv.size() == other._vertices.size();
    if (!keepNormals)
        _normals.clear();
    if (!keepUv)
        _uv.clear();
    for (size_t i = 0; i < other._vertices.size(); ++i) {
        _vertices.push_back(transform.MultiplyPoint(other._vertices[i]));
        if (keepNormals)
            _normals.push_back(transform.MultiplyVector(other._normals[i]).Normalized());
        if (keepUv)
            _uv.push_back(other._uv[i]);
    }
    // Indices shift past the vertices that were here before: with 4 of them, index 2 becomes 6.
    for (uint32_t index : other._indices)
        _indices.push_back(base + index);
    UpdateBounds();
    ++_version;
}

void Mesh::UpdateBounds() {
    if (_vertices.empty()) {
        _boundsMin = _boundsMax = {};
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the bounds of a mesh
    // that lies away from it.
    _boundsMin = _boundsMax = _vertices.front();
    for (const Vector3& v : _vertices) {
        _boundsMin = {std::min(_boundsMin.x, v.x), std::min(_boundsMin.y, v.y), std::min(_boundsMin.z, v.z)};
        _boundsMax = {std::max(_boundsMax.x, v.x), std::max(_boundsMax.y, v.y), std::max(_boundsMax.z, v.z)};
    }
}

}  // namespace engine
