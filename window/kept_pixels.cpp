/*
 * Tests a painter's engine and device transform for what an exact pixel copy needs.
 */
#include "kept_pixels.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace tarvel {

bool copiesExactly(const QPainter& painter, double ratio) {
    if (painter.paintEngine()->type() != QPaintEngine::Raster) {
        return false;
    }
    const QTransform toDevice = painter.deviceTransform();
    // Transform types are ordered, so this rules out rotation and shear; an offset of 10.5 fails,
    // its floor being 10.
    return toDevice.type() <= QTransform::TxScale && toDevice.m11() == ratio &&
           toDevice.m22() == ratio && toDevice.dx() == std::floor(toDevice.dx()) &&
           toDevice.dy() == std::floor(toDevice.dy());
}

} // namespace tarvel
