#include "engine/render/MeshPrimitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::primitives {

std::unique_ptr<Mesh> CreateBox(Vector3 size) {
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes; the four corners are n +- u +- v.
    struct Face {
        Vector3 n, u, v;
    };
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;
    for (const Face& f : kFaces) {
        const auto base = static_cast<uint32_t>(vertices.size());
        static constexpr float kCorner[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& c : kCorner) {
            const Vector3 p = f.n + f.u * c[0] + f.v * c[1];
            vertices.push_back(Vector3::Scale(p, h));
            normals.push_back(f.n);
            uv.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    auto mesh = std::make_unique<Mesh>("Box");
    mesh->SetGeometry(std::move(vertices), std::move(normals), std::move(uv), std::move(indices));
    return mesh;
}

std::unique_ptr<Mesh> CreateCylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float half = height * 0.5f;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;
    auto ring = [&](int i) {
        const float a =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
        return Vector3{std::cos(a), 0, std::sin(a)};
    };
    // Side: a strip of quads with smooth normals.
    for (int i = 0; i <= segments; ++i) {
        const Vector3 d = ring(i);
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        vertices.push_back({d.x * radius, -half, d.z * radius});
        vertices.push_back({d.x * radius, half, d.z * radius});
        normals.push_back(d);
        normals.push_back(d);
        uv.push_back({u, 0});
        uv.push_back({u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        const auto b = static_cast<uint32_t>(i * 2);
        indices.insert(indices.end(), {b, b + 1, b + 3, b + 3, b + 2, b});
    }
    // Caps: a fan around a centre vertex each.
    for (float side : {1.0f, -1.0f}) {
        const auto centre = static_cast<uint32_t>(vertices.size());
        vertices.push_back({0, half * side, 0});
        normals.push_back({0, side, 0});
        uv.push_back({0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const Vector3 d = ring(i);
            vertices.push_back({d.x * radius, half * side, d.z * radius});
            normals.push_back({0, side, 0});
            uv.push_back({0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f});
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            const uint32_t b = centre + 1 + static_cast<uint32_t>((i + 1) % segments);
            if (side > 0) {
                indices.insert(indices.end(), {centre, b, a});
            } else {
                indices.insert(indices.end(), {centre, a, b});
            }
        }
    }
    auto mesh = std::make_unique<Mesh>("Cylinder");
    mesh->SetGeometry(std::move(vertices), std::move(normals), std::move(uv), std::move(indices));
    return mesh;
}

std::unique_ptr<Mesh> CreateScrew() {
    auto screw = std::make_unique<Mesh>("Screw");
    auto place = [](Vector3 position, Vector3 scale) {
        return Matrix4x4::TRS(position, Quaternion::Identity(), scale);
    };
    // Head: a flat disc at the top, with two crossed slot bars standing slightly proud of it.
    screw->Append(*CreateCylinder(0.5f, 0.16f, 32), place({0, 0.42f, 0}, Vector3::One()));
    screw->Append(*CreateBox({0.7f, 0.04f, 0.1f}), place({0, 0.51f, 0}, Vector3::One()));
    screw->Append(*CreateBox({0.1f, 0.04f, 0.7f}), place({0, 0.51f, 0}, Vector3::One()));
    // Shaft with thread rings.
    screw->Append(*CreateCylinder(0.18f, 0.84f, 16), place({0, -0.08f, 0}, Vector3::One()));
    for (int i = 0; i < 4; ++i) {
        const float y = 0.2f - 0.16f * static_cast<float>(i);
        screw->Append(*CreateCylinder(0.24f, 0.05f, 16), place({0, y, 0}, Vector3::One()));
    }
    return screw;
}

}  // namespace engine::primitives
