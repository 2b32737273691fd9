#include "window_icon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

namespace tarvel {

namespace {

QIcon drawnIcon() {
    return QIcon(QStringLiteral(":/icons/tarvel-panel.svg"));
}

} // namespace

QIcon windowIcon() {
#ifdef Q_OS_WIN
    // Windows asks for the sizes the display's scaling calls for, so it gets the drawing.
    return drawnIcon();
#else
    // An X window manager takes an icon as pixels at each size. These are the drawing as
    // Qt's own SVG renderer renders it at those sizes (premultiplied RGBA, row by row), made
    // ahead of time: rendering them at every start would load Qt's SVG module and its icon
    // plugin for the same pixels. A test checks them against the drawing.
    QIcon icon;
    for (const int size : WindowIconSizes) {
        const QByteArray pixels =
            QResource(QStringLiteral(":/icons/tarvel-panel-%1.rgba").arg(size)).uncompressedData();
        if (pixels.size() != qsizetype{size} * size * 4) {
            return drawnIcon();
        }
        const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), size, size,
                           qsizetype{size} * 4, QImage::Format_RGBA8888_Premultiplied);
        // fromImage may share the image's memory, which pixels owns only until the loop goes on.
        icon.addPixmap(QPixmap::fromImage(image.copy()));
    }
    return icon;
#endif
}

} // namespace tarvel
