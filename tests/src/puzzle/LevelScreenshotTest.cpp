// The first level as the player sees it: a frame drawn by the game binary (GL, headless), checked
// at the screen points where the level's camera projects its screws, hand slots and boards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/BuildList.h"
#include "engine/core/Camera.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/physics/HitShape.h"
#include "engine/render/PngFile.h"
#include "puzzle/Board.h"
#include "puzzle/Screw.h"
#include "src/puzzle/GameRun.h"

namespace puzzle_test {
namespace {

// The order matters for ties: LookAround keeps its votes sorted by these values, and the earlier
// one wins.
enum class Look { Red, Blue, Slot, Board, Background, Other };

// Turns a look into text, so a failed comparison prints "red" or "slot" and not a number.
const char* Name(Look look) {
    switch (look) {
        case Look::Red:
            return "red";
        case Look::Blue:
            return "blue";
        case Look::Slot:
            return "slot";
        case Look::Board:
            return "board";
        case Look::Background:
            return "background";
        case Look::Other:
            break;
    }
    return "other";
}

// Expects channels from 0 to 1. The tests run in order, and the first match wins: (0.8, 0.3, 0.2)
// also meets the board condition, so red has to come first. (0.7, 0.5, 0.3) fails red, as 0.7 is
// not above 2 * 0.5, and ends up as board.
Look Classify(float r, float g, float b) {
    const float high = std::max({r, g, b}), low = std::min({r, g, b});
    if (r > 0.35f && r > 2 * g && r > 2 * b)
        return Look::Red;
    if (b > 0.35f && b > 1.5f * r && b > 1.2f * g)
        return Look::Blue;
    if (r > 0.35f && r > g && g > b && high - low > 0.15f)
        return Look::Board;
    // Near-grey of middle brightness. The lower limit keeps the background out: its channels
    // differ by only 0.07, but their mean is 0.16.
    if (high - low < 0.12f && (r + g + b) / 3 > 0.2f && (r + g + b) / 3 < 0.5f)
        return Look::Slot;
    if (std::fabs(r - 0.13f) < 0.03f && std::fabs(g - 0.15f) < 0.03f && std::fabs(b - 0.2f) < 0.03f)
        return Look::Background;
    return Look::Other;
}

/// The most common look in a 5 x 5 grid of pixels, 6 px apart, around a screen point.
Look LookAround(const engine::PngImage& image, engine::Vector3 screen) {
    std::map<Look, int> votes;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // Samples reach 12 px to each side; clamping keeps those beyond the edge inside the
            // pixel buffer by repeating border pixels.
            const int x = std::clamp(static_cast<int>(screen.x) + dx * 6, 0, image.Width - 1);
            const int y = std::clamp(static_cast<int>(screen.y) + dy * 6, 0, image.Height - 1);
            // Four bytes per pixel, row by row: at width 1080, pixel (10, 2) starts at (2 * 1080 +
            // 10) * 4 = 8680. Screen y is used directly as the row number. Alpha is ignored.
            const uint8_t* p = &image.Rgba[(static_cast<size_t>(y) * image.Width + x) * 4];
            ++votes[Classify(static_cast<float>(p[0]) / 255.0f, static_cast<float>(p[1]) / 255.0f,
                             static_cast<float>(p[2]) / 255.0f)];
        }
    }
    // max_element returns the first of equal maxima, so a tie goes to the look declared earlier.
    return std::max_element(votes.begin(), votes.end(), [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
}

TEST(LevelScreenshot, ScrewsHandAndBoardsAreWhereTheCameraShowsThem) {
    ScratchFolder folder;
    const GameRun run =
        RunLevel(1, {}, "--seconds 0.5 --screenshot-dir " + folder.Path().string(), folder.Path());
    ASSERT_EQ(run.Status, 0) << run.Err;
    const engine::PngImage image = engine::LoadPng((folder.Path() / "end.png").string());

    // The same level in this process, for its camera and its objects' world positions.
    engine::Runtime runtime;
    // Taken from the picture itself, so that projected points are pixel positions in it.
    runtime.SetScreenSize(image.Width, image.Height);
    runtime.SetBuildList(
        engine::BuildList::Load(std::filesystem::path(SCREW_ASSETS_DIR) / "build.json").Sources());
    runtime.LoadScene(1);
    // The picture is from 0.5 s into the run while this copy has made one step, so the comparison
    // relies on an untouched level standing still.
    runtime.Step(1.0f / 60);
    const engine::Camera& camera = *engine::Camera::Main();
    auto look = [&](engine::Vector3 world) { return LookAround(image, camera.WorldToScreenPoint(world)); };

    const auto screws = engine::FindAll<Screw>();
    // A fixed count, so that a missing screw fails here and doesn't just shorten the loop.
    ASSERT_EQ(screws.size(), 6u);
    std::vector<engine::Vector3> screwPoints;
    for (const auto& screw : screws) {
        const engine::Vector3 at = screw->GetTransform().Position();
        screwPoints.push_back(at);
        // Level 1 is expected to hold two colours; a screw that isn't red must look blue.
        EXPECT_STREQ(Name(look(at)), screw->ScrewColor() == ScrewColor::Red ? "red" : "blue")
            << screw->Owner().Name();
    }

    engine::Transform& hand = runtime.ActiveScene().FindObject("Hand")->GetTransform();
    int slots = 0;
    for (engine::Transform* slot : hand.Children()) {
        if (slot->Owner().Name().rfind("Slot", 0) != 0)
            continue;
        ++slots;
        EXPECT_STREQ(Name(look(slot->Position())), "slot") << slot->Owner().Name();
    }
    EXPECT_EQ(slots, 5);
    // A control point: it shows that the slot look ends outside the hand and doesn't fill the area
    // around it.
    EXPECT_STREQ(Name(look(hand.Position() + engine::Vector3{0, 1.0f, 0})), "background") << "above the hand";

    // Each board shows at the point of its box farthest from every screw.
    for (const auto& board : engine::FindAll<Board>()) {
        const engine::Bounds box = board->GetComponent<engine::BoxHitShape>()->Bounds();
        engine::Vector3 best;
        // Below any distance, so the first sampled point is always accepted.
        float bestDistance = -1;
        // Samples a 0.1 grid, kept 0.2 inside the box so that the pixels around the point still
        // fall on the board. A box from -1 to 1 is sampled from -0.8 to about 0.8; one no wider
        // than 0.4 yields no samples.
        for (float x = box.Min().x + 0.2f; x < box.Max().x - 0.2f; x += 0.1f) {
            for (float y = box.Min().y + 0.2f; y < box.Max().y - 0.2f; y += 0.1f) {
                // Distance in x and y to the closest screw, with depth ignored because the camera
                // looks along z. Keeping the largest of these minima finds the spot least likely
                // to be covered by a screw.
                float nearest = 1e9f;
                for (const engine::Vector3& s : screwPoints)
                    nearest = std::min(nearest, std::hypot(s.x - x, s.y - y));
                if (nearest > bestDistance) {
                    bestDistance = nearest;
                    best = {x, y, box.Center.z};
                }
            }
        }
        EXPECT_STREQ(Name(look(best)), "board") << board->Owner().Name();
    }
}

}  // namespace
}  // namespace puzzle_test
