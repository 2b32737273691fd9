// Every caption of the real TForm1 drawn whole, in the fonts this platform resolves the
// layout's fonts to: each visible character leaves ink of its own. Given a screenshot of the
// running program (TARVEL_CAPTION_SCREENSHOT, the window's client area), checks that too.
#include "caption_ink.h"
#include "shown_form.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>

using tarvel::testing::captionsOf;
using tarvel::testing::charactersWithoutInk;
using tarvel::testing::DrawnText;

class tst_CaptionInk : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<tarvel::testing::ShownForm> shown_;
    TForm1* form_ = nullptr;
    std::vector<DrawnText> captions_;

    QImage windowImage() const { return form_->grab().toImage(); }

private slots:
    void initTestCase() {
        shown_ = std::make_unique<tarvel::testing::ShownForm>();
        form_ = shown_->form();
        captions_ = captionsOf(*form_);
    }
    void cleanupTestCase() { shown_.reset(); }

    // Without every caption in the record, the check below would pass on what it never saw.
    void everyCaptionIsRecorded() {
        std::map<QString, QString> drawn;
        for (const DrawnText& run : captions_) {
            drawn[run.control] += run.text;
        }
        int captioned = 0;
        for (const QWidget* control : form_->findChildren<QWidget*>()) {
            QString caption;
            if (const auto* label = qobject_cast<const QLabel*>(control)) {
                caption = label->text();
            } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
                caption = button->text();
            }
            if (!caption.isEmpty()) {
                ++captioned;
                QCOMPARE(drawn[control->objectName()].simplified(), caption.simplified());
            }
        }
        QCOMPARE(drawn.size(), static_cast<std::size_t>(captioned));
    }

    void everyCharacterLeavesInk() {
        const QStringList missing = charactersWithoutInk(windowImage(), captions_);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    // The check itself: one glyph painted out of the window's image is found, and only it.
    void aGlyphPaintedOutIsFound_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("index");
        QTest::newRow("first letter of a label") << "IsoInCaption" << 0;
        QTest::newRow("capital I between a blank and a slash") << "ioGroupCaption0" << 6;
        QTest::newRow("capital I on a toggle") << "IOGroupInputButton0" << 7;
        QTest::newRow("a button's one bold digit") << "lvttlSetButton0" << 0;
        QTest::newRow("last character of a pin label") << "IsoInABPin15" << 19;
    }
    void aGlyphPaintedOutIsFound() {
        QFETCH(QString, control);
        QFETCH(int, index);
        const auto run = std::find_if(captions_.begin(), captions_.end(), [&](const DrawnText& r) {
            return r.control == control && index < r.text.size();
        });
        QVERIFY(run != captions_.end());

        QImage image = windowImage();
        const qreal ratio = image.devicePixelRatio();
        const QFontMetricsF metrics(run->font);
        const qreal pen = run->origin.x() + metrics.horizontalAdvance(run->text.left(index));
        const QRectF glyph =
            metrics.boundingRect(run->text[index]).translated(pen, run->origin.y());
        // Painted over with the colour just left of the run, which is what the text is on.
        const QPointF left = (run->origin - QPointF(1, 1)) * ratio;
        const QPoint behind(static_cast<int>(std::floor(left.x())),
                            static_cast<int>(std::floor(left.y())));
        const QColor background = image.pixelColor(behind);
        {
            QPainter painter(&image);
            painter.fillRect(glyph.adjusted(-0.5, -0.5, 0.5, 0.5), background);
        }
        const QStringList missing = charactersWithoutInk(image, captions_);
        QCOMPARE(missing.size(), 1);
        QVERIFY2(missing.first().startsWith(control + ": '" + run->text[index] + "'"),
                 qPrintable(missing.first()));
    }

    void screenshotShowsEveryCharacter() {
        const QString path = qEnvironmentVariable("TARVEL_CAPTION_SCREENSHOT");
        if (path.isEmpty()) {
            QSKIP("no screenshot given");
        }
        const QImage shot(path);
        QVERIFY2(!shot.isNull(), qPrintable("cannot read " + path));
        QCOMPARE(shot.size(), form_->size());
        const QStringList missing = charactersWithoutInk(shot, captions_);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }
};

QTEST_MAIN(tst_CaptionInk)
#include "tst_caption_ink.moc"
