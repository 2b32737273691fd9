// The window icon the program sets is its drawing, pixel for pixel, at every size an X window
// manager is given.
#include "window_icon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTest>

class tst_WindowIcon : public QObject {
    Q_OBJECT
private slots:
    void isTheDrawingAtEverySize_data() {
        QTest::addColumn<int>("size");
        for (const int size : tarvel::WindowIconSizes) {
            QTest::addRow("%d", size) << size;
        }
    }
    void isTheDrawingAtEverySize() {
        QFETCH(int, size);
        const QIcon drawing(QStringLiteral(":/icons/tarvel-panel.svg"));
        const QImage expected = drawing.pixmap(QSize(size, size))
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QCOMPARE(expected.size(), QSize(size, size));
        const QIcon icon = tarvel::windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage shown = icon.pixmap(QSize(size, size))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        if (shown != expected) {
            // After a change to the drawing: the pixels to put in app/icons.
            const QString fresh =
                QDir::temp().filePath(QStringLiteral("tarvel-panel-%1.rgba").arg(size));
            QFile out(fresh);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(reinterpret_cast<const char*>(expected.constBits()), expected.sizeInBytes());
            QFAIL(
                qPrintable("app/icons does not hold the drawing at this size; " + fresh + " does"));
        }
    }
};

QTEST_MAIN(tst_WindowIcon)
#include "tst_window_icon.moc"
