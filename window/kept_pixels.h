// For controls that keep their finished pixels in an image and copy them on a repaint.
#pragma once

class QPainter;

namespace tarvel {

// Whether kept pixels copied through this painter come out as drawing straight would. Only on
// pixels: a printer, a PDF or anything else that records shapes and text keeps them. And only
// where they line up with the device's: drawing places glyphs and shapes on whole device pixels
// from the control's corner, and where that corner is not on a whole pixel (a control at an odd
// position at a ratio of 1.5) the two can round apart.
bool copiesExactly(const QPainter& painter, double ratio);

} // namespace tarvel
