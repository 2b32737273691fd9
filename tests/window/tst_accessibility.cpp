// What a screen reader learns of the window: each lamp as a read-only meter named by its line,
// with its value; each button by the line it drives; each toggle by its group, and that its
// accessible action does what a click does. The events a lamp raises need a platform's bridge
// (the offscreen platform has none): the AT-SPI test listens for them.
#include "shown_form.h"

#include <QAccessible>
#include <QTest>
#include <QToolButton>

#include <memory>

using tarvel::testing::writeByteCall;

class tst_Accessibility : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<tarvel::testing::ShownForm> shown_;

    QAccessibleInterface* accessible(const QString& name) {
        return QAccessible::queryAccessibleInterface(shown_->control<QWidget>(name));
    }

private slots:
    void init() { shown_ = std::make_unique<tarvel::testing::ShownForm>(); }
    void cleanup() { shown_.reset(); }

    void controlsSayWhatTheyAre_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        for (int n = 0; n < 16; ++n) {
            QTest::newRow(qPrintable(QString("IIPaintBox%1").arg(n)))
                << QString("IIPaintBox%1").arg(n) << QString("IN %1").arg(n)
                << int(QAccessible::ProgressBar);
        }
        for (int line = 0; line < 4; ++line) {
            const QString lvttl = QString("LVTTL %1").arg(line);
            QTest::newRow(qPrintable(QString("lvttlPaintBox%1").arg(line)))
                << QString("lvttlPaintBox%1").arg(line) << lvttl << int(QAccessible::ProgressBar);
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

    // A lamp is a read-only meter from 0 to 1; its value as a number and as text agree.
    void lampIsAReadOnlyMeter() {
        shown_->tick(0x0004);
        for (const char* name : {"IIPaintBox2", "IIPaintBox3"}) {
            QAccessibleInterface* lamp = accessible(name);
            QAccessibleValueInterface* value = lamp->valueInterface();
            QVERIFY(value != nullptr);
            QCOMPARE(value->minimumValue().toInt(), 0);
            QCOMPARE(value->maximumValue().toInt(), 1);
            QCOMPARE(value->currentValue().toString(), lamp->text(QAccessible::Value));
            QVERIFY(lamp->state().readOnly);
            // Setting it from outside changes nothing: the lamp shows the board.
            const QVariant shown = value->currentValue();
            value->setCurrentValue(1 - shown.toInt());
            QCOMPARE(value->currentValue(), shown);
        }
        QCOMPARE(accessible("IIPaintBox2")->text(QAccessible::Value), QString("1"));
        QCOMPARE(accessible("IIPaintBox3")->text(QAccessible::Value), QString("0"));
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
