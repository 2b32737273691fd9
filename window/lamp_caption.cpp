/*
 * A caption is made on the first request for its text and found again by linear search, until
 * another font empties the list. Callers pass the returned reference on to draw and must not hold
 * it across a font change.
 */
#include "lamp_caption.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

const LampCaptions::Caption& LampCaptions::caption(const QFont& font, const QString& text) {
    // Font equality ignores the resolve mask, so it is compared separately.
    if (font != font_ || font.resolveMask() != font_.resolveMask()) {
        font_ = font;
        captions_.clear();
    }
    const auto found = std::find_if(captions_.begin(), captions_.end(),
                                    [&](const Caption& known) { return known.text == text; });
    if (found != captions_.end()) {
        return *found;
    }
    Caption made;
    made.text = text;
    const QFontMetrics metrics(font);
    made.width = metrics.horizontalAdvance(text);
    made.height = metrics.height();
    made.layout.setTextFormat(Qt::PlainText);
    made.layout.setText(text);
    made.layout.prepare(QTransform(), font);
    const QFontMetricsF exact(font);
    const QSizeF line(exact.horizontalAdvance(text), exact.ascent() + exact.descent());
    // Integer metrics round: an exact advance of 6.4 gives width 6, so the line overhangs its cell
    // and needs clipping.
    made.clipped = line.width() > made.width || line.height() > made.height;
    captions_.push_back(std::move(made));
    return captions_.back();
}

void LampCaptions::draw(QPainter& canvas, const QRect& cell, const Caption& caption) {
    if (caption.clipped) {
        canvas.save();
        canvas.setClipRect(cell, Qt::IntersectClip);
        canvas.drawStaticText(cell.topLeft(), caption.layout);
        canvas.restore();
    } else {
        canvas.drawStaticText(cell.topLeft(), caption.layout);
    }
}
