// Each lamp in the shown window must look exactly as its owner's painting drawn straight onto what
// lies under it: lit and unlit, after the board changes it, after a change of the box's
// palette, font or size, of the ground under its corners or of the desktop's look, however
// much of it the paint took from Qt's pixmap cache. Runs at any device pixel ratio; the test
// command runs it at 1, 1.5 and 2.
#include "desktop_change.h"
#include "indicator_box.h"
#include "shown_form.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmapCache>
#include <QTest>

#include <memory>

using tarvel::testing::DesktopChange;
using tarvel::testing::DesktopLook;
using tarvel::testing::ShownForm;

namespace {

// Every other lamp lit, and its opposite.
constexpr std::uint32_t IsoPattern = 0x5a5a;
constexpr std::uint32_t LvttlPattern = 0x21;

// What is changed in the window after it has been painted once with the first pattern.
enum class Change {
    Nothing,
    Inverted,        // the board now shows every lamp the other way
    InvertedAndBack, // and then as first, so each lamp has shown both looks
    Outline,         // the boxes' outline and text colours
    Font,
    Size,
    PanelGradient, // what shows through the lamps' corners and edges
};

} // namespace

Q_DECLARE_METATYPE(Change)

class tst_LampPixels : public QObject {
    Q_OBJECT

    std::unique_ptr<ShownForm> shown_;

    QList<IndicatorBox*> boxes() const { return shown_->form()->findChildren<IndicatorBox*>(); }

    // Where a box lies in the window's pixels.
    QRect pixelsOf(const QWidget& box, qreal ratio) const {
        const QRectF area(box.mapTo(shown_->form(), QPoint(0, 0)), box.size());
        return QRectF(area.topLeft() * ratio, area.size() * ratio).toRect();
    }

    void apply(Change change) {
        switch (change) {
        case Change::Nothing:
            break;
        case Change::Inverted:
            shown_->tick(~IsoPattern & 0xffff, ~LvttlPattern & 0xff);
            break;
        case Change::InvertedAndBack:
            shown_->tick(~IsoPattern & 0xffff, ~LvttlPattern & 0xff);
            shown_->tick(IsoPattern, LvttlPattern);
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
                palette.setBrush(panel.backgroundRole(), gradient);
                panel.setPalette(palette);
                panel.setAutoFillBackground(true);
            }
            break;
        }
    }

    // The window as it paints itself against the owner's painting, handed a canvas as the box
    // hands it, over the window drawn without the boxes.
    void compareWithPaintedStraight() {
        TForm1& form = *shown_->form();
        const QList<IndicatorBox*> lamps = boxes();
        QCOMPARE(lamps.size(), 20);
        ShownForm::settle();
        const QImage shown = form.grab().toImage();
        // What the owner draws afresh, with nothing of it kept from before the change.
        QPixmapCache::clear();
        const qreal ratio = form.devicePixelRatioF();

        for (IndicatorBox* box : lamps) {
            box->hide();
        }
        QImage straight = form.grab().toImage();
        for (IndicatorBox* box : lamps) {
            box->show();
        }
        {
            QPainter canvas(&straight);
            for (IndicatorBox* box : lamps) {
                canvas.save();
                canvas.translate(box->mapTo(&form, QPoint(0, 0)));
                canvas.setFont(box->font());
                canvas.setBrush(box->palette().color(QPalette::Button));
                canvas.setClipRect(box->rect());
                emit box->paint(canvas);
                canvas.restore();
            }
        }

        int lit = 0;
        for (const IndicatorBox* box : lamps) {
            const QRect pixels = pixelsOf(*box, ratio);
            QVERIFY(shown.rect().contains(pixels));
            QVERIFY2(shown.copy(pixels) == straight.copy(pixels), qPrintable(box->objectName()));
            lit += form.lampShowsOne(*box) ? 1 : 0;
        }
        // Both looks are compared.
        QVERIFY(lit > 0 && lit < lamps.size());
    }

private slots:
    void init() { shown_ = std::make_unique<ShownForm>(); }
    void cleanup() { shown_.reset(); }

    void lampsLookAsPaintedStraight_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<DesktopLook>("desktop");
        const std::pair<const char*, Change> changes[] = {
            {"as first painted", Change::Nothing},
            {"board inverted", Change::Inverted},
            {"board inverted and back", Change::InvertedAndBack},
            {"outline and text colours", Change::Outline},
            {"font", Change::Font},
            {"size", Change::Size},
            {"gradient under the corners", Change::PanelGradient},
        };
        for (const auto& [what, change] : changes) {
            QTest::newRow(what) << change << DesktopLook::Unchanged;
        }
        for (const auto& [what, look] : tarvel::testing::DesktopLooks) {
            QTest::newRow(what) << Change::Nothing << look;
        }
    }
    void lampsLookAsPaintedStraight() {
        QFETCH(Change, change);
        QFETCH(DesktopLook, desktop);
        shown_->tick(IsoPattern, LvttlPattern); // the lamps' first look, painted
        apply(change);
        const DesktopChange changed(desktop);
        compareWithPaintedStraight();
    }

    // A repaint of part of a box shows that part of the whole lamp, lit and unlit, and
    // touches nothing outside it.
    void aPartialRepaintShowsItsPartOfTheLamp_data() {
        QTest::addColumn<bool>("lit");
        QTest::newRow("unlit") << false;
        QTest::newRow("lit") << true;
    }
    void aPartialRepaintShowsItsPartOfTheLamp() {
        QFETCH(bool, lit);
        shown_->tick(lit ? 0xffff : 0, 0);
        IndicatorBox& box = *shown_->control<IndicatorBox>("IIPaintBox0");
        const qreal ratio = box.devicePixelRatioF();
        const auto rendered = [&](const QRegion& part) {
            QImage image((QSizeF(box.size()) * ratio).toSize(), QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::magenta);
            // A region's corner is drawn at the offset given.
            box.render(&image, part.boundingRect().topLeft(), part, QWidget::DrawChildren);
            return image;
        };
        const QImage whole = rendered(QRegion());
        // The top right quarter, as when another window uncovers it.
        const QRect part(box.width() / 2, 0, box.width() - box.width() / 2, box.height() / 2);
        const QImage partly = rendered(part);
        const QRect pixels =
            QRectF(QPointF(part.topLeft()) * ratio, QSizeF(part.size()) * ratio).toRect();
        QCOMPARE(partly.copy(pixels), whole.copy(pixels));
        for (int y = 0; y < partly.height(); ++y) {
            for (int x = 0; x < partly.width(); ++x) {
                if (!pixels.contains(x, y)) {
                    QVERIFY2(partly.pixelColor(x, y) == QColor(Qt::magenta),
                             qPrintable(QString("pixel %1, %2 outside the part").arg(x).arg(y)));
                }
            }
        }
    }
};

QTEST_MAIN(tst_LampPixels)
#include "tst_lamp_pixels.moc"
