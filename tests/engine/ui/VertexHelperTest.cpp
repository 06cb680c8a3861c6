/*
 * Builds one triangle and checks that indices outside the added vertices are refused without
 * changing the index list, and that clearing drops vertices and indices alike.
 */
#include "engine/ui/VertexHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

namespace engine {
namespace {

TEST(VertexHelper, TrianglesMayOnlyNameAddedVertices) {
    VertexHelper vh;
    for (int i = 0; i < 3; ++i)
        vh.AddVert({float(i), 0, 0}, {255, 255, 255, 0}, Vector2{0, 0});
    vh.AddTriangle(0, 1, 2);
    EXPECT_EQ(vh.CurrentVertCount(), 3);
    EXPECT_EQ(vh.CurrentIndexCount(), 3);
    // Three vertices allow indices 0 to 2, so 3 is one past the end and -1 lies below the range.
    for (auto [a, b, c] : {std::tuple{0, 1, 3}, std::tuple{-1, 0, 1}}) {
        EXPECT_THROW(vh.AddTriangle(a, b, c), std::out_of_range);
    }
    EXPECT_EQ(vh.CurrentIndexCount(), 3) << "a refused triangle adds nothing";
    EXPECT_THROW((void)vh.GetVertex(3), std::out_of_range);
    EXPECT_TRUE(vh.GetVertex(2).Position == Vector3(2, 0, 0));
    EXPECT_EQ(vh.GetVertex(2).Uv0, (Vector4{0, 0, 0, 0}));
    vh.Clear();
    EXPECT_EQ(vh.CurrentVertCount(), 0);
    EXPECT_EQ(vh.CurrentIndexCount(), 0);
}

}  // namespace
}  // namespace engine
