// The lamps as painted, and the window's handlers as the user and the timer drive them, on
// the real TForm1 with a fake board behind it.
#include "Unit1.h"

#include "fake_board.h"
#include "find_control.h"
#include "indicator_box.h"
#include "registers.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using tarvel::testing::FakeBoard;
using tarvel::testing::writeByteCall;

namespace {

const QColor Green(0, 128, 0);
const QColor White(255, 255, 255);

// A point of the lamp's fill that the text cell never covers.
const QPoint FillPoint(3, 8);

QStringList lampNames() {
    QStringList names;
    for (int n = 0; n < 16; ++n) {
        names << QString("IIPaintBox%1").arg(n);
    }
    for (int n = 0; n < 4; ++n) {
        names << QString("lvttlPaintBox%1").arg(n);
    }
    return names;
}

} // namespace

class tst_Lamps : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FakeBoard> board_;
    std::unique_ptr<TForm1> form_;

    void makeForm(std::uint32_t boardCount) {
        form_.reset();
        board_.reset();
        board_ = std::make_unique<FakeBoard>();
        board_->boardCount = boardCount;
        form_ = std::make_unique<TForm1>(board_->driver(), [](const QString&) {});
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        board_->calls.clear();
    }

    template <typename T> T* control(const QString& name) {
        return findControl<T>(form_.get(), name);
    }

    void tick(std::uint32_t isoInputs, std::uint32_t lvttl) {
        board_->registers = {{tarvel::IsoInputReg, isoInputs}, {tarvel::LvttlDataReg, lvttl}};
        form_->InputReadTimerTimer();
    }

    // The lamps showing "1", read off the pixels of the grabbed window.
    QStringList litLamps() {
        const QImage window = form_->grab().toImage();
        QStringList lit;
        for (const QString& name : lampNames()) {
            const QPoint at = control<QWidget>(name)->mapTo(form_.get(), FillPoint);
            const QColor colour = window.pixelColor(at);
            if (colour == Green) {
                lit << name;
            } else if (colour != White) {
                qWarning() << name << "is neither green nor white:" << colour;
                lit << name + " (misdrawn)";
            }
        }
        return lit;
    }

