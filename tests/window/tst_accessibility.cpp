// What a screen reader learns of the window: the window by its title and each panel as a group
// by its caption; each lamp named by its line, reading what it shows; each button by the line
// it drives; each toggle by its group, and that its accessible action does what a click does.
// The events a lamp raises need a platform's bridge (the offscreen platform has none): the
// AT-SPI test listens for them, and the Orca test hears what Orca makes of it all.
#include "shown_form.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <utility>

using tarvel::testing::writeByteCall;

class tst_Accessibility : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<tarvel::testing::ShownForm> shown_;

    QAccessibleInterface* accessible(const QString& name) {
        QWidget* control =
            name == shown_->form()->objectName() ? shown_->form() : shown_->control<QWidget>(name);
        return QAccessible::queryAccessibleInterface(control);
    }

private slots:
    void init() { shown_ = std::make_unique<tarvel::testing::ShownForm>(); }
    void cleanup() { shown_.reset(); }

    void controlsSayWhatTheyAre_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        // A screen reader takes the innermost window for the one the user is in, so the
        // window is one and the panels are groups, named as the screen shows them.
        QTest::newRow("Form1") << "Form1"
                               << "Tarvel Family Sample Program" << int(QAccessible::Window);
        QTest::newRow("IOGroupPanel0") << "IOGroupPanel0"
                                       << "LVTTL I/O Group 0" << int(QAccessible::Grouping);
        QTest::newRow("ioGroupPanel1") << "ioGroupPanel1"
                                       << "LVTTL I/O Group 1" << int(QAccessible::Grouping);
        QTest::newRow("IsolatedInputPanel") << "IsolatedInputPanel"
                                            << "Isolated Inputs" << int(QAccessible::Grouping);
        // A lamp is a piece of text, the "1" or "0" it shows.
        for (int n = 0; n < 16; ++n) {
            QTest::newRow(qPrintable(QString("IIPaintBox%1").arg(n)))
                << QString("IIPaintBox%1").arg(n) << QString("IN %1").arg(n)
                << int(QAccessible::Paragraph);
        }
        for (int line = 0; line < 4; ++line) {
            const QString lvttl = QString("LVTTL %1").arg(line);
            QTest::newRow(qPrintable(QString("lvttlPaintBox%1").arg(line)))
                << QString("lvttlPaintBox%1").arg(line) << lvttl << int(QAccessible::Paragraph);
            QTest::newRow(qPrintable(QString("lvttlSetButton%1").arg(line)))
                << QString("lvttlSetButton%1").arg(line) << "Set " + lvttl + " to 1"
                << int(QAccessible::Button);
            QTest::newRow(qPrintable(QString("lvttlClearButton%1").arg(line)))
                << QString("lvttlClearButton%1").arg(line) << "Set " + lvttl + " to 0"
                << int(QAccessible::Button);
        }
        // A toggle with a down state reads as a check box: on or off, like the toggle itself.
        for (int group = 0; group < 2; ++group) {
            QTest::newRow(qPrintable(QString("IOGroupOutputButton%1").arg(group)))
                << QString("IOGroupOutputButton%1").arg(group)
                << QString("Set LVTTL group %1 as output").arg(group) << int(QAccessible::CheckBox);
            QTest::newRow(qPrintable(QString("IOGroupInputButton%1").arg(group)))
                << QString("IOGroupInputButton%1").arg(group)
                << QString("Set LVTTL group %1 as input").arg(group) << int(QAccessible::CheckBox);
        }
    }
    void controlsSayWhatTheyAre() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(int, role);
        QAccessibleInterface* interface = accessible(control);
        QVERIFY(interface != nullptr);
        QCOMPARE(interface->text(QAccessible::Name), name);
        QCOMPARE(int(interface->role()), role);
    }

    // Every focusable control sits in a group named by its panel's caption, and the window is
    // the only window above it.
    void buttonsAreInTheirPanelsGroupInTheWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("group");
        for (int line = 0; line < 4; ++line) {
            const char* group = line < 2 ? "LVTTL I/O Group 0" : "LVTTL I/O Group 1";
            for (const char* kind : {"lvttlSetButton", "lvttlClearButton"}) {
                const QString button = kind + QString::number(line);
                QTest::newRow(qPrintable(button)) << button << group;
            }
        }
    }
    void buttonsAreInTheirPanelsGroupInTheWindow() {
        QFETCH(QString, button);
        QFETCH(QString, group);
        QAccessibleInterface* parent = accessible(button)->parent();
        QVERIFY(parent != nullptr);
        QCOMPARE(int(parent->role()), int(QAccessible::Grouping));
        QCOMPARE(parent->text(QAccessible::Name), group);
        QAccessibleInterface* window = parent->parent();
        QVERIFY(window != nullptr);
        QCOMPARE(int(window->role()), int(QAccessible::Window));
        QCOMPARE(window->object(), shown_->form());
    }

    // A lamp's text is what it shows, "1" or "0", over the whole lamp on the screen, where a
    // screen reader's review of the window finds it; its value is the same number on a range
    // from 0 to 1; and neither can be changed from outside.
    void lampReadsWhatItShows() {
        shown_->tick(0x0004);
        for (const auto& [name, shown] : {std::pair{"IIPaintBox2", "1"}, {"IIPaintBox3", "0"}}) {
            QAccessibleInterface* lamp = accessible(name);
            QAccessibleTextInterface* text = lamp->textInterface();
            QVERIFY(text != nullptr);
            QCOMPARE(text->characterCount(), 1);
            QCOMPARE(text->text(0, text->characterCount()), QString(shown));
            QVERIFY(!lamp->rect().isEmpty());
            QCOMPARE(text->characterRect(0), lamp->rect());
            QCOMPARE(text->offsetAtPoint(lamp->rect().center()), 0);
            QCOMPARE(lamp->text(QAccessible::Value), QString(shown));
            QAccessibleValueInterface* value = lamp->valueInterface();
            QVERIFY(value != nullptr);
            QCOMPARE(value->minimumValue().toInt(), 0);
            QCOMPARE(value->maximumValue().toInt(), 1);
            QCOMPARE(value->currentValue().toString(), QString(shown));
            QVERIFY(lamp->state().readOnly);
            // Setting it from outside changes nothing: the lamp shows the board.
            value->setCurrentValue(1 - value->currentValue().toInt());
            QCOMPARE(value->currentValue().toString(), QString(shown));
            QCOMPARE(text->text(0, text->characterCount()), QString(shown));
        }
    }

    void lampValuesFollowThePanelState() {
        const auto values = [&] {
            QStringList shown;
            for (int n = 0; n < 16; ++n) {
                shown << accessible(QString("IIPaintBox%1").arg(n))->text(QAccessible::Value);
            }
            for (int line = 0; line < 4; ++line) {
                shown << accessible(QString("lvttlPaintBox%1").arg(line))->text(QAccessible::Value);
            }
            return shown.join("");
        };
        QCOMPARE(values(), QString("0000000000000000"
                                   "0000"));

        shown_->tick(0x0008, 0x10);
        QCOMPARE(values(), QString("0001000000000000"
                                   "0010"));

        // A click shows at once: the panel holds the byte it wrote.
        shown_->control<QAbstractButton>("lvttlSetButton1")->click();
        QCOMPARE(values(), QString("0001000000000000"
                                   "0110"));
        // Read from the state as it is and the Tag as it is, as the lamp is painted.
        shown_->panelState().IsoInputs = 0x0100;
        shown_->control<QWidget>("IIPaintBox0")->setProperty("Tag", 40);
        QCOMPARE(values(), QString("1000000010000000"
                                   "0110"));
    }

    void togglesSayWhetherTheyAreDown() {
        QAccessibleInterface* output = accessible("IOGroupOutputButton1");
        QVERIFY(output->state().checkable);
        QVERIFY(!output->state().checked);
        shown_->control<QAbstractButton>("IOGroupOutputButton1")->click();
        QVERIFY(output->state().checked);
        QVERIFY(!accessible("IOGroupInputButton1")->state().checked);
    }

    // A screen reader toggles through the accessible action; the board must hear of it as of
    // a click, the toggle that is already down included.
    void toggleActionClicks() {
        const auto toggleAndExpect = [&](const char* toggle, std::uint32_t direction) {
            shown_->board.calls.clear();
            QAccessibleActionInterface* action = accessible(toggle)->actionInterface();
            QVERIFY(action != nullptr);
            QVERIFY(action->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            action->doAction(QAccessibleActionInterface::toggleAction());
            QCOMPARE(shown_->board.calls,
                     std::vector{writeByteCall(0, tarvel::LvttlDirReg, direction)});
            QVERIFY(shown_->control<QToolButton>(toggle)->isChecked());
        };
        toggleAndExpect("IOGroupOutputButton0", 0x01);
        QVERIFY(!accessible("IOGroupInputButton0")->state().checked);
        toggleAndExpect("IOGroupOutputButton0", 0x01);
        toggleAndExpect("IOGroupInputButton0", 0x00);
        QVERIFY(!accessible("IOGroupOutputButton0")->state().checked);
    }
};

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
