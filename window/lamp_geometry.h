// Where a lamp and its text go inside an indicator box, and which pixels it covers. Plain
// integers, no toolkit, so the numbers can be checked on their own and the painter only fills
// what they say.
#pragma once

#include <algorithm>
#include <vector>

namespace tarvel {

// The corners of a lamp are rounded by an ellipse this many pixels wide and high.
constexpr int LampCornerEllipse = 8;

struct LampGeometry {
    // The rounded rectangle, right and bottom exclusive.
    int left, top, right, bottom;
    // Top-left corner of the text.
    int textX, textY;
};

// The lamp for a box of boxWidth x boxHeight showing a text of textWidth x textHeight. The
// lamp always fills the whole box; a partial repaint only clips it.
constexpr LampGeometry lampGeometry(int boxWidth, int boxHeight, int textWidth, int textHeight) {
    const int left = 1;
    const int top = 1;
    const int right = boxWidth - 1;
    const int bottom = boxHeight - 1;
    // Integer division truncates toward zero, as the layout's own arithmetic does.
    return {left,
            top,
            right,
            bottom,
            (left + right) / 2 - textWidth / 2 + 1,
            (top + bottom) / 2 - textHeight / 2 - 1};
}

// A run of rows of a lamp that cover the same pixels, right and bottom exclusive: the outline
// pen covers [left, right), and the fill [fillLeft, fillRight) inside it. Rows of the top and
// bottom edge are all outline, so their fill is empty.
struct LampBand {
    int top, bottom;
    int left, right;
    int fillLeft, fillRight;

    bool operator==(const LampBand&) const = default;
};

namespace detail {

// How far the quarter ellipse of a corner pulls row `fromEdge` (0 for the row on the edge) in
// from the side. A pixel belongs to the lamp when its centre lies inside the ellipse; worked
// out from the nearer edge alone, so all four corners are the same quarter and the lamp
// mirrors left to right and top to bottom.
constexpr int cornerInset(int fromEdge, int ellipseWidth, int ellipseHeight) {
    if (fromEdge >= ellipseHeight / 2) {
        return 0;
    }
    // Centre (i + 1/2, j + 1/2) inside the ellipse of half-axes w/2 and h/2, times (2wh)^2
    // so that it stays in integers: (w - 2i - 1)^2 h^2 + (h - 2j - 1)^2 w^2 <= w^2 h^2.
    const long long w = ellipseWidth;
    const long long h = ellipseHeight;
    const long long dy = h - 2LL * fromEdge - 1;
    for (int inset = 0; inset < ellipseWidth / 2; ++inset) {
        const long long dx = w - 2LL * inset - 1;
        if (dx * dx * h * h + dy * dy * w * w <= w * w * h * h) {
            return inset;
        }
    }
    return ellipseWidth / 2;
}

} // namespace detail

// The pixels of a rectangle [left, right) x [top, bottom) whose corners are rounded by an
// ellipse ellipseWidth x ellipseHeight, outlined by a pen one pixel wide: a pixel is outline
// when one of its four neighbours lies outside the lamp. Top to bottom, one band for each run
// of equal rows.
inline std::vector<LampBand> lampBands(int left, int top, int right, int bottom, int ellipseWidth,
                                       int ellipseHeight) {
    std::vector<LampBand> bands;
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0) {
        return bands;
    }
    ellipseWidth = std::clamp(ellipseWidth, 0, width);
    ellipseHeight = std::clamp(ellipseHeight, 0, height);
    const auto inset = [&](int y) {
        if (y < top || y >= bottom) {
            return width; // outside: covers nothing
        }
        return detail::cornerInset(std::min(y - top, bottom - 1 - y), ellipseWidth, ellipseHeight);
    };
    for (int y = top; y < bottom; ++y) {
        const int here = inset(y);
        const int fillInset = std::max({here + 1, inset(y - 1), inset(y + 1)});
        LampBand row{y, y + 1, left + here, right - here, left + fillInset, right - fillInset};
        if (row.fillLeft >= row.fillRight) {
            row.fillLeft = row.fillRight = left + width / 2;
        }
        if (!bands.empty()) {
            LampBand& last = bands.back();
            if (last.left == row.left && last.right == row.right && last.fillLeft == row.fillLeft &&
                last.fillRight == row.fillRight) {
                last.bottom = row.bottom;
                continue;
            }
        }
        bands.push_back(row);
    }
    return bands;
}

} // namespace tarvel
