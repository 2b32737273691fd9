#include "indicator_box.h"

#include "kept_pixels.h"
#include "lamp_accessible.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// Whether every pixel is either untouched or painted over whole. Copied over what lies under
// the box, such pixels come out exactly as painting straight onto it; a pixel painted only in
// part would be blended twice.
bool paintedWhole(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(row[x]);
            if (alpha != 0 && alpha != 255) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

IndicatorBox::IndicatorBox(QWidget* parent)
    : QWidget(parent) {
    installLampAccessible();
}

void IndicatorBox::setAccessibleValue(const QString& value) {
    if (value == accessibleValue_) {
        return;
    }
    accessibleValue_ = value;
    // A number, as the range is numeric: on Windows the bridge then reports the RangeValue
    // pattern's value as changed.
    QAccessibleValueChangeEvent event(this, value.toInt());
    QAccessible::updateAccessibility(&event);
}

const QImage* IndicatorBox::keptPixels(qreal ratio) {
    const Look look{.value = accessibleValue_,
                    .size = size(),
                    .ratio = ratio,
                    .font = font(),
                    .dpi = logicalDpiY(),
                    .palette = palette(),
                    .group = palette().currentColorGroup()};
    Kept& kept = kept_[look.value == QLatin1String("1") ? 1 : 0];
    if (kept.look == look) {
        return kept.pixels.isNull() ? nullptr : &kept.pixels;
    }
    // Whole pixels enough to cover the box where its size in pixels is not whole. The lamp
    // leaves the box's edge and the outside of its corners unpainted: they stay transparent,
    // so that what lies under the box shows through them.
    QImage pixels(int(std::ceil(look.size.width() * ratio)),
                  int(std::ceil(look.size.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    pixels.setDevicePixelRatio(ratio);
    // A font sized in points takes its size in pixels from the device.
    const int dotsPerMetre = qRound(look.dpi / 0.0254);
    pixels.setDotsPerMeterX(dotsPerMetre);
    pixels.setDotsPerMeterY(dotsPerMetre);
    pixels.fill(Qt::transparent);
    {
        // The canvas as a paint event hands it over, begun on the box as a widget's is.
        QPainter canvas(&pixels);
        canvas.setPen(look.palette.color(foregroundRole()));
        canvas.setBackground(look.palette.brush(backgroundRole()));
        canvas.setFont(look.font);
        canvas.setBrush(look.palette.color(QPalette::Window));
        canvas.setClipRect(rect());
        emit paint(canvas, rect());
    }
    kept.look = look;
    kept.pixels = paintedWhole(pixels) ? std::move(pixels) : QImage();
    return kept.pixels.isNull() ? nullptr : &kept.pixels;
}

void IndicatorBox::paintEvent(QPaintEvent* event) {
    QPainter canvas(this);
    const qreal ratio = devicePixelRatioF();
    if (tarvel::copiesExactly(canvas, ratio)) {
        if (const QImage* pixels = keptPixels(ratio); pixels != nullptr) {
            canvas.setClipRect(event->rect());
            canvas.drawImage(QPointF(0, 0), *pixels);
            return;
        }
    }
    canvas.setFont(font());
    canvas.setBrush(palette().color(QPalette::Window));
    canvas.setClipRect(event->rect());
    emit paint(canvas, event->rect());
}
