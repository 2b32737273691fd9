// Closing the window, as the program opens it, ends the ticks: no driver call follows the
// close, though the event loop runs on for longer than a tick.
#include "main_window.h"

#include "shown_form.h"

#include <QTest>

using tarvel::testing::ShownForm;

class tst_Closing : public QObject {
    Q_OBJECT

private slots:
    void noDriverCallFollowsTheClose() {
        ShownForm shown(tarvel::openMainWindow, 1);
        QCOMPARE(Form1, shown.form());
        // The timer runs: a tick reads the board.
        shown.board.calls.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!shown.board.calls.empty(), 3000);

        QVERIFY(shown.form()->close());
        shown.board.calls.clear();
        QTest::qWait(1500);
        QVERIFY2(shown.board.calls.empty(), "the board was read after the window closed");
        QCOMPARE(shown.form(), nullptr);
        QCOMPARE(Form1, nullptr);
    }
};

QTEST_MAIN(tst_Closing)
#include "tst_closing.moc"
