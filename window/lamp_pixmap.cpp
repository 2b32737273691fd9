/*
 * Paints a lamp through Qt's pixmap cache: the canvas's transform decides between copying and
 * drawing straight, and a copy missing from the cache is drawn once by the caller's function,
 * stored, then copied like the rest.
 */
#include "lamp_pixmap.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPixmapCache>
#include <QSize>
#include <QString>
#include <QTransform>
#include <QWidget>

#include <cmath>

namespace tarvel {

void drawThroughLampCache(QPainter& canvas, const QWidget& box, const QString& text,
                          const std::function<void(QPainter& lamp)>& draw) {
    const qreal ratio = box.devicePixelRatioF();
    if (!lampCopyLandsAsDrawn(canvas.deviceTransform(), ratio)) {
        draw(canvas);
        return;
    }
    const QString key = lampPixmapKey(text, canvas.brush().color(), box.palette(), box.size(),
                                      ratio, canvas.font());
    QPixmap lamp;
    if (!QPixmapCache::find(key, &lamp)) {
        // The check above lets only whole ratios through, so the cast loses nothing: a 20 x 10 box
        // at ratio 2 gets 40 x 20 pixels, still drawn in box coordinates.
        lamp = QPixmap(box.size() * int(ratio));
        lamp.setDevicePixelRatio(ratio);
        lamp.fill(Qt::transparent);
        QPainter painter(&lamp);
        // A new painter starts with its own font and brush; the key was built from the canvas's,
        // so the pixels must be too.
        painter.setFont(canvas.font());
        painter.setBrush(canvas.brush());
        draw(painter);
        painter.end();
        QPixmapCache::insert(key, lamp);
    }
    canvas.drawPixmap(0, 0, lamp);
}

QString lampPixmapKey(const QString& text, const QColor& fill, const QPalette& colours,
                      const QSize& boxSize, qreal ratio, const QFont& font) {
    return QStringLiteral("tarvel-lamp:%1:%2:%3:%4:%5x%6@%7:%8")
        .arg(text)
        .arg(fill.rgba())
        .arg(colours.color(QPalette::Dark).rgba())
        .arg(colours.color(QPalette::WindowText).rgba())
        .arg(boxSize.width())
        .arg(boxSize.height())
        .arg(ratio)
        .arg(font.key());
}

bool lampCopyLandsAsDrawn(const QTransform& toDevice, qreal ratio) {
    // A ratio of 1.5 fails against its floor of 1, as does an offset of 10.5; rotation or shear
    // fails the type test.
    return toDevice.type() <= QTransform::TxScale && toDevice.m11() == ratio &&
           toDevice.m22() == ratio && ratio == std::floor(ratio) &&
           toDevice.dx() == std::floor(toDevice.dx()) && toDevice.dy() == std::floor(toDevice.dy());
}

} // namespace tarvel
