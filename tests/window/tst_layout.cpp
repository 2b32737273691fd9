// The window as laid out: every control where the layout puts it, the toggles' pairing, and
// start-up, on the real TForm1 with a fake board behind it.
#include "desktop_change.h"
#include "shown_form.h"
#include "under_wine.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <iterator>
#include <memory>

using tarvel::testing::ShownForm;

namespace {

// Which look controlsAsLaidOut expects of a control. Bold, White and Text want the family "Segoe
// UI", Window wants "MS Sans Serif"; Bold also wants a bold face, and White a white text colour.
// None is for the timer, which leaves the test before fonts are checked.
enum class Font { None, Window, Bold, White, Text };

// One expected row of the layout. A new control needs a row here, or windowHoldsNoOtherControls
// fails; a row without its control fails in controlsAsLaidOut.
struct Control {
    // The object name, matched case for case, so "IOGroupPanel0" and "ioGroupPanel1" must keep
    // their different spellings. It has to be unique, as findControl stops at the first match.
    const char* name;
    const char* parent;
    // The exact class name from the meta-object, so a subclass with its own Q_OBJECT does not
    // match its base's name here.
    const char* kind;
    // Relative to the parent, not to the window. For labels the width is not compared, as it
    // follows the font; for the timer none of it is used.
    QRect geometry;
    // The expected "Tag" property. A control without the property reads as 0, so 0 in a row also
    // covers a control that was never given one.
    int tag;
    // A null caption skips the caption check, as for the panels and indicator boxes.
    const char* caption; // as shown on screen
    Font font;
};

// 58 widgets and the timer. One control a line, as the layout lists them.
// clang-format off
const Control Layout[] = {
    {"IOGroupPanel0", "Form1", "QFrame", {168, 10, 169, 92}, 2, nullptr, Font::Window},
    {"ioGroupPanel1", "Form1", "QFrame", {168, 106, 169, 92}, 3, nullptr, Font::Window},
    {"IsolatedInputPanel", "Form1", "QFrame", {8, 10, 153, 303}, 0, nullptr, Font::Window},
    {"ioGroupCaption0", "IOGroupPanel0", "QLabel", {4, 1, 93, 13}, 0, "LVTTL I/O Group 0", Font::Window},
    {"lvttlSetButton0", "IOGroupPanel0", "QPushButton", {8, 16, 17, 17}, 0, "1", Font::Bold},
    {"lvttlPaintBox0", "IOGroupPanel0", "IndicatorBox", {37, 16, 17, 17}, 0, nullptr, Font::White},
    {"lvttlClearButton0", "IOGroupPanel0", "QPushButton", {64, 16, 17, 17}, 0, "0", Font::Bold},
    {"lvttlPinLabel0", "IOGroupPanel0", "QLabel", {88, 16, 76, 13}, 0, "LVTTL 0 / Pin 10", Font::Text},
    {"lvttlSetButton1", "IOGroupPanel0", "QPushButton", {8, 32, 17, 17}, 1, "1", Font::Bold},
    {"lvttlPaintBox1", "IOGroupPanel0", "IndicatorBox", {37, 32, 17, 17}, 1, nullptr, Font::White},
    {"lvttlClearButton1", "IOGroupPanel0", "QPushButton", {64, 32, 17, 17}, 1, "0", Font::Bold},
    {"lvttlPinLabel1", "IOGroupPanel0", "QLabel", {88, 32, 76, 13}, 1, "LVTTL 1 / Pin 11", Font::Text},
    {"IOGroupOutputButton0", "IOGroupPanel0", "QToolButton", {8, 56, 75, 25}, 0, "Set as Output", Font::Window},
    {"IOGroupInputButton0", "IOGroupPanel0", "QToolButton", {88, 56, 75, 25}, 0, "Set As Input", Font::Window},
    {"ioGroupCaption1", "ioGroupPanel1", "QLabel", {4, 1, 93, 13}, 0, "LVTTL I/O Group 1", Font::Window},
    {"lvttlSetButton2", "ioGroupPanel1", "QPushButton", {8, 16, 17, 17}, 4, "1", Font::Bold},
    {"lvttlPaintBox2", "ioGroupPanel1", "IndicatorBox", {37, 16, 17, 17}, 4, nullptr, Font::White},
    {"lvttlClearButton2", "ioGroupPanel1", "QPushButton", {64, 16, 17, 17}, 4, "0", Font::Bold},
    {"lvttlPinLabel2", "ioGroupPanel1", "QLabel", {88, 16, 76, 13}, 4, "LVTTL 2 / Pin 28", Font::Text},
    {"lvttlSetButton3", "ioGroupPanel1", "QPushButton", {8, 32, 17, 17}, 5, "1", Font::Bold},
    {"lvttlPaintBox3", "ioGroupPanel1", "IndicatorBox", {37, 32, 17, 17}, 5, nullptr, Font::White},
    {"lvttlClearButton3", "ioGroupPanel1", "QPushButton", {64, 32, 17, 17}, 5, "0", Font::Bold},
    {"lvttlPinLabel3", "ioGroupPanel1", "QLabel", {88, 32, 76, 13}, 5, "LVTTL 3 / Pin 29", Font::Text},
    {"IOGroupOutputButton1", "ioGroupPanel1", "QToolButton", {8, 56, 75, 25}, 1, "Set as Output", Font::Window},
    {"IOGroupInputButton1", "ioGroupPanel1", "QToolButton", {88, 56, 75, 25}, 1, "Set As Input", Font::Window},
    {"IsoInCaption", "IsolatedInputPanel", "QLabel", {4, 1, 69, 13}, 0, "Isolated Inputs", Font::Window},
    {"IIPaintBox0", "IsolatedInputPanel", "IndicatorBox", {8, 16, 17, 17}, 0, nullptr, Font::White},
    {"IsoInABPin0", "IsolatedInputPanel", "QLabel", {40, 16, 87, 13}, 0, "IN 0 [pins 8 & 27]", Font::Text},
    {"IIPaintBox1", "IsolatedInputPanel", "IndicatorBox", {8, 32, 17, 17}, 1, nullptr, Font::White},
    {"IsoInABPin1", "IsolatedInputPanel", "QLabel", {40, 32, 87, 13}, 0, "IN 1 [pins 7 & 26]", Font::Text},
    {"IIPaintBox2", "IsolatedInputPanel", "IndicatorBox", {8, 48, 17, 17}, 2, nullptr, Font::White},
    {"IsoInABPin2", "IsolatedInputPanel", "QLabel", {40, 48, 87, 13}, 0, "IN 2 [pins 6 & 25]", Font::Text},
    {"IIPaintBox3", "IsolatedInputPanel", "IndicatorBox", {8, 64, 17, 17}, 3, nullptr, Font::White},
    {"IsoInABPin3", "IsolatedInputPanel", "QLabel", {40, 64, 87, 13}, 0, "IN 3 [pins 5 & 24]", Font::Text},
    {"IIPaintBox4", "IsolatedInputPanel", "IndicatorBox", {8, 80, 17, 17}, 4, nullptr, Font::White},
    {"IsoInABPin4", "IsolatedInputPanel", "QLabel", {40, 80, 87, 13}, 0, "IN 4 [pins 4 & 23]", Font::Text},
    {"IIPaintBox5", "IsolatedInputPanel", "IndicatorBox", {8, 96, 17, 17}, 5, nullptr, Font::White},
    {"IsoInABPin5", "IsolatedInputPanel", "QLabel", {40, 96, 87, 13}, 0, "IN 5 [pins 3 & 22]", Font::Text},
    {"IIPaintBox6", "IsolatedInputPanel", "IndicatorBox", {8, 112, 17, 17}, 6, nullptr, Font::White},
    {"IsoInABPin6", "IsolatedInputPanel", "QLabel", {40, 112, 87, 13}, 0, "IN 6 [pins 2 & 21]", Font::Text},
    {"IIPaintBox7", "IsolatedInputPanel", "IndicatorBox", {8, 128, 17, 17}, 7, nullptr, Font::White},
    {"IsoInABPin7", "IsolatedInputPanel", "QLabel", {40, 128, 87, 13}, 0, "IN 7 [pins 1 & 20]", Font::Text},
    {"IIPaintBox8", "IsolatedInputPanel", "IndicatorBox", {8, 160, 17, 17}, 8, nullptr, Font::White},
    {"IsoInABPin8", "IsolatedInputPanel", "QLabel", {40, 160, 93, 13}, 0, "IN 8 [pins 19 & 37]", Font::Text},
    {"IIPaintBox9", "IsolatedInputPanel", "IndicatorBox", {8, 176, 17, 17}, 9, nullptr, Font::White},
    {"IsoInABPin9", "IsolatedInputPanel", "QLabel", {40, 176, 93, 13}, 0, "IN 9 [pins 18 & 36]", Font::Text},
    {"IIPaintBox10", "IsolatedInputPanel", "IndicatorBox", {8, 192, 17, 17}, 10, nullptr, Font::White},
    {"IsoInABPin10", "IsolatedInputPanel", "QLabel", {40, 192, 99, 13}, 0, "IN 10 [pins 17 & 35]", Font::Text},
    {"IIPaintBox11", "IsolatedInputPanel", "IndicatorBox", {8, 208, 17, 17}, 11, nullptr, Font::White},
    {"IsoInABPin11", "IsolatedInputPanel", "QLabel", {40, 208, 99, 13}, 0, "IN 11 [pins 16 & 34]", Font::Text},
    {"IIPaintBox12", "IsolatedInputPanel", "IndicatorBox", {8, 224, 17, 17}, 12, nullptr, Font::White},
    {"IsoInABPin12", "IsolatedInputPanel", "QLabel", {40, 224, 99, 13}, 0, "IN 12 [pins 15 & 33]", Font::Text},
    {"IIPaintBox13", "IsolatedInputPanel", "IndicatorBox", {8, 240, 17, 17}, 13, nullptr, Font::White},
    {"IsoInABPin13", "IsolatedInputPanel", "QLabel", {40, 240, 99, 13}, 0, "IN 13 [pins 14 & 32]", Font::Text},
    {"IIPaintBox14", "IsolatedInputPanel", "IndicatorBox", {8, 256, 17, 17}, 14, nullptr, Font::White},
    {"IsoInABPin14", "IsolatedInputPanel", "QLabel", {40, 256, 99, 13}, 0, "IN 14 [pins 13 & 31]", Font::Text},
    {"IIPaintBox15", "IsolatedInputPanel", "IndicatorBox", {8, 272, 17, 17}, 15, nullptr, Font::White},
    {"IsoInABPin15", "IsolatedInputPanel", "QLabel", {40, 272, 99, 13}, 0, "IN 15 [pins 12 & 30]", Font::Text},
    {"InputReadTimer", "Form1", "QTimer", {0, 0, 0, 0}, 0, nullptr, Font::None},
};
// clang-format on

const Control* findControl(const QString& name) {
    // A linear scan with a case-sensitive comparison.
    const auto* found = std::find_if(std::begin(Layout), std::end(Layout),
                                     [&](const Control& control) { return name == control.name; });
    // The end pointer must not escape, since it points past the table; null is what
    // windowHoldsNoOtherControls tests for to spot a stranger.
    return found == std::end(Layout) ? nullptr : found;
}

QString captionOf(const QObject* object) {
    if (const auto* label = qobject_cast<const QLabel*>(object)) {
        return label->text();
    }
    // QAbstractButton is the common base of QPushButton and QToolButton, so this one branch serves
    // both the set and clear buttons and the toggles.
    if (const auto* button = qobject_cast<const QAbstractButton*>(object)) {
        return button->text();
    }
    return {};
}

// Messages shown at start-up, and what the window was doing while each was up.
struct ShownMessage {
    // Filled in by startUp's message handler, because the window's state has to be read while the
    // message is up and has moved on by the time the form is ready.
    QString text;
    bool windowVisible;
    bool timerActive;
};

} // namespace

