/*
 * Generates meshes by filling vertex, normal, uv and index arrays and handing them to
 * Mesh::SetGeometry, which validates them. Surfaces that meet at a hard edge get their own copies
 * of the shared positions, because a vertex holds just one normal. The screw is assembled from
 * cylinders and boxes with Mesh::Append. The plate and the soft shadow both trace a rounded
 * outline with RoundedRim, then join rings of vertices through Builder's fans and bands.
 */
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
    // In each row the cross product of v and u equals n, which gives the six faces the same
    // winding relative to their normals. Keep this when changing an axis.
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
            // The corner is built on a cube reaching from -1 to 1 and then scaled by the half
            // size. The uv come from the same signs, so corner (-1, 1) gets uv (0, 1).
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
    // Fewer than 3 segments would enclose no volume.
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
        // Column i holds its bottom vertex at 2i and its top vertex at 2i + 1, so b + 2 and b + 3
        // belong to the next column.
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
            // Caps do not repeat the first rim vertex, so the modulo closes the fan: with 16
            // segments, i = 15 joins rim vertex 15 to rim vertex 0.
            const uint32_t b = centre + 1 + static_cast<uint32_t>((i + 1) % segments);
            // The two caps face opposite ways, so their triangles run in opposite orders.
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
        // Rings sit at y 0.2, 0.04, -0.12 and -0.28, each reaching 0.06 beyond the shaft's radius.
        const float y = 0.2f - 0.16f * static_cast<float>(i);
        screw->Append(*CreateCylinder(0.24f, 0.05f, 16), place({0, y, 0}, Vector3::One()));
    }
    return screw;
}

namespace {

/// Points around a rounded rectangle of half size (hx, hy) and corner radius r, counter-clockwise
/// from the right side, each with its outward normal in the XY plane.
struct RimPoint {
    Vector2 At, Out;
};
// Walks four quarter arcs and returns 4 * (segments + 1) points. Neighbouring arcs end and start
// with the same normal, so the straight side between them is flat. With hx 2, hy 1 and r 0.5 the
// first centre is (1.5, 0.5) and the first point (2, 0.5). Needs segments of at least 1, since it
// divides by it, and r no larger than hx or hy.
std::vector<RimPoint> RoundedRim(float hx, float hy, float r, int segments) {
    std::vector<RimPoint> rim;
    const Vector2 centres[4] = {
        {hx - r, hy - r}, {-(hx - r), hy - r}, {-(hx - r), -(hy - r)}, {hx - r, -(hy - r)}};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= segments; ++k) {
            const float a = (static_cast<float>(c) + static_cast<float>(k) / static_cast<float>(segments)) *
                            std::numbers::pi_v<float> * 0.5f;
            const Vector2 out{std::cos(a), std::sin(a)};
            rim.push_back({centres[c] + out * r, out});
        }
    }
    return rim;
}

// Collects geometry for one mesh. Add pushes to the three vertex arrays together, which keeps
// their lengths equal as SetGeometry demands, and returns the index that Fan and Band work with.
// Make moves the arrays out, so it comes last.
struct Builder {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;

    uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    /// A fan over a convex outline, seen from the side its normal points to when `flip` is false.
    void Fan(const std::vector<uint32_t>& ring, uint32_t centre, bool flip) {
        for (size_t i = 0; i < ring.size(); ++i) {
            const uint32_t a = ring[i], b = ring[(i + 1) % ring.size()];
            if (flip)
                indices.insert(indices.end(), {centre, b, a});
            else
                indices.insert(indices.end(), {centre, a, b});
        }
    }
    /// Quads between two rings of equal length.
    void Band(const std::vector<uint32_t>& inner, const std::vector<uint32_t>& outer) {
        // Vertex i of one ring is paired with vertex i of the other, so both must follow the
        // outline in the same order; the modulo joins the last pair to the first.
        for (size_t i = 0; i < inner.size(); ++i) {
            const size_t j = (i + 1) % inner.size();
            indices.insert(indices.end(), {inner[i], outer[i], outer[j], outer[j], inner[j], inner[i]});
        }
    }
    std::unique_ptr<Mesh> Make(const char* name) {
        auto mesh = std::make_unique<Mesh>(name);
        mesh->SetGeometry(std::move(vertices), std::move(normals), std::move(uv), std::move(indices));
        return mesh;
    }
};

// Maps -hx..hx and -hy..hy to 0..1; with hx 1, x = 0.5 gives 0.75. The half sizes must not be
// zero.
Vector2 PlateUv(Vector2 p, float hx, float hy) {
    return {p.x / (2 * hx) + 0.5f, p.y / (2 * hy) + 0.5f};
}

}  // namespace

