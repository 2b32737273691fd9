// At a device pixel ratio of 2 the layout stays in device-independent pixels and the lamps
// are drawn at the screen's own resolution, not enlarged from a low-resolution picture.
#include "Unit1.h"

#include "fake_board.h"
#include "registers.h"

#include <QTest>

#include <memory>

class tst_HighDpi : public QObject {
    Q_OBJECT
private slots:
    void lampsAreDrawnSharpAtRatioTwo() {
        tarvel::testing::FakeBoard board;
        board.registers = {{tarvel::IsoInputReg, 0x0002}};
        TForm1 form(board.driver(), [](const QString&) {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.devicePixelRatio(), 2.0);
        form.InputReadTimerTimer();

        // Layout in device-independent pixels, as at ratio 1.
        auto* lamp = form.findChild<QWidget*>("IIPaintBox1");
        QCOMPARE(lamp->geometry(), QRect(8, 32, 17, 17));
        QCOMPARE(form.size(), QSize(346, 322));

        const QImage window = form.grab().toImage();
        QCOMPARE(window.size(), QSize(692, 644));
        const QPoint box = lamp->mapTo(&form, QPoint(0, 0)) * 2;
        const QRgb green = qRgb(0, 128, 0);
        const QRgb outline = form.palette().color(QPalette::Dark).rgb();
        const QRgb face = form.palette().color(QPalette::Button).rgb();
        const auto at = [&](int x, int y) {
            return window.pixel(box + QPoint(x, y)) | 0xFF000000;
        };

        // Across the middle of the lamp: the face, then an outline one device pixel wide at
        // the doubled position, then the fill. An enlarged picture would have it two wide.
        const int middle = 17;
        QCOMPARE(at(0, middle), face);
        QCOMPARE(at(1, middle), face);
        QCOMPARE(at(2, middle), outline);
        QCOMPARE(at(3, middle), green);
        QCOMPARE(at(6, middle), green);
        // IN 0 above is dark: white fill at its doubled position.
        const QPoint in0 = form.findChild<QWidget*>("IIPaintBox0")->mapTo(&form, QPoint(3, 8)) * 2;
        QCOMPARE(window.pixel(in0) | 0xFF000000, qRgb(255, 255, 255));
    }
};

QTEST_MAIN(tst_HighDpi)
#include "tst_high_dpi.moc"
