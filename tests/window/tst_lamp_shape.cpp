// One lamp, pixel by pixel, as painted on the real TForm1: the worked-out shape and nothing
// else, its four corners alike, its text where the font's own metrics put it, and the text's
// cell filled. Runs at any whole device pixel ratio, drawn in the screen's own pixels rather
// than enlarged; the test command runs it at 1 and at 2.
#include "lamp_geometry.h"
#include "shown_form.h"

#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

const QColor Green(0, 128, 0);
const QColor White(255, 255, 255);

// A painted box, in the screen's own pixels.
struct PaintedLamp {
    QImage image;
    qreal ratio;
    QRect cell; // the text's cell, in device pixels
    QColor fill, outline, face, text;

    QColor at(int x, int y) const { return {image.pixel(x, y)}; }
    bool inCell(int x, int y) const { return cell.contains(x, y); }
};

// Whether colour could be a smoothed edge of text in `to` drawn over `from`: each channel is
// the same mix of the two, blended either straight or in linear light (gamma 2.2), as the
// toolkit may do for text, give or take rounding.
bool blendOf(const QColor& colour, const QColor& from, const QColor& to) {
    const auto channel = [](const QColor& c, int i) {
        return double(i == 0 ? c.red() : i == 1 ? c.green() : c.blue()) / 255;
    };
    const auto linear = [](double v) {
        return std::pow(v, 2.2);
    };
    const auto encoded = [](double v) {
        return std::pow(v, 1 / 2.2);
    };
    int widest = 0;
    for (int i = 1; i < 3; ++i) {
        if (qAbs(channel(to, i) - channel(from, i)) >
            qAbs(channel(to, widest) - channel(from, widest))) {
            widest = i;
        }
    }
    const double span = channel(to, widest) - channel(from, widest);
    if (span == 0) {
        return colour.rgb() == from.rgb();
    }
    const double straightShare = (channel(colour, widest) - channel(from, widest)) / span;
    const double linearShare = (linear(channel(colour, widest)) - linear(channel(from, widest))) /
                               (linear(channel(to, widest)) - linear(channel(from, widest)));
    constexpr double Rounding = 3.0 / 255;
    if (straightShare < -Rounding || straightShare > 1 + Rounding) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        const double straight =
            channel(from, i) + straightShare * (channel(to, i) - channel(from, i));
        const double gamma =
            encoded(linear(channel(from, i)) +
                    linearShare * (linear(channel(to, i)) - linear(channel(from, i))));
        const double value = channel(colour, i);
        if (value < std::min(straight, gamma) - Rounding ||
            value > std::max(straight, gamma) + Rounding) {
            return false;
        }
    }
    return true;
}

// The bounding box of every pixel that `isInk` picks, or an empty rectangle.
template <typename Pick> QRect inkBox(const QImage& image, const QRect& within, Pick isInk) {
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (isInk(image.pixelColor(x, y))) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

} // namespace

class tst_LampShape : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<tarvel::testing::ShownForm> shown_;

    PaintedLamp paint(bool lit) {
        shown_->tick(lit ? 1u : 0u);
        auto* box = shown_->control<QWidget>("IIPaintBox0");
        const QString text = lit ? "1" : "0";
        // In a 17 x 17 box the text's cell starts at 9 - w div 2, 7 - h div 2, in the metrics
        // of the font actually in use.
        const QFontMetrics metrics(box->font());
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        PaintedLamp painted;
        painted.ratio = box->devicePixelRatioF();
        painted.image = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int r = qRound(painted.ratio);
        painted.cell = QRect((9 - w / 2) * r, (7 - h / 2) * r, w * r, h * r);
        painted.fill = lit ? Green : White;
        painted.outline = QColor(shown_->form()->palette().color(QPalette::Dark).rgb());
        painted.face = QColor(shown_->form()->palette().color(QPalette::Button).rgb());
        painted.text = White;
        return painted;
    }

