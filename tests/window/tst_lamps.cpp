// The lamps as painted, and the window's handlers as the user and the timer drive them, on
// the real TForm1 with a fake board behind it.
#include "shown_form.h"

#include "indicator_box.h"

#include <QAbstractButton>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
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

// A box-sized canvas that draws nothing and counts the lamps finished on it: each paint
// handler's call either draws its lamp's one text or copies its finished lamp.
class LampCounter : public QPaintDevice {
public:
    int lamps() const { return engine_.texts + engine_.pixmaps; }
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 17;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        Engine()
            : QPaintEngine(AllFeatures) {}
        int texts = 0;
        int pixmaps = 0;
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++pixmaps; }
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem&) override { ++texts; }
        Type type() const override { return User; }
    };
    mutable Engine engine_;
};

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

    // The same, read off what the screen shows, which only a repaint changes.
    QStringList litLampsOnScreen() {
        TForm1& form = *shown_->form();
        const QImage screen = shown_->onScreen();
        QStringList lit;
        for (const QString& name : lampNames()) {
            const QPoint at =
                control<QWidget>(name)->mapTo(&form, FillPoint) * form.devicePixelRatio();
            if (screen.pixelColor(at) == Green) {
                lit << name;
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

    // A repaint with no tick before it shows the state as it is at that moment: the words
    // changed directly, or a box given another Tag, whose bit is tested modulo 32.
    void aRepaintShowsTheStateAsItIsThen_data() {
        QTest::addColumn<quint32>("isoInputs");
        QTest::addColumn<quint32>("lvttl");
        QTest::addColumn<QString>("box"); // given tag, where one is named
        QTest::addColumn<int>("tag");
        QTest::addColumn<QStringList>("lit");
        const QString none = QString();
        QStringList allButIn0 = lampNames().mid(1, 15);
        QTest::newRow("IsoInputs changed")
            << 0x0008u << 0u << none << 0 << QStringList{"IIPaintBox3"};
        QTest::newRow("LvttlBits changed")
            << 0u << 0x30u << none << 0 << QStringList{"lvttlPaintBox2", "lvttlPaintBox3"};
        QTest::newRow("isolated input's Tag changed")
            << 0x0001u << 0u << "IIPaintBox5" << 0 << QStringList{"IIPaintBox0", "IIPaintBox5"};
        QTest::newRow("LVTTL line's Tag changed")
            << 0u << 0x01u << "lvttlPaintBox3" << 0
            << QStringList{"lvttlPaintBox0", "lvttlPaintBox3"};
        QTest::newRow("Tag 16, beyond IsoInputs")
            << 0xFFFFu << 0u << "IIPaintBox0" << 16 << allButIn0;
        QTest::newRow("Tag 31, beyond IsoInputs")
            << 0xFFFFu << 0u << "IIPaintBox0" << 31 << allButIn0;
        QTest::newRow("Tag 32, bit 0")
            << 0x0001u << 0u << "IIPaintBox7" << 32 << QStringList{"IIPaintBox0", "IIPaintBox7"};
        QTest::newRow("Tag 40, bit 8")
            << 0x0100u << 0u << "IIPaintBox0" << 40 << QStringList{"IIPaintBox0", "IIPaintBox8"};
    }
    void aRepaintShowsTheStateAsItIsThen() {
        QFETCH(quint32, isoInputs);
        QFETCH(quint32, lvttl);
        QFETCH(QString, box);
        QFETCH(int, tag);
        QFETCH(QStringList, lit);
        makeForm(1);
        shown_->tick(0, 0); // every lamp painted dark first
        shown_->board.calls.clear();
        shown_->panelState().IsoInputs = static_cast<std::uint16_t>(isoInputs);
        shown_->panelState().LvttlBits = static_cast<std::uint8_t>(lvttl);
        if (!box.isEmpty()) {
            control<QWidget>(box)->setProperty("Tag", tag);
        }
        shown_->form()->repaint();
        QCOMPARE(litLampsOnScreen(), lit);
        QVERIFY(shown_->board.calls.empty());
    }

    // Each paint event of a box runs its handler once: the box emits its paint once, and that
    // reaches one handler, which finishes the lamp once.
    void aPaintRunsTheHandlerOnce() {
        makeForm(1);
        shown_->tick(0x5a5a, 0x21);
        for (const QString& name : lampNames()) {
            auto* box = control<IndicatorBox>(name);
            int paints = 0;
            const QMetaObject::Connection counting =
                connect(box, &IndicatorBox::paint, [&paints] { ++paints; });
            box->repaint();
            disconnect(counting);
            QVERIFY2(paints == 1, qPrintable(name));

            LampCounter counter;
            {
                QPainter canvas(&counter);
                emit box->paint(canvas);
            }
            QVERIFY2(counter.lamps() == 1, qPrintable(name));
        }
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