// Each test, and each data row of a test, gets a new form from init and loses it in cleanup, so
// clicks, resizes and scheme changes in one do not carry over to the next through the form.
class tst_Layout : public QObject {
    Q_OBJECT

private:
    // form_ is a plain pointer to the form that shown_ hands out, so the two must be set and
    // cleared together.
    std::unique_ptr<ShownForm> shown_;
    TForm1* form_ = nullptr;

    template <typename T> T* control(const QString& name) { return shown_->control<T>(name); }

    // Geometries in the order of the table, so that two results can be compared place by place.
    // The timer is no widget and drops out, which leaves 58 entries; a widget that vanished would
    // shorten the list and fail the comparison too.
    QList<QRect> allGeometries() {
        QList<QRect> geometries;
        for (const Control& c : Layout) {
            if (auto* widget = form_->findChild<QWidget*>(c.name)) {
                geometries << widget->geometry();
            }
        }
        return geometries;
    }

private slots:
    // One board is the count at which start-up shows no message, so any message here is a failure.
    // QFAIL leaves only the lambda: the failure is recorded and the form still gets built.
    void init() {
        shown_ = std::make_unique<ShownForm>(
            1, [](const QString& text) { QFAIL(qPrintable("unexpected message: " + text)); });
        form_ = shown_->form();
    }
    // Besides Qt Test, startUp calls this itself, to be rid of the form that init made.
    void cleanup() {
        shown_.reset();
        form_ = nullptr;
    }