private slots:
    void cleanup() {
        form_.reset();
        board_.reset();
    }

    void lampsShowTheBitsRead_data() {
        QTest::addColumn<quint32>("isoInputs");
        QTest::addColumn<quint32>("lvttl");
        QTest::addColumn<QStringList>("lit");
        QTest::newRow("nothing") << 0u << 0u << QStringList{};
        QTest::newRow("IN 1 only") << 0x0002u << 0u << QStringList{"IIPaintBox1"};
        QTest::newRow("LvttlBits 17")
            << 0u << 17u << QStringList{"lvttlPaintBox0", "lvttlPaintBox2"};
        // Bits of no line light nothing; upper bits of a read are not the panel's.
        QTest::newRow("bits of no line") << 0xFFFF0000u << 0xCCu << QStringList{};
        QTest::newRow("everything") << 0xFFFFu << 0xFFu << lampNames();
        // A board that has gone away reads all ones: the lamps say what the low bits say.
        QTest::newRow("board vanished") << 0xFFFFFFFFu << 0xFFFFFFFFu << lampNames();
    }
    void lampsShowTheBitsRead() {
        QFETCH(quint32, isoInputs);
        QFETCH(quint32, lvttl);
        QFETCH(QStringList, lit);
        makeForm(1);
        tick(isoInputs, lvttl);
        QCOMPARE(litLamps(), lit);
    }

    void everyBoardCountShowsTheLowBits_data() {
        QTest::addColumn<quint32>("boardCount");
        QTest::addColumn<QStringList>("lit");
        const QStringList read = {"IIPaintBox1", "lvttlPaintBox0", "lvttlPaintBox2"};
        QTest::newRow("0") << 0u << QStringList{};
        QTest::newRow("1") << 1u << read;
        QTest::newRow("2") << 2u << read;
        QTest::newRow("4294967295") << 4294967295u << read;
    }
    void everyBoardCountShowsTheLowBits() {
        QFETCH(quint32, boardCount);
        QFETCH(QStringList, lit);
        makeForm(boardCount);
        tick(0xFFFF0002, 0xFFFFFF11);
        QCOMPARE(litLamps(), lit);
        QCOMPARE(board_->calls.size(), boardCount == 0 ? 0u : 2u);
    }

    void everyLampIsDrawnAsLaidOut() {
        makeForm(1);
        tick(0x0001, 0);
        // The whole lamp for a 17 x 17 box: outline from (1, 1) to (15, 15), fill inside,
        // the box's own colour outside.
        const QImage box = control<QWidget>("IIPaintBox0")->grab().toImage();
        const QRgb outline = form_->palette().color(QPalette::Dark).rgb();
        const QRgb face = form_->palette().color(QPalette::Button).rgb();
        QCOMPARE(box.pixel(0, 8), face);
        QCOMPARE(box.pixel(1, 8), outline);
        QCOMPARE(box.pixel(15, 8), outline);
        QCOMPARE(box.pixel(16, 8), face);
        QCOMPARE(box.pixel(8, 15), outline);
        QCOMPARE(box.pixel(2, 8), Green.rgb());
        QCOMPARE(box.pixel(14, 8), Green.rgb());
        QCOMPARE(box.pixel(1, 1), face); // the rounded corner
        // The text "1" is drawn in white over the fill; smoothed edges aside, some of its
        // pixels are far lighter than the green.
        bool whiteText = false;
        for (int x = 4; x < 13; ++x) {
            for (int y = 2; y < 15; ++y) {
                whiteText = whiteText || qRed(box.pixel(x, y)) > 200;
            }
        }
        QVERIFY(whiteText);
    }

    void partialRepaintClipsTheLamp() {
        makeForm(1);
        tick(0x0001, 0);
        auto* box = control<QWidget>("IIPaintBox0");
        QImage image(box->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        // Only the top half is repainted, as when another window uncovers it.
        box->render(&image, QPoint(), QRegion(0, 0, 17, 9), QWidget::DrawChildren);
        QCOMPARE(image.pixel(3, 7), Green.rgb()); // a fitted lamp would end here with an outline
        QCOMPARE(image.pixel(1, 7), form_->palette().color(QPalette::Dark).rgb());
        QCOMPARE(image.pixel(3, 9), QColor(Qt::magenta).rgb()); // outside the repaint
    }

    void tickRepaintsEveryLamp() {
        makeForm(1);
        QCoreApplication::processEvents();
        QMap<QObject*, int> paints;
        struct Counter : QObject {
            QMap<QObject*, int>* paints;
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::Paint) {
                    ++(*paints)[watched];
                }
                return false;
            }
        } counter;
        counter.paints = &paints;
        for (const QString& name : lampNames()) {
            control<QWidget>(name)->installEventFilter(&counter);
        }
        form_->InputReadTimerTimer();
        QTRY_COMPARE(paints.size(), 20);
    }

    void withoutABoardTheLvttlLampsFollowTheButtons() {
        makeForm(0);
        QTest::mouseClick(control<QPushButton>("lvttlSetButton2"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("lvttlSetButton1"), Qt::LeftButton);
        form_->InputReadTimerTimer();
        QCOMPARE(litLamps(), (QStringList{"lvttlPaintBox1", "lvttlPaintBox2"}));
        QTest::mouseClick(control<QPushButton>("lvttlClearButton2"), Qt::LeftButton);
        QTest::mouseClick(control<QToolButton>("IOGroupOutputButton0"), Qt::LeftButton);
        form_->InputReadTimerTimer();
        QCOMPARE(litLamps(), QStringList{"lvttlPaintBox1"});
        QVERIFY(board_->calls.empty());
    }

    void buttonsWriteTheirLine_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<quint32>("written");
        // Read back before the click: bits of no line set, every line low.
        QTest::newRow("1 of LVTTL 0") << "lvttlSetButton0" << 0xCDu;
        QTest::newRow("1 of LVTTL 1") << "lvttlSetButton1" << 0xCEu;
        QTest::newRow("1 of LVTTL 2") << "lvttlSetButton2" << 0xDCu;
        QTest::newRow("1 of LVTTL 3") << "lvttlSetButton3" << 0xECu;
        QTest::newRow("0 of LVTTL 0") << "lvttlClearButton0" << 0xCCu;
        QTest::newRow("0 of LVTTL 1") << "lvttlClearButton1" << 0xCCu;
        QTest::newRow("0 of LVTTL 2") << "lvttlClearButton2" << 0xCCu;
        QTest::newRow("0 of LVTTL 3") << "lvttlClearButton3" << 0xCCu;
    }
    void buttonsWriteTheirLine() {
        QFETCH(QString, button);
        QFETCH(quint32, written);
        makeForm(1);
        tick(0, 0xCC);
        board_->calls.clear();
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        QCOMPARE(board_->calls, std::vector{writeByteCall(0, tarvel::LvttlDataReg, written)});
    }

    // A press that the user takes back by releasing outside the control is no click: the
    // line is not driven and no direction is written.
    void pressReleasedOutsideDoesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("1 of LVTTL 0") << "lvttlSetButton0";
        QTest::newRow("0 of LVTTL 3") << "lvttlClearButton3";
        QTest::newRow("Set as Output of group 1") << "IOGroupOutputButton1";
    }
    void pressReleasedOutsideDoesNothing() {
        QFETCH(QString, name);
        makeForm(1);
        tick(0, 0x02);
        board_->calls.clear();
        auto* button = control<QAbstractButton>(name);
        const QPoint outside(button->width() + 10, button->height() / 2);
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseMove(button, outside);
        QTest::mouseRelease(button, Qt::LeftButton, {}, outside);
        QVERIFY(board_->calls.empty());
        // The same control still drives the board when the click is completed inside it.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(board_->calls.size(), 1u);
    }

    void closingTheWindowCallsNothing() {
        makeForm(1);
        tick(0x0002, 0x11);
        board_->calls.clear();
        form_->close();
        form_.reset();
        QVERIFY(board_->calls.empty());
    }

    void togglesWriteTheDirection() {
        makeForm(1);
        const auto clickAndExpect = [&](const char* toggle, std::uint32_t direction) {
            board_->calls.clear();
            QTest::mouseClick(control<QToolButton>(toggle), Qt::LeftButton);
            QCOMPARE(board_->calls, std::vector{writeByteCall(0, tarvel::LvttlDirReg, direction)});
        };
        clickAndExpect("IOGroupOutputButton0", 0x01);
        clickAndExpect("IOGroupOutputButton0", 0x01); // already down: written again
        clickAndExpect("IOGroupOutputButton1", 0x03);
        clickAndExpect("IOGroupInputButton0", 0x02);
        clickAndExpect("IOGroupInputButton1", 0x00);
        clickAndExpect("IOGroupInputButton1", 0x00);
    }
};

QTEST_MAIN(tst_Lamps)
#include "tst_lamps.moc"
