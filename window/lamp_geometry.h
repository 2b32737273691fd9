// Where a lamp and its text go inside an indicator box. Plain integers, no toolkit, so the
// numbers can be checked on their own.
#pragma once

namespace tarvel {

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

} // namespace tarvel