std::unique_ptr<Mesh> CreatePlate(Vector3 size, float corner, float bevel, int cornerSegments) {
    const float hx = std::max(std::fabs(size.x) * 0.5f, 1e-4f),
                hy = std::max(std::fabs(size.y) * 0.5f, 1e-4f);
    const float hz = std::max(std::fabs(size.z) * 0.5f, 1e-4f);
    // The lower limit on the half sizes keeps this clamp's range valid, as its upper bound cannot
    // fall below 1e-4.
    const float r = std::clamp(corner, 1e-4f, std::min(hx, hy));
    // Staying below r keeps the inset corners from collapsing to a point, and staying within hz
    // stops the bevel at mid-depth. For r 0.1, hz 0.1 and a requested bevel of 0.3, b becomes
    // 0.0999.
    const float b = std::clamp(bevel, 0.0f, std::min(r * 0.999f, hz));
    const int segments = std::max(cornerSegments, 1);
    const std::vector<RimPoint> outer = RoundedRim(hx, hy, r, segments);
    Builder m;
    const float front = -hz, bevelEnd = -hz + b;
    // Front face, inset by the bevel.
    std::vector<uint32_t> face, bevelIn, bevelOut, sideFront, sideBack, back;
    const Vector3 toCamera{0, 0, -1};
    const uint32_t faceCentre = m.Add({0, 0, front}, toCamera, {0.5f, 0.5f});
    for (const RimPoint& p : outer) {
        const Vector2 in = p.At - p.Out * b;
        face.push_back(m.Add({in.x, in.y, front}, toCamera, PlateUv(in, hx, hy)));
    }
    // The bevel: from the front face's outline out and back to the full outline.
    for (const RimPoint& p : outer) {
        // The bevel goes inward and back by the same distance b, so its slope is 45 degrees and
        // its normal weighs the outward and forward directions equally.
        const Vector3 n = Vector3{p.Out.x, p.Out.y, -1}.Normalized();
        const Vector2 in = p.At - p.Out * b;
        bevelIn.push_back(m.Add({in.x, in.y, front}, n, PlateUv(in, hx, hy)));
        bevelOut.push_back(m.Add({p.At.x, p.At.y, bevelEnd}, n, PlateUv(p.At, hx, hy)));
    }
    // The side wall, then the back face.
    for (const RimPoint& p : outer) {
        const Vector3 n{p.Out.x, p.Out.y, 0};
        sideFront.push_back(m.Add({p.At.x, p.At.y, bevelEnd}, n, PlateUv(p.At, hx, hy)));
        sideBack.push_back(m.Add({p.At.x, p.At.y, hz}, n, PlateUv(p.At, hx, hy)));
    }
    const uint32_t backCentre = m.Add({0, 0, hz}, {0, 0, 1}, {0.5f, 0.5f});
    for (const RimPoint& p : outer)
        back.push_back(m.Add({p.At.x, p.At.y, hz}, {0, 0, 1}, PlateUv(p.At, hx, hy)));
    m.Fan(face, faceCentre, false);
    m.Band(bevelIn, bevelOut);
    m.Band(sideFront, sideBack);
    // The back reuses the front's outline order but faces the other way, hence the flip.
    m.Fan(back, backCentre, true);
    return m.Make("Plate");
}

// Builds a flat sheet at z = 0 whose uv.x carries a fade instead of a texture position: 1 across
// the rounded rectangle, falling to 0 at `blur` beyond its edge. With hx 1 and blur 0.2, a point
// at x = 1.1 on the straight right side interpolates to 0.5. A blur of zero or less leaves the
// outer band without area.
std::unique_ptr<Mesh> CreateSoftShadow(Vector2 size, float corner, float blur, int cornerSegments) {
    const float hx = std::max(std::fabs(size.x) * 0.5f, 1e-4f),
                hy = std::max(std::fabs(size.y) * 0.5f, 1e-4f);
    const float r = std::clamp(corner, 1e-4f, std::min(hx, hy));
    const float spread = std::max(blur, 0.0f);
    const std::vector<RimPoint> rim = RoundedRim(hx, hy, r, std::max(cornerSegments, 1));
    Builder m;
    const Vector3 toCamera{0, 0, -1};
    std::vector<uint32_t> inner, outer;
    const uint32_t centre = m.Add({0, 0, 0}, toCamera, {1, 0});
    for (const RimPoint& p : rim) {
        inner.push_back(m.Add({p.At.x, p.At.y, 0}, toCamera, {1, 0}));
        const Vector2 out = p.At + p.Out * spread;
        outer.push_back(m.Add({out.x, out.y, 0}, toCamera, {0, 0}));
    }
    m.Fan(inner, centre, false);
    m.Band(inner, outer);
    return m.Make("Soft Shadow");
}

}  // namespace engine::primitives
