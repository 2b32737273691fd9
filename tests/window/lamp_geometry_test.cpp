#include "lamp_geometry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarvel {
namespace {

struct GeometryCase {
    const char* name;
    int boxWidth, boxHeight, textWidth, textHeight;
    LampGeometry expected;
};

void PrintTo(const GeometryCase& c, std::ostream* out) {
    *out << c.name;
}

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
    ::testing::Values(GeometryCase{"Text6x13", 17, 17, 6, 13, {1, 1, 16, 16, 6, 1}},
                      GeometryCase{"Text7x14", 17, 17, 7, 14, {1, 1, 16, 16, 6, 0}},
                      GeometryCase{"NoText", 17, 17, 0, 0, {1, 1, 16, 16, 9, 7}},
                      // Text wider than the box starts left of it rather than wrapping.
                      GeometryCase{"TextWiderThanTheBox", 17, 17, 20, 13, {1, 1, 16, 16, -1, 1}},
                      GeometryCase{"WiderBox", 34, 20, 6, 13, {1, 1, 33, 19, 15, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// The layout's lamp, (1, 1) to (16, 16) with an 8 x 8 corner ellipse, worked out by hand:
// pixel centres inside a circle of radius 4 at each corner. The edge rows start two pixels
// in, the next rows one; the outline is one pixel wide and steps diagonally round a corner.
TEST(LampBands, LayoutLampAtRatioOne) {
    const std::vector<LampBand> expected = {
        {1, 2, 3, 14, 8, 8},    // top edge: all outline
        {2, 3, 2, 15, 3, 14},   // outline at x = 2 and 14
        {3, 14, 1, 16, 2, 15},  // the straight sides
        {14, 15, 2, 15, 3, 14}, // mirrors row 2
        {15, 16, 3, 14, 8, 8},  // bottom edge
    };
    EXPECT_EQ(lampBands(1, 1, 16, 16, 8, 8), expected);
}

// At a ratio of 2 the same lamp in device pixels: twice the size and a corner ellipse of 16.
// Row j of the corner starts at the first i with (15 - 2i)^2 + (15 - 2j)^2 <= 16^2.
TEST(LampBands, LayoutLampAtRatioTwo) {
    const std::vector<LampBand> bands = lampBands(2, 2, 32, 32, 16, 16);
    std::vector<int> insets; // how far each row of the top corner starts in
    for (const LampBand& band : bands) {
        for (int y = band.top; y < band.bottom && y < 2 + 8; ++y) {
            insets.push_back(band.left - 2);
        }
    }
    EXPECT_EQ(insets, (std::vector<int>{5, 3, 2, 1, 1, 0, 0, 0}));
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands.front().top, 2);
    EXPECT_EQ(bands.back().bottom, 32);
}

// Whatever the size, each row mirrors its partner from the bottom and is centred left to
// right; the fill lies inside the outline, which is never wider than a step of the corner.
TEST(LampBands, MirrorsAndOutlinesAnySize) {
    for (const auto& [width, height, ellipse] :
         {std::tuple{15, 15, 8}, {30, 30, 16}, {16, 9, 8}, {9, 16, 8}, {3, 3, 8}, {20, 20, 0}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", ellipse " +
                     std::to_string(ellipse));
        std::vector<LampBand> rows;
        for (const LampBand& band : lampBands(0, 0, width, height, ellipse, ellipse)) {
            for (int y = band.top; y < band.bottom; ++y) {
                rows.push_back({y, y + 1, band.left, band.right, band.fillLeft, band.fillRight});
            }
        }
        ASSERT_EQ(int(rows.size()), height);
        for (int y = 0; y < height; ++y) {
            const LampBand& row = rows[y];
            const LampBand& mirror = rows[height - 1 - y];
            EXPECT_EQ(row.left, mirror.left);
            EXPECT_EQ(row.right, mirror.right);
            EXPECT_EQ(row.left, width - row.right) << "row " << y;
            EXPECT_LE(row.left, row.fillLeft);
            EXPECT_LE(row.fillRight, row.right);
            if (y == 0 || y == height - 1) {
                EXPECT_EQ(row.fillLeft, row.fillRight) << "edge row " << y << " has a fill";
            } else {
                EXPECT_GE(row.fillLeft - row.left, 1);
            }
        }
    }
}

TEST(LampBands, NothingForAnEmptyRectangle) {
    EXPECT_TRUE(lampBands(5, 5, 5, 20, 8, 8).empty());
    EXPECT_TRUE(lampBands(5, 5, 20, 4, 8, 8).empty());
}

} // namespace
} // namespace tarvel
