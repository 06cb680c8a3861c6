// Taps land on what the player sees: for every shipped level, a grid of screen points over each
// drawn screw head, and a ring of points on what lies just around it, are tapped through the game
// binary's headless runner; each press must reach the object drawn in front at that point. What is
// drawn comes from the renderers' own meshes seen through the level's camera, not from the hit
// shapes. Game time stands still (time scale 0), so a taken screw stays where it was drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/BuildList.h"
#include "engine/core/Camera.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "puzzle/Board.h"
#include "puzzle/Screw.h"
#include "src/puzzle/GameRun.h"

namespace puzzle_test {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr int Width = 1080, Height = 1920;
constexpr float Inside = 3;  // px: head points lie this far inside the drawn outline
constexpr float Around = 8;  // px: ring points lie this far outside it ...
constexpr float Reach = 24;  // px: ... and no farther than this
constexpr float Clear = 8;   // px: points this close to another outline are ambiguous and skipped
// (a hit disc is round; the head it covers is drawn a little narrower along its tilt)

float Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// The convex outline of what a renderer set draws, in screen pixels, counter-clockwise.
struct Outline {
    std::vector<Vector2> Corners;
    float Depth = 0;  // the nearest drawn point's distance from the camera plane (world z)
    std::string Object;

    /// Signed distance: positive inside, negative outside (exact outside, by edges inside).
    float Distance(Vector2 p) const {
        const size_t n = Corners.size();
        float inside = std::numeric_limits<float>::max();
        float outside = std::numeric_limits<float>::max();
        bool out = false;
        for (size_t i = 0; i < n; ++i) {
            const Vector2 a = Corners[i], b = Corners[(i + 1) % n];
            const float length = std::hypot(b.x - a.x, b.y - a.y);
            const float d = Cross(a, b, p) / length;
            inside = std::min(inside, d);
            out |= d < 0;
            const float t = std::clamp(
                ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (length * length), 0.0f, 1.0f);
            outside = std::min(outside, std::hypot(a.x + t * (b.x - a.x) - p.x, a.y + t * (b.y - a.y) - p.y));
        }
        return out ? -outside : inside;
    }
    Vector2 Centre() const {
        Vector2 sum;
        for (const Vector2& c : Corners)
            sum = sum + c;
        return sum * (1.0f / static_cast<float>(Corners.size()));
    }
};

std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
    std::sort(points.begin(), points.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

/// What the renderers under `object` draw in front of the plane z = `behind` (a screw's shaft
/// inside its board is hidden by the board).
Outline OutlineOf(const engine::SceneObject& object, const engine::Camera& camera, float behind) {
    Outline outline;
    outline.Object = object.Name();
    outline.Depth = std::numeric_limits<float>::max();
    std::vector<Vector2> points;
    for (const auto& renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Mesh* mesh = renderer->DrawnMesh();
        const auto material = renderer->SharedMaterial();
        // A blended draw (a board's soft shadow) is no part of the object a finger sees.
        if (!mesh || !material || material->GetShader()->Definition().AlphaBlend)
            continue;
        const engine::Matrix4x4 world = renderer->GetTransform().LocalToWorldMatrix();
        auto add = [&](Vector3 w) {
            const Vector3 s = camera.WorldToScreenPoint(w);
            points.push_back({s.x, s.y});
            outline.Depth = std::min(outline.Depth, w.z);
        };
        // Every vertex in front of the plane, and where each triangle edge crosses it.
        const auto& vertices = mesh->Vertices();
        const auto& indices = mesh->Indices();
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            for (int e = 0; e < 3; ++e) {
                const Vector3 a = world.MultiplyPoint(vertices[indices[t + static_cast<size_t>(e)]]);
                const Vector3 b =
                    world.MultiplyPoint(vertices[indices[t + static_cast<size_t>((e + 1) % 3)]]);
                if (a.z <= behind)
                    add(a);
                if ((a.z < behind) != (b.z < behind))
                    add(a + (b - a) * ((behind - a.z) / (b.z - a.z)));
            }
        }
    }
    outline.Corners = ConvexHull(std::move(points));
    return outline;
}

struct Probe {
    Vector2 Point;
    std::string Expected;  // the object drawn in front there
    int Screw;             // the screw the probe was made for
    bool OnHead;           // over its head (else around it)
};

struct Figures {
    int HeadPoints = 0, HeadTaken = 0, BehindPoints = 0, BehindTaken = 0, RingPoints = 0, RingTaken = 0,
        Covered = 0, CoveredTapped = 0;
    int Wrong = 0;
};

class TapGridTest : public ::testing::TestWithParam<int> {};

TEST_P(TapGridTest, TapsReachTheObjectDrawnUnderThem) {
    const int level = GetParam();
    engine::Runtime runtime;
    runtime.SetScreenSize(Width, Height);
    runtime.SetBuildList(
        engine::BuildList::Load(std::filesystem::path(SCREW_ASSETS_DIR) / "build.json").Sources());
    runtime.LoadScene(level);
    runtime.Step(1.0f / 60);
    const engine::Camera& camera = *engine::Camera::Main();

    std::vector<Outline> drawn;  // screws first, in name order, then boards
    std::vector<engine::Ref<Screw>> screws = engine::FindAll<Screw>();
    std::sort(screws.begin(), screws.end(),
              [](const auto& a, const auto& b) { return a->Owner().Name() < b->Owner().Name(); });
    const auto boards = engine::FindAll<Board>();
    drawn.reserve(screws.size() + boards.size());
    for (const auto& screw : screws)
        drawn.push_back(OutlineOf(screw->Owner(), camera, screw->GetTransform().Position().z + 1e-3f));
    for (const auto& board : boards)
        drawn.push_back(OutlineOf(board->Owner(), camera, std::numeric_limits<float>::max()));

    // The object drawn in front at p; ambiguous when p lies within `margin` of another outline.
    auto front = [&](Vector2 p, size_t skip, bool& ambiguous, float margin = Clear) {
        const Outline* best = nullptr;
        ambiguous = false;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const float d = drawn[i].Distance(p);
            if (i != skip && std::fabs(d) < margin)
                ambiguous = true;
            if (d >= 0 && (!best || drawn[i].Depth < best->Depth))
                best = &drawn[i];
        }
        return best ? best->Object : std::string();
    };

