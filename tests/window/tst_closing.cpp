// Closing the window, as the program opens it and runs its event loop, ends the ticks as soon
// as the close begins: no driver call follows, however long the platform takes over the rest of
// the close and however long the event loop runs on.
#include "open_main_window.h"

#include "shown_form.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

using tarvel::testing::ShownForm;

namespace {

// Holds up the hiding of the window it watches for longer than a tick, running the event loop
// meanwhile, as Wine does while it waits for a window manager to withdraw a managed window.
class SlowToHide : public QObject {
public:
    static constexpr int HoldUp = 1500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            QTest::qWait(HoldUp);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class tst_Closing : public QObject {
    Q_OBJECT

private slots:
    void noDriverCallFollowsTheClose_data() {
        QTest::addColumn<bool>("slowToHide");
        QTest::newRow("as the platform hides it") << false;
        QTest::newRow("hidden slowly") << true;
    }
    void noDriverCallFollowsTheClose() {
        QFETCH(bool, slowToHide);
        ShownForm shown(tarvel::openMainWindow, 1);
        QCOMPARE(Form1, shown.form());
        SlowToHide holdUp;
        if (slowToHide) {
            shown.form()->installEventFilter(&holdUp);
        }
        // The timer runs: a tick reads the board.
        shown.board.calls.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!shown.board.calls.empty(), 3000);

        // Closed from the program's own event loop, which ends with its last window, as the
        // program's does; a tick overdue by the end of the close would run in it.
        shown.board.calls.clear();
        QTimer::singleShot(0, shown.form(), &QWidget::close);
        QTimer neverClosed; // ends the loop all the same, for the checks below to fail
        neverClosed.setSingleShot(true);
        connect(&neverClosed, &QTimer::timeout, qApp, &QCoreApplication::quit);
        neverClosed.start(15000);
        QApplication::exec();
        QVERIFY2(shown.board.calls.empty(), "the board was read while the window closed");
        QTest::qWait(1500);
        QVERIFY2(shown.board.calls.empty(), "the board was read after the window closed");
        QCOMPARE(shown.form(), nullptr);
        QCOMPARE(Form1, nullptr);
    }
};

QTEST_MAIN(tst_Closing)
#include "tst_closing.moc"