private slots:
    void init() { shown_ = std::make_unique<tarvel::testing::ShownForm>(); }
    void cleanup() { shown_.reset(); }

    // The pixel checks below work in whole device pixels, at the ratio the run asks for, and
    // the window is drawn in as many.
    void ratioIsWholeAndAsAsked() {
        TForm1& form = *shown_->form();
        const qreal ratio = form.devicePixelRatioF();
        QCOMPARE(ratio, tarvel::testing::ShownForm::askedRatio());
        QCOMPARE(ratio, qreal(qRound(ratio)));
        QCOMPARE(form.grab().toImage().size(), form.size() * qRound(ratio));
    }

    void lampIsTheWorkedOutShape_data() {
        QTest::addColumn<bool>("lit");
        QTest::newRow("lit") << true;
        QTest::newRow("dark") << false;
    }
    // Outside the text's cell, every pixel of the box is the face, the outline or the fill,
    // exactly where the lamp's bands put them.
    void lampIsTheWorkedOutShape() {
        QFETCH(bool, lit);
        const PaintedLamp lamp = paint(lit);
        const int r = qRound(lamp.ratio);
        QCOMPARE(lamp.image.size(), QSize(17 * r, 17 * r));
        QImage expected(lamp.image.size(), QImage::Format_RGB32);
        expected.fill(lamp.face);
        for (const tarvel::LampBand& band : tarvel::lampBands(r, r, 16 * r, 16 * r, 8 * r, 8 * r)) {
            for (int y = band.top; y < band.bottom; ++y) {
                for (int x = band.left; x < band.right; ++x) {
                    const bool inside = x >= band.fillLeft && x < band.fillRight;
                    expected.setPixelColor(x, y, inside ? lamp.fill : lamp.outline);
                }
            }
        }
        for (int y = 0; y < lamp.image.height(); ++y) {
            for (int x = 0; x < lamp.image.width(); ++x) {
                if (!lamp.inCell(x, y)) {
                    QVERIFY2(lamp.at(x, y) == expected.pixelColor(x, y),
                             qPrintable(
                                 QString("pixel %1, %2 is %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(lamp.at(x, y).name(), expected.pixelColor(x, y).name())));
                }
            }
        }
    }

    void cornersAreTheSameQuarterEllipse_data() { lampIsTheWorkedOutShape_data(); }
    // Mirrored left to right and top to bottom, the lamp is itself, wherever the text's cell
    // covers neither pixel of a pair.
    void cornersAreTheSameQuarterEllipse() {
        QFETCH(bool, lit);
        const PaintedLamp lamp = paint(lit);
        const int last = lamp.image.width() - 1;
        for (int y = 0; y <= last; ++y) {
            for (int x = 0; x <= last; ++x) {
                const auto check = [&](int mx, int my) {
                    if (lamp.inCell(x, y) || lamp.inCell(mx, my)) {
                        return true;
                    }
                    return lamp.at(x, y) == lamp.at(mx, my);
                };
                QVERIFY2(check(last - x, y),
                         qPrintable(QString("left-right at %1, %2").arg(x).arg(y)));
                QVERIFY2(check(x, last - y),
                         qPrintable(QString("top-bottom at %1, %2").arg(x).arg(y)));
            }
        }
    }

    // The top-left corner of a lamp at ratio 1, as worked out for an 8 x 8 ellipse: the edge
    // rows start two pixels in, the next one pixel in, then the sides run straight.
    void cornerPixelsAtRatioOne() {
        const PaintedLamp lamp = paint(true);
        if (lamp.ratio != 1) {
            QSKIP("the corner's pixels are given for a ratio of 1");
        }
        QCOMPARE(lamp.at(2, 1), lamp.face);
        QCOMPARE(lamp.at(3, 1), lamp.outline);
        QCOMPARE(lamp.at(1, 2), lamp.face);
        QCOMPARE(lamp.at(2, 2), lamp.outline);
        QCOMPARE(lamp.at(3, 2), lamp.fill);
        QCOMPARE(lamp.at(1, 3), lamp.outline);
        QCOMPARE(lamp.at(2, 3), lamp.fill);
        QCOMPARE(lamp.at(15, 15), lamp.face);
        QCOMPARE(lamp.at(13, 15), lamp.outline);
        QCOMPARE(lamp.at(14, 14), lamp.outline);
    }

    void textCellIsFilled_data() { lampIsTheWorkedOutShape_data(); }
    // Behind the text, its whole cell is the fill, over the outline where the two meet: every
    // pixel there is the fill, the text's colour, or a smoothed edge between the two.
    void textCellIsFilled() {
        QFETCH(bool, lit);
        const PaintedLamp lamp = paint(lit);
        const QRect visible = lamp.cell & lamp.image.rect();
        QVERIFY(!visible.isEmpty());
        for (int y = visible.top(); y <= visible.bottom(); ++y) {
            for (int x = visible.left(); x <= visible.right(); ++x) {
                QVERIFY2(blendOf(lamp.at(x, y), lamp.fill, lamp.text),
                         qPrintable(QString("pixel %1, %2 of the text's cell is %3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(lamp.at(x, y).name())));
            }
        }
    }

    // The "1" is drawn at the cell's top-left corner: its ink covers the same pixels as the
    // same text drawn by the same font at that corner on a scratch image.
    void textSitsWhereTheFontPutsIt() {
        const PaintedLamp lamp = paint(true);
        const auto* box = shown_->control<QWidget>("IIPaintBox0");
        QImage scratch(lamp.image.size(), QImage::Format_RGB32);
        scratch.setDevicePixelRatio(lamp.ratio);
        scratch.fill(Qt::black);
        {
            QPainter painter(&scratch);
            painter.setFont(box->font());
            painter.setPen(Qt::white);
            const QRect cell(lamp.cell.topLeft() / qRound(lamp.ratio),
                             lamp.cell.size() / qRound(lamp.ratio));
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, "1");
        }
        const QRect expected = inkBox(scratch, lamp.cell & scratch.rect(),
                                      [](const QColor& c) { return c != Qt::black; });
        QVERIFY(!expected.isEmpty());
        const QRect drawn = inkBox(lamp.image, lamp.cell & lamp.image.rect(),
                                   [&](const QColor& c) { return c != lamp.fill; });
        QCOMPARE(drawn, expected);
    }
};

QTEST_MAIN(tst_LampShape)
#include "tst_lamp_shape.moc"