    std::vector<Probe> probes;
    std::vector<bool> hidden;  // per screw: no point of its head is drawn in front
    Figures figures;
    for (size_t s = 0; s < screws.size(); ++s) {
        const Outline& head = drawn[s];
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const Vector2& c : head.Corners) {
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        }
        bool visible = false;
        for (float y = minY + Inside; y <= maxY - Inside; y += (maxY - minY) / 8) {
            for (float x = minX + Inside; x <= maxX - Inside; x += (maxX - minX) / 8) {
                bool ambiguous = false;
                const std::string expected = front({x, y}, s, ambiguous);
                if (head.Distance({x, y}) < Inside || ambiguous)
                    continue;
                probes.push_back({{x, y}, expected, static_cast<int>(s), true});
                visible |= expected == head.Object;
            }
        }
        hidden.push_back(!visible);
        figures.Covered += visible ? 0 : 1;
        // A hidden screw must not be reachable anywhere near where it sits.
        if (!visible) {
            const Vector3 pivot = camera.WorldToScreenPoint(screws[s]->GetTransform().Position());
            const float span = static_cast<float>(Height) / (2 * camera.OrthographicSize);  // one unit
            for (int gy = -12; gy <= 12; ++gy) {
                for (int gx = -12; gx <= 12; ++gx) {
                    const Vector2 p{pivot.x + span * 0.06f * static_cast<float>(gx),
                                    pivot.y + span * 0.06f * static_cast<float>(gy)};
                    bool ambiguous = false;
                    const std::string expected = front(p, s, ambiguous, Around);
                    if (!ambiguous && expected != head.Object)
                        probes.push_back({p, expected, static_cast<int>(s), true});
                }
            }
        }
        // The ring: from the centre outward, the first point Around px outside the outline.
        const Vector2 centre = head.Centre();
        for (int k = 0; k < 16; ++k) {
            const float angle = static_cast<float>(k) * 3.14159265f / 8;
            const Vector2 direction{std::cos(angle), std::sin(angle)};
            for (float r = 0; r < 400; r += 0.5f) {
                const Vector2 p = centre + direction * r;
                if (-head.Distance(p) < Around)
                    continue;
                bool ambiguous = false;
                const std::string expected = front(p, s, ambiguous);
                if (!ambiguous && -head.Distance(p) <= Reach && !expected.empty())
                    probes.push_back({p, expected, static_cast<int>(s), false});
                break;
            }
        }
    }

    // Every press through the runner, two frames apart, with game time stopped.
    ScratchFolder folder;
    {
        std::ofstream input(folder.Path() / "grid.json");
        input << R"([{"t": 0, "do": "timescale", "value": 0})";
        for (size_t i = 0; i < probes.size(); ++i)
            input << ",\n"
                  << R"({"t": )" << 0.05 + 0.04 * static_cast<double>(i) << R"(, "do": "tap", "x": )"
                  << probes[i].Point.x << R"(, "y": )" << probes[i].Point.y << "}";
        input << "\n]\n";
    }
    const std::filesystem::path repository = std::filesystem::path(SCREW_ASSETS_DIR).parent_path();
    const std::string command = "cd " + repository.string() + " && " + tests::EmulatorPrefix() +
                                SCREW_PLAY_BINARY + " --headless --dt 0.02 --build-index " +
                                std::to_string(level) + " --input " + (folder.Path() / "grid.json").string() +
                                " --seconds " +
                                std::to_string(0.2 + 0.04 * static_cast<double>(probes.size())) +
                                " --trace " + (folder.Path() / "trace.jsonl").string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> taken;
    std::ifstream trace(folder.Path() / "trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const TraceLine parsed = ParseTraceLine(line);
        if (parsed.Ev == "pointer-down")
            taken.push_back(parsed.Object);
    }
    ASSERT_EQ(taken.size(), probes.size());

    std::vector<bool> coveredTapped(screws.size(), false);
    for (size_t i = 0; i < probes.size(); ++i) {
        const Probe& probe = probes[i];
        const std::string& screw = drawn[static_cast<size_t>(probe.Screw)].Object;
        if (probe.OnHead) {
            figures.HeadPoints += probe.Expected == screw;
            figures.HeadTaken += probe.Expected == screw && taken[i] == screw;
            figures.BehindPoints += probe.Expected != screw;
            figures.BehindTaken += probe.Expected != screw && taken[i] == screw;
            if (hidden[static_cast<size_t>(probe.Screw)] && taken[i] == screw)
                coveredTapped[static_cast<size_t>(probe.Screw)] = true;
        } else {
            ++figures.RingPoints;
            figures.RingTaken += taken[i] == screw;
        }
        if (taken[i] != probe.Expected) {
            if (++figures.Wrong <= 12)
                ADD_FAILURE() << (probe.OnHead ? "over " : "around ") << screw << " at (" << probe.Point.x
                              << ", " << probe.Point.y << "): drawn in front is \"" << probe.Expected
                              << "\", the press reached \"" << taken[i] << "\"";
        }
    }
    for (bool tapped : coveredTapped)
        figures.CoveredTapped += tapped;
    std::cout << "level " << level << ": " << figures.HeadTaken << " of " << figures.HeadPoints
              << " points over visible heads take their screw; " << figures.RingTaken << " of "
              << figures.RingPoints << " points around them take it; " << figures.BehindTaken << " of "
              << figures.BehindPoints << " points where a board hides a head take the screw; "
              << figures.CoveredTapped << " of " << figures.Covered << " hidden screws can be tapped\n";
    EXPECT_EQ(figures.Wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, TapGridTest, ::testing::Range(1, 11),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace puzzle_test