    // One row for each line of the table, named after its control, so a failure names the control
    // and the rest are still checked.
    void controlsAsLaidOut_data() {
        QTest::addColumn<QString>("name");
        for (const Control& control : Layout) {
            QTest::newRow(control.name) << QString(control.name);
        }
    }
    // The checks go from identity to looks, and each failing one ends the row. Later lines lean on
    // earlier ones: front() needs the count to be 1, for instance.
    void controlsAsLaidOut() {
        QFETCH(QString, name);
        // The name came from the table, so findControl cannot return null here.
        const Control& expected = *findControl(name);
        // Searching for QObject rather than QWidget finds the timer as well, and taking the whole
        // list shows up a name used twice.
        const QList<QObject*> found = form_->findChildren<QObject*>(name);
        QCOMPARE(found.size(), 1);
        QObject* object = found.front();
        QCOMPARE(object->metaObject()->className(), expected.kind);
        QCOMPARE(object->parent()->objectName(), QString(expected.parent));
        QCOMPARE(object->property("Tag").toInt(), expected.tag);
        // toInt() would also turn the string "4" into 4, so a non-zero tag must be stored as an
        // int. A zero tag is exempt because the property may not be there at all.
        if (expected.tag != 0) {
            QCOMPARE(object->property("Tag").typeId(), QMetaType::Int);
        }
        if (expected.caption != nullptr) {
            QCOMPARE(captionOf(object), QString(expected.caption));
        }
        // InputReadTimer stops here: it has no position, size or font.
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget == nullptr) {
            return;
        }
        QCOMPARE(widget->pos(), expected.geometry.topLeft());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Labels size themselves to their text, in whatever font this machine has, and must
            // still end inside their panel's bevel.
            QCOMPARE(label->height(), expected.geometry.height());
            // The label must be as wide as its text asks for in the font in use, whatever width
            // the table gives.
            QCOMPARE(label->width(), label->sizeHint().width());
            const auto* panel = qobject_cast<QFrame*>(label->parentWidget());
            // right() is the last column inside the label, x + width - 1. lvttlPinLabel0 at x 88
            // and 76 wide ends at 163, and the limit is 169 - 1 = 168. It could grow to 80 wide
            // (167) and pass, but at 81 it reaches 168 and fails.
            QVERIFY2(label->geometry().right() < panel->width() - panel->frameWidth(),
                     qPrintable(QString("%1 ends at %2 in a panel %3 wide")
                                    .arg(name)
                                    .arg(label->geometry().right())
                                    .arg(panel->width())));
        } else {
            QCOMPARE(widget->size(), expected.geometry.size());
        }

        const QFont font = widget->font();
        QCOMPARE(font.pixelSize(), 11);
        // Font::Window is what remains for the other family, as Font::None has already returned.
        const bool segoe = expected.font == Font::Bold || expected.font == Font::White ||
                           expected.font == Font::Text;
        // The layout's family where this machine has it, else one that it has: the font names
        // the family it is drawn in.
        const QString layoutFamily = segoe ? "Segoe UI" : "MS Sans Serif";
        if (QFontDatabase::families().contains(layoutFamily)) {
            QCOMPARE(font.family(), layoutFamily);
        }
        // QFontInfo tells which font is really used. Were the family missing and another silently
        // put in its place, the two names would differ. Where the layout's family is not
        // installed, this is the only check on the family.
        QCOMPARE(QFontInfo(font).family(), font.family());
        QCOMPARE(font.bold(), expected.font == Font::Bold);
        const QColor textColour = widget->palette().color(QPalette::WindowText);
        // Works both ways: the White rows must be white and no other row may be.
        QCOMPARE(textColour == QColor(Qt::white), expected.font == Font::White);
    }

    // The window's face is the button face, and its captions the window text, of whatever
    // scheme the desktop changes to while the panel runs.
    void theWindowFollowsTheDesktopsScheme_data() {
        QTest::addColumn<tarvel::testing::DesktopLook>("look");
        QTest::newRow("dark") << tarvel::testing::DesktopLook::DarkScheme;
        QTest::newRow("high contrast") << tarvel::testing::DesktopLook::HighContrastScheme;
    }
    void theWindowFollowsTheDesktopsScheme() {
        QFETCH(tarvel::testing::DesktopLook, look);
        // It has to be a named object: a temporary would be destroyed at the end of this line,
        // before the window is grabbed.
        const tarvel::testing::DesktopChange changed(look);
        const QPalette scheme = tarvel::testing::schemeOf(look);
        ShownForm::settle();
        const QImage shot = form_->grab().toImage();
        // The image is in device pixels while the points below are in widget coordinates. At a
        // ratio of 2, the point (2, 2) is read at pixel (4, 4).
        const qreal ratio = shot.devicePixelRatio();
        const auto at = [&](const QPoint& point) {
            return shot.pixelColor(point * ratio);
        };
        // Beside the panels, and inside one between its rows.
        QCOMPARE(at({2, 2}), scheme.color(QPalette::Button));
        // Row 7 of the lamps ends at y 144 and row 8 starts at 160, so y 150 falls in the gap, and
        // x 30 is right of the lamps. With the panel at (8, 10), the point is (38, 160) in the
        // window.
        QCOMPARE(at(control<QWidget>("IsolatedInputPanel")->mapTo(form_, QPoint(30, 150))),
                 scheme.color(QPalette::Button));
        // Asking each label for its own foreground role checks the colour it really draws with,
        // even if it uses a role other than WindowText.
        for (const QLabel* label : form_->findChildren<QLabel*>()) {
            QCOMPARE(label->palette().color(label->foregroundRole()),
                     scheme.color(QPalette::WindowText));
        }
    }

    // The reverse of controlsAsLaidOut, which only proves that the listed controls exist. The
    // search goes down through all levels, so a helper widget inside a control counts as well.
    void windowHoldsNoOtherControls() {
        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            QVERIFY2(findControl(widget->objectName()) != nullptr,
                     qPrintable("unexpected control " + widget->objectName()));
        }
    }

    void panelsHaveARaisedOnePixelBevel() {
        for (const char* name : {"IOGroupPanel0", "ioGroupPanel1", "IsolatedInputPanel"}) {
            auto* panel = control<QFrame>(name);
            QCOMPARE(panel->frameShape(), QFrame::Panel);
            QCOMPARE(panel->frameShadow(), QFrame::Raised);
            // The label check in controlsAsLaidOut takes this width off the panel's right edge.
            QCOMPARE(panel->frameWidth(), 1);
        }
    }

    void window() {
        QCOMPARE(form_->objectName(), QString("Form1"));
        QCOMPARE(form_->windowTitle(), QString("Tarvel Family Sample Program"));
        QCOMPARE(form_->size(), QSize(346, 322));
        QVERIFY(form_->minimumSize() != form_->maximumSize()); // resizable
        auto* timer = control<QTimer>("InputReadTimer");
        QCOMPARE(timer->interval(), 1000);
        QVERIFY(timer->isActive());
        // The available area leaves out space the desktop reserves, such as a taskbar. One pixel
        // of slack allows for rounding when an odd width or height is halved.
        const QRect screen = form_->screen()->availableGeometry();
        QVERIFY(qAbs(form_->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(form_->geometry().center().y() - screen.center().y()) <= 1);
    }

    void togglesStartAsInputs() {
        for (const char* name : {"IOGroupOutputButton0", "IOGroupInputButton0",
                                 "IOGroupOutputButton1", "IOGroupInputButton1"}) {
            auto* toggle = control<QToolButton>(name);
            QVERIFY(toggle->isCheckable());
            QCOMPARE(toggle->focusPolicy(), Qt::NoFocus);
            // Each name holds either "Input" or "Output", and "Output" does not contain "Input",
            // so the name alone gives the expected state.
            QCOMPARE(toggle->isChecked(), QString(name).contains("Input"));
        }
    }

    void togglesAreExclusiveWithinTheirPanel() {
        auto* output0 = control<QToolButton>("IOGroupOutputButton0");
        auto* input0 = control<QToolButton>("IOGroupInputButton0");
        auto* output1 = control<QToolButton>("IOGroupOutputButton1");
        auto* input1 = control<QToolButton>("IOGroupInputButton1");
        // Reads the toggles anew at each call, in the order output 0, input 0, output 1, input 1.
        // The start is {false, true, false, true}.
        const auto states = [&] {
            return QList<bool>{output0->isChecked(), input0->isChecked(), output1->isChecked(),
                               input1->isChecked()};
        };

        // Pressing one toggle must release its partner and leave the other panel's pair, the last
        // two values, as it was.
        QTest::mouseClick(output0, Qt::LeftButton);
        QCOMPARE(states(), (QList<bool>{true, false, false, true}));
        QTest::mouseClick(output0, Qt::LeftButton); // already down: stays down
        QCOMPARE(states(), (QList<bool>{true, false, false, true}));
        QTest::mouseClick(output1, Qt::LeftButton);
        QCOMPARE(states(), (QList<bool>{true, false, true, false}));
        // Goes back to input in the first panel while the second stays on output, which shows the
        // pairs are independent in this direction too.
        QTest::mouseClick(input0, Qt::LeftButton);
        QCOMPARE(states(), (QList<bool>{false, true, true, false}));
    }

    void pushButtonsTakeFocusInTabOrder() {
        const QStringList order = {"lvttlSetButton0",   "lvttlClearButton0", "lvttlSetButton1",
                                   "lvttlClearButton1", "lvttlSetButton2",   "lvttlClearButton2",
                                   "lvttlSetButton3",   "lvttlClearButton3"};
        QStringList chain;
        auto* widget = control<QWidget>("lvttlSetButton0");
        // The focus chain is a ring, so the walk ends when it is back at the first button. The
        // test comes after the body because the walk starts on the very name that stops it.
        do {
            // The chain holds every widget of the window, and the window itself. Testing the
            // TabFocus bit keeps those that the Tab key reaches and drops the toggles, which have
            // no focus policy.
            if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget != form_) {
                chain << widget->objectName();
            }
            widget = widget->nextInFocusChain();
        } while (widget->objectName() != "lvttlSetButton0");
        QCOMPARE(chain, order);
    }

    void resizingMovesNothing() {
        const QList<QRect> before = allGeometries();
        // Larger than the layout, then smaller than the 153 by 303 input panel alone, then back to
        // the starting size.
        for (const QSize size : {QSize(700, 600), QSize(120, 90), QSize(346, 322)}) {
            form_->resize(size);
            // Lets work that the resize left in the event queue run first, so a delayed move would
            // be caught too.
            QCoreApplication::processEvents();
            QCOMPARE(allGeometries(), before);
        }
    }

    // Of these counts only 1 passes without a message, and only 0 leaves the index with all bits
    // set. The last row uses that same bit pattern as a count, and there the index must still be
    // 0.
    void startUp_data() {
        QTest::addColumn<quint32>("boardCount");
        QTest::addColumn<bool>("messageShown");
        QTest::addColumn<quint32>("cardIndex");
        QTest::newRow("no board") << 0u << true << 0xFFFFFFFFu;
        QTest::newRow("one board") << 1u << false << 0u;
        QTest::newRow("two boards") << 2u << true << 0u;
        QTest::newRow("all bits set") << 4294967295u << true << 0u;
    }
    void startUp() {
        QFETCH(quint32, boardCount);
        QFETCH(bool, messageShown);
        QFETCH(quint32, cardIndex);

        // The old form must go before the new one is made. Assigning to shown_ directly would
        // build the new form while the old one still lived, and the handler below could then pick
        // the wrong TForm1.
        cleanup();
        // A value that no row expects, so the comparison further down proves that start-up wrote
        // the index. Left at 0, it could pass untouched.
        CardIndex = 12345;
        std::vector<ShownMessage> shown;
        // The window is still being made while the message is up; it is the one top-level
        // TForm1 there is.
        shown_ = std::make_unique<ShownForm>(boardCount, [&](const QString& text) {
            TForm1* creating = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                // Keeps the first match and passes over top-level widgets of other types.
                creating = creating ? creating : qobject_cast<TForm1*>(top);
            }
            // A failure here leaves only the lambda, before anything is recorded, so the count of
            // messages below would be wrong as well.
            QVERIFY(creating != nullptr);
            auto* timer = creating->findChild<QTimer*>("InputReadTimer");
            shown.push_back({text, creating->isVisible(), timer->isActive()});
        });
        form_ = shown_->form();

        QCOMPARE(shown.size(), messageShown ? 1u : 0u);
        if (messageShown) {
            // The number must appear as an unsigned decimal: for the last row that is 4294967295,
            // and a text that printed the count as signed would show -1 and fail.
            QVERIFY(shown[0].text.contains(QString::number(boardCount == 0 ? 0 : boardCount)));
            QVERIFY(!shown[0].windowVisible);
            QVERIFY(!shown[0].timerActive);
        }
        QCOMPARE(CardIndex, cardIndex);
        // Holds for every row: the timer runs after start-up even with no board or too many.
        QVERIFY(control<QTimer>("InputReadTimer")->isActive());
        // Start-up asks the board for the number of cards once and makes no other call, whatever
        // the answer.
        QCOMPARE(shown_->board.calls, std::vector{tarvel::testing::getNumCardsCall()});
    }

    void startUpMessageIsAModalBoxWithOneOk() {
        // Sets the name that the box's title is compared with below, so the result does not hang
        // on the name of the executable.
        QGuiApplication::setApplicationDisplayName("tst_layout");
        const QString text = "This Tarvel Family sample expects a single Tarvel Family device";
        QString title;
        QString shownText;
        QStringList buttons; // the box is gone once it returns: keep what it showed
        bool centred = false;
        // Has to be queued before the box is opened, since showModalMessage does not return until
        // the box is closed. The timer fires in the box's own event loop, and the locals it
        // captures are still alive then.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            shownText = box->text();
            for (QAbstractButton* button : box->buttons()) {
                // Button texts may carry an ampersand that marks the shortcut key, so "&OK" is
                // kept as "OK".
                buttons << button->text().remove('&');
            }
            const QPoint screenCentre = box->screen()->availableGeometry().center();
            // The distance is the sum of the offsets in x and y: one pixel off each way gives 2
            // and passes, while 2 and 1 give 3 and do not.
            centred = (box->frameGeometry().center() - screenCentre).manhattanLength() <= 2;
            // Comes last, because the click closes the box and lets showModalMessage return.
            box->button(QMessageBox::Ok)->click();
        });
        TForm1::showModalMessage(text);
        QCOMPARE(title, QString("tst_layout"));
        QCOMPARE(shownText, text);
        // Comparing the whole list also rules out a second button.
        QCOMPARE(buttons, QStringList{"OK"});
        // Wine reports a box's frame smaller than the box itself, so its centre says nothing.
        QVERIFY(centred || tarvel::testing::underWine());
    }
};

// Supplies main(), with the QApplication that widgets need, and runs the private slots as tests.
// The moc file is included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
