/*
 * Stores a minimum corner and a size, and works the maximum corner and the centre out from them on
 * request, so the two corners cannot fall out of step.
 */
#pragma once
// engine::Rect: an axis-aligned rectangle by its minimum corner and size (UI units).

#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float X = 0, Y = 0, Width = 0, Height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : X(x), Y(y), Width(width), Height(height) {}

    constexpr float XMin() const { return X; }
    constexpr float YMin() const { return Y; }
    constexpr float XMax() const { return X + Width; }
    constexpr float YMax() const { return Y + Height; }
    constexpr Vector2 Min() const { return {X, Y}; }
    constexpr Vector2 Max() const { return {X + Width, Y + Height}; }
    constexpr Vector2 Size() const { return {Width, Height}; }
    constexpr Vector2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    /// Edges included.
    constexpr bool Contains(Vector2 p) const {
        // A point on the line between two touching rectangles lies in both, and a default
        // rectangle contains just the point (0, 0).
        return p.x >= X && p.x <= XMax() && p.y >= Y && p.y <= YMax();
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
