// Each lamp in the shown window must look exactly as its owner's painting drawn straight onto
// what lies under it: lit and unlit, after the board changes it, and after a change of the
// box's palette, font or size or of the ground under its corners. Runs at any device pixel
// ratio; the test command runs it at 1, 1.5 and 2.
#include "Unit1.h"

#include "fake_board.h"
#include "indicator_box.h"
#include "registers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <memory>

using tarvel::testing::FakeBoard;

namespace {

// Every other lamp lit, and its opposite.
constexpr std::uint32_t IsoPattern = 0x5a5a;
constexpr std::uint32_t LvttlPattern = 0x21;

// What is changed in the window after it has been painted once with the first pattern.
enum class Change {
    Nothing,
    Inverted,        // the board now shows every lamp the other way
    InvertedAndBack, // and then as first, so each lamp shows both its kept looks again
    Outline,         // the boxes' outline and text colours
    Font,
    Size,
    PanelGradient, // what shows through the lamps' corners and edges
};

} // namespace

Q_DECLARE_METATYPE(Change)

class tst_LampPixels : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBoard> board_;
    std::unique_ptr<TForm1> form_;

    void tick(std::uint32_t isoInputs, std::uint32_t lvttl) {
        board_->registers = {{tarvel::IsoInputReg, isoInputs}, {tarvel::LvttlDataReg, lvttl}};
        form_->InputReadTimerTimer();
    }

    QList<IndicatorBox*> boxes() const { return form_->findChildren<IndicatorBox*>(); }

    // Where a box lies in the window's pixels.
    QRect pixelsOf(const QWidget& box, qreal ratio) const {
        const QRectF area(box.mapTo(form_.get(), QPoint(0, 0)), box.size());
        return QRectF(area.topLeft() * ratio, area.size() * ratio).toRect();
    }

    void openWindow() {
        form_.reset();
        board_ = std::make_unique<FakeBoard>();
        form_ = std::make_unique<TForm1>(board_->driver(), [](const QString&) {});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    void apply(Change change) {
        switch (change) {
        case Change::Nothing:
            break;
        case Change::Inverted:
            tick(~IsoPattern & 0xffff, ~LvttlPattern & 0xff);
            break;
        case Change::InvertedAndBack:
            tick(~IsoPattern & 0xffff, ~LvttlPattern & 0xff);
            form_->grab();
            tick(IsoPattern, LvttlPattern);
            break;
        case Change::Outline:
            for (IndicatorBox* box : boxes()) {
                QPalette palette = box->palette();
                palette.setColor(QPalette::Dark, QColor(0xc0, 0x30, 0x30));
                palette.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0xe0));
                box->setPalette(palette);
            }
            break;
        case Change::Font:
            for (IndicatorBox* box : boxes()) {
                QFont font = box->font();
                font.setBold(!font.bold());
                font.setPixelSize(font.pixelSize() + 2);
                box->setFont(font);
            }
            break;
        case Change::Size:
            for (IndicatorBox* box : boxes()) {
                box->resize(box->width() + 3, box->height() + 2);
            }
            break;
        case Change::PanelGradient:
            for (IndicatorBox* box : boxes()) {
                QWidget& panel = *box->parentWidget();
                QLinearGradient gradient(0, 0, panel.width(), panel.height());
                gradient.setColorAt(0, Qt::yellow);
                gradient.setColorAt(1, Qt::darkMagenta);
                QPalette palette = panel.palette();
                palette.setBrush(QPalette::Window, gradient);
                panel.setPalette(palette);
                panel.setAutoFillBackground(true);
            }
            break;
        }
    }

private slots:
    void cleanupTestCase() {
        form_.reset();
        board_.reset();
    }

    void lampsLookAsPaintedStraight_data() {
        QTest::addColumn<Change>("change");
        QTest::newRow("as first painted") << Change::Nothing;
        QTest::newRow("board inverted") << Change::Inverted;
        QTest::newRow("board inverted and back") << Change::InvertedAndBack;
        QTest::newRow("outline and text colours") << Change::Outline;
        QTest::newRow("font") << Change::Font;
        QTest::newRow("size") << Change::Size;
        QTest::newRow("gradient under the corners") << Change::PanelGradient;
    }
    void lampsLookAsPaintedStraight() {
        QFETCH(Change, change);
        openWindow();
        tick(IsoPattern, LvttlPattern);
        form_->grab(); // the lamps' first look
        apply(change);

        const QList<IndicatorBox*> lamps = boxes();
        QCOMPARE(lamps.size(), 20);
        const QImage shown = form_->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();

        // The owner's painting, handed a canvas as the box hands it, over the window drawn
        // without the boxes.
        for (IndicatorBox* box : lamps) {
            box->hide();
        }
        QImage straight = form_->grab().toImage();
        for (IndicatorBox* box : lamps) {
            box->show();
        }
        {
            QPainter canvas(&straight);
            for (IndicatorBox* box : lamps) {
                canvas.save();
                canvas.translate(box->mapTo(form_.get(), QPoint(0, 0)));
                canvas.setFont(box->font());
                canvas.setBrush(box->palette().color(QPalette::Window));
                canvas.setClipRect(box->rect());
                emit box->paint(canvas, box->rect());
                canvas.restore();
            }
        }

        int lit = 0;
        for (const IndicatorBox* box : lamps) {
            const QRect pixels = pixelsOf(*box, ratio);
            QVERIFY(shown.rect().contains(pixels));
            QVERIFY2(shown.copy(pixels) == straight.copy(pixels), qPrintable(box->objectName()));
            lit += box->accessibleValue() == QLatin1String("1") ? 1 : 0;
        }
        // Both looks are compared.
        QVERIFY(lit > 0 && lit < lamps.size());
    }

    // A partial repaint shows the part of the whole lamp that it covers, lit and unlit.
    void aPartialRepaintShowsItsPartOfTheLamp_data() {
        QTest::addColumn<bool>("lit");
        QTest::newRow("unlit") << false;
        QTest::newRow("lit") << true;
    }
    void aPartialRepaintShowsItsPartOfTheLamp() {
        QFETCH(bool, lit);
        openWindow();
        tick(lit ? 0xffff : 0, 0);
        IndicatorBox& box = *form_->findChild<IndicatorBox*>("IIPaintBox0");
        const QImage whole = box.grab().toImage();
        const QRect part(box.width() / 2, 0, box.width() - box.width() / 2, box.height() / 2);
        const QImage half = box.grab(part).toImage();
        const qreal ratio = whole.devicePixelRatio();
        const QRect pixels =
            QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio).toRect();
        QCOMPARE(half, whole.copy(pixels));
    }
};

QTEST_MAIN(tst_LampPixels)
#include "tst_lamp_pixels.moc"
