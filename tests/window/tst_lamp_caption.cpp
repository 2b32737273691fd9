// A lamp's caption drawn from its kept layout must look exactly as QPainter::drawText draws
// it in its measured cell, in the lamps' own font and in others, at any pixel ratio.
#include "Unit1.h"

#include "fake_board.h"
#include "lamp_caption.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

namespace {

using Draw = std::function<void(QPainter&, const QRect& cell)>;

// The text drawn in its cell at (5, 3) over a green fill, in white, as a lamp does.
QImage picture(const QFont& font, qreal ratio, const QSize& cell, const Draw& draw) {
    // The margin leaves 5 pixels left and right of the cell and 3 above and below, so ink straying
    // outside the cell is compared too. A 7 x 13 cell gives a 17 x 19 image, or 34 x 38 pixels at
    // ratio 2.
    QImage image((cell + QSize(10, 6)) * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that drawing stays in logical units: at ratio 2 the cell's
    // corner (5, 3) lands on pixel (10, 6).
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::green);
    QPainter canvas(&image);
    canvas.setFont(font);
    canvas.setPen(Qt::white);
    draw(canvas, QRect(QPoint(5, 3), cell));
    return image;
}

} // namespace

class tst_LampCaption : public QObject {
    Q_OBJECT

    tarvel::testing::FakeBoard board_;

private slots:
    void drawsWhatDrawTextDraws_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("ratio");
        // Needed only for its fonts, which are copied into the rows as values and so outlast it.
        const TForm1 form(board_.driver(), [](const QString&) {});
        const QFont lampFont = form.findChild<QWidget*>("IIPaintBox0")->font();
        QFont large = lampFont;
        large.setPixelSize(31);
        QFont italic = lampFont;
        italic.setItalic(true);
        // Four fonts, three texts and three ratios make 36 rows, each with its own name, such as
        // "large, W, ratio 1.5".
        for (const auto& [name, font] :
             {std::pair{"lamp font", lampFont}, std::pair{"window font", form.font()},
              std::pair{"large", large}, std::pair{"italic", italic}}) {
            for (const char* text : {"0", "1", "W"}) {
                for (const qreal ratio : {1.0, 1.5, 2.0}) {
                    QTest::addRow("%s, %s, ratio %.1f", name, text, ratio)
                        << font << QString(text) << ratio;
                }
            }
        }
    }
    void drawsWhatDrawTextDraws() {
        QFETCH(QFont, font);
        QFETCH(QString, text);
        QFETCH(qreal, ratio);
        LampCaptions captions;
        const LampCaptions::Caption& caption = captions.caption(font, text);
        const QFontMetrics metrics(font);
        // A failed QCOMPARE leaves the test, so the pictures are compared only once the cell built
        // from the caption is known to match the font's metrics.
        QCOMPARE(caption.width, metrics.horizontalAdvance(text));
        QCOMPARE(caption.height, metrics.height());
        const QSize cell(caption.width, caption.height);
        const QImage expected = picture(font, ratio, cell, [&](QPainter& canvas, const QRect& r) {
            canvas.drawText(r, Qt::AlignLeft | Qt::AlignTop, text);
        });
        QCOMPARE(picture(font, ratio, cell,
                         [&](QPainter& canvas, const QRect& r) {
                             LampCaptions::draw(canvas, r, caption);
                         }),
                 expected);
    }

    void followsTheFont() {
        QFont small;
        small.setPixelSize(11);
        QFont large = small;
        large.setPixelSize(40);
        LampCaptions captions;
        const int smallWidth = captions.caption(small, "0").width;
        QCOMPARE(captions.caption(large, "0").width, QFontMetrics(large).horizontalAdvance("0"));
        // Without a real difference in width, the last check would pass even if the large font's
        // layout were handed back.
        QVERIFY(captions.caption(large, "0").width > smallWidth);
        // Going back to the first font must give its own width again, not that of the font asked
        // for last.
        QCOMPARE(captions.caption(small, "0").width, smallWidth);
    }
};

// Supplies the application object that must exist before the form and its fonts are made.
QTEST_MAIN(tst_LampCaption)
#include "tst_lamp_caption.moc"
