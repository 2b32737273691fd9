// The lamps as painted, and the window's handlers as the user and the timer drive them, on
// the real TForm1 with a fake board behind it.
#include "shown_form.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using tarvel::testing::ShownForm;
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
    std::unique_ptr<ShownForm> shown_;

    void makeForm(std::uint32_t boardCount) {
        shown_.reset();
        shown_ = std::make_unique<ShownForm>(boardCount);
        shown_->board.calls.clear();
    }

    template <typename T> T* control(const QString& name) { return shown_->control<T>(name); }

    // The lamps showing "1", read off the pixels of the grabbed window.
    QStringList litLamps() {
        const QImage window = shown_->form()->grab().toImage();
        QStringList lit;
        for (const QString& name : lampNames()) {
            const QPoint at = control<QWidget>(name)->mapTo(shown_->form(), FillPoint);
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
    void cleanup() { shown_.reset(); }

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
        shown_->tick(isoInputs, lvttl);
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
        shown_->tick(0xFFFF0002, 0xFFFFFF11);
        QCOMPARE(litLamps(), lit);
        QCOMPARE(shown_->board.calls.size(), boardCount == 0 ? 0u : 2u);
    }

    void withoutABoardTheLvttlLampsFollowTheButtons() {
        makeForm(0);
        QTest::mouseClick(control<QPushButton>("lvttlSetButton2"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>("lvttlSetButton1"), Qt::LeftButton);
        shown_->tick();
        QCOMPARE(litLamps(), (QStringList{"lvttlPaintBox1", "lvttlPaintBox2"}));
        QTest::mouseClick(control<QPushButton>("lvttlClearButton2"), Qt::LeftButton);
        QTest::mouseClick(control<QToolButton>("IOGroupOutputButton0"), Qt::LeftButton);
        shown_->tick();
        QCOMPARE(litLamps(), QStringList{"lvttlPaintBox1"});
        QVERIFY(shown_->board.calls.empty());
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
        shown_->tick(0, 0xCC);
        shown_->board.calls.clear();
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        QCOMPARE(shown_->board.calls, std::vector{writeByteCall(0, tarvel::LvttlDataReg, written)});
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
        shown_->tick(0, 0x02);
        shown_->board.calls.clear();
        auto* button = control<QAbstractButton>(name);
        const QPoint outside(button->width() + 10, button->height() / 2);
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseMove(button, outside);
        QTest::mouseRelease(button, Qt::LeftButton, {}, outside);
        QVERIFY(shown_->board.calls.empty());
        // The same control still drives the board when the click is completed inside it.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(shown_->board.calls.size(), 1u);
    }

    void togglesWriteTheDirection() {
        makeForm(1);
        const auto clickAndExpect = [&](const char* toggle, std::uint32_t direction) {
            shown_->board.calls.clear();
            QTest::mouseClick(control<QToolButton>(toggle), Qt::LeftButton);
            QCOMPARE(shown_->board.calls,
                     std::vector{writeByteCall(0, tarvel::LvttlDirReg, direction)});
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
