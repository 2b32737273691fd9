#include "lamp_geometry.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

struct GeometryCase {
    int boxWidth, boxHeight, textWidth, textHeight;
    LampGeometry expected;
};

class LampGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(LampGeometryTest, FillsTheBoxAndCentresTheText) {
    const GeometryCase& c = GetParam();
    const LampGeometry lamp = lampGeometry(c.boxWidth, c.boxHeight, c.textWidth, c.textHeight);
    EXPECT_EQ(lamp.left, c.expected.left);
    EXPECT_EQ(lamp.top, c.expected.top);
    EXPECT_EQ(lamp.right, c.expected.right);
    EXPECT_EQ(lamp.bottom, c.expected.bottom);
    EXPECT_EQ(lamp.textX, c.expected.textX);
    EXPECT_EQ(lamp.textY, c.expected.textY);
}

// For the layout's 17 x 17 boxes the text sits at 9 - w div 2, 7 - h div 2.
INSTANTIATE_TEST_SUITE_P(
    Boxes, LampGeometryTest,
    ::testing::Values(GeometryCase{17, 17, 6, 13, {1, 1, 16, 16, 6, 1}},
                      GeometryCase{17, 17, 7, 14, {1, 1, 16, 16, 6, 0}},
                      GeometryCase{17, 17, 0, 0, {1, 1, 16, 16, 9, 7}},
                      // Text wider than the box starts left of it rather than wrapping.
                      GeometryCase{17, 17, 20, 13, {1, 1, 16, 16, -1, 1}},
                      GeometryCase{34, 20, 6, 13, {1, 1, 33, 19, 15, 3}}));

} // namespace
} // namespace tarvel
