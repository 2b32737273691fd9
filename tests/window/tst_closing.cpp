// Closing the window, as the program opens it, ends the ticks: no driver call follows the
// close, though the event loop runs on for longer than a tick.
#include "main_window.h"

#include "fake_board.h"

#include <QPointer>
#include <QTest>

using tarvel::testing::FakeBoard;

class tst_Closing : public QObject {
    Q_OBJECT

private slots:
    void noDriverCallFollowsTheClose() {
        FakeBoard board;
        QPointer<TForm1> window = tarvel::openMainWindow(board.driver());
        QCOMPARE(Form1, window.data());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The timer runs: a tick reads the board.
        board.calls.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!board.calls.empty(), 3000);

        QVERIFY(window->close());
        board.calls.clear();
        QTest::qWait(1500);
        QVERIFY2(board.calls.empty(), "the board was read after the window closed");
        QVERIFY(window.isNull());
        QCOMPARE(Form1, nullptr);
    }
};

QTEST_MAIN(tst_Closing)
#include "tst_closing.moc"
