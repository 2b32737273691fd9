// The real panel in a real window on a virtual display, against the simulated board: what
// zeltix-sim sets shows on the lamps, and real pointer clicks change what the board holds.
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include <xcb/xcb.h>

namespace {

const QRgb Green = qRgb(0, 128, 0);
const QRgb White = qRgb(255, 255, 255);

// Where things are in the window's client area, from the layout.
const QPoint IsolatedInputPanel(8, 10);
const QPoint IOGroupPanel[] = {{168, 10}, {168, 106}};
const QPoint LampFill(3, 8); // inside a lamp, clear of its text

QPoint isoLamp(int n) {
    const int top = n < 8 ? 16 + 16 * n : 160 + 16 * (n - 8);
    return IsolatedInputPanel + QPoint(8, top) + LampFill;
}
QPoint lvttlRow(int line) {
    return IOGroupPanel[line / 2] + QPoint(0, 16 + 16 * (line % 2));
}
QPoint lvttlLamp(int line) {
    return lvttlRow(line) + QPoint(37, 0) + LampFill;
}
QPoint setButton(int line) {
    return lvttlRow(line) + QPoint(8 + 8, 8);
}
QPoint clearButton(int line) {
    return lvttlRow(line) + QPoint(64 + 8, 8);
}
QPoint outputToggle(int group) {
    return IOGroupPanel[group] + QPoint(8 + 37, 56 + 12);
}
QPoint inputToggle(int group) {
    return IOGroupPanel[group] + QPoint(88 + 37, 56 + 12);
}

// The program and the tool as built here, or as E2E_PANEL_COMMAND and E2E_SIM_COMMAND name
// them, for example to run the Windows ones under Wine: a command line, split as a shell would.
QStringList commandOf(const char* variable, const char* built) {
    const QString named = qEnvironmentVariable(variable);
    return named.isEmpty() ? QStringList{QString::fromUtf8(built)} : QProcess::splitCommand(named);
}
const QStringList PanelCommand = commandOf("E2E_PANEL_COMMAND", TARVEL_PANEL);
const QStringList SimCommand = commandOf("E2E_SIM_COMMAND", ZELTIX_SIM);
const QStringList Xdotool{XDOTOOL};

void start(QProcess& process, const QStringList& command) {
    process.start(command.first(), command.mid(1));
}

// What the program printed, or nothing when it failed.
std::optional<QString>
run(const QStringList& command, const QStringList& args,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    start(process, command + args);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << command << args << "failed:" << process.readAllStandardError();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Asks a window to close as a window manager's close button would, so that the program ends
// through its own event loop and the leak checker, where built in, sees a normal exit.
void requestClose(xcb_window_t window) {
    auto* native = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = native->connection();
    const auto atom = [&](const char* name) {
        const auto cookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

} // namespace

class tst_EndToEnd : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QProcessEnvironment env_ = QProcessEnvironment::systemEnvironment();
    QProcess panel_;
    QString window_;
    QPoint origin_; // the client area's top-left on the screen

    static inline const QString MainWindowTitle = "^Tarvel Family Sample Program$";

    // The visible windows whose title matches, now, or nothing when the search itself failed,
    // as it can when a window goes while it is being looked at, as Wine's short-lived windows
    // at start-up do. Finding none, xdotool ends with 1 and says nothing.
    static std::optional<QStringList> shownWindows(const QString& title) {
        QProcess search;
        start(search, Xdotool + QStringList{"search", "--onlyvisible", "--name", title});
        if (!search.waitForFinished(20000) || search.exitStatus() != QProcess::NormalExit ||
            !search.readAllStandardError().isEmpty() || search.exitCode() > 1) {
            return std::nullopt;
        }
        return QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    // Whether no window of that title is on the screen: twice in a row, found none.
    static bool windowGone(const QString& title) {
        for (int check = 0; check < 2; ++check) {
            const auto found = shownWindows(title);
            if (!found || !found->isEmpty()) {
                return false;
            }
        }
        return true;
    }

    // The first visible window whose title matches, once one appears (within 30 s).
    static QString visibleWindow(const QString& title) {
        for (int attempt = 0; attempt < 150; ++attempt) {
            if (const auto found = shownWindows(title); found && !found->isEmpty()) {
                return found->first();
            }
            QTest::qWait(200);
        }
        return {};
    }

    // Every driver call the panels made so far, as the stand-in traces them.
    QString driverCalls() const {
        QFile trace(dir_.filePath("calls.trace"));
        // A Windows stand-in ends its lines with CR LF, which Text reads as LF.
        return trace.open(QIODevice::ReadOnly | QIODevice::Text)
                   ? QString::fromUtf8(trace.readAll())
                   : QString();
    }

    // Closes the panel's window as a user does; the panel then ends cleanly, with no driver
    // call once its window has gone, though it has to tidy up before it ends.
    void closeAndExpectACleanEnd(QProcess& panel, const QString& window) {
        // Wine ignores a close request while the window is still disabled, as it is for a
        // moment after a modal message box; a user then clicks again, and so does the test.
        bool gone = false;
        for (const QDeadlineTimer deadline(15000); !gone && !deadline.hasExpired();) {
            requestClose(window.toUInt());
            for (const QDeadlineTimer again(2000);
                 !(gone = windowGone(MainWindowTitle)) && !again.hasExpired();) {
                QTest::qWait(100);
            }
        }
        QVERIFY2(gone, "the window did not close");
        const QString calledWhileOpen = driverCalls();
        // It may have ended already, while the test looked for its window.
        QVERIFY(panel.state() == QProcess::NotRunning || panel.waitForFinished(15000));
        QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(panel.exitCode(), 0);
        QCOMPARE(driverCalls().mid(calledWhileOpen.size()), QString());
    }

    bool sim(const QStringList& args) { return run(SimCommand, args, env_).has_value(); }
    // A Windows tool ends its lines with CR LF.
    QString boardState() {
        return run(SimCommand, {"show"}, env_).value_or(QString()).replace("\r\n", "\n");
    }

    void click(QPoint at) {
        const QPoint screen = origin_ + at;
        run(Xdotool, {"mousemove", "--sync", QString::number(screen.x()),
                      QString::number(screen.y()), "click", "1"});
    }

    // Lamp name -> lit, from a screenshot of the whole screen.
    std::map<QString, bool> lamps() {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        std::map<QString, bool> lit;
        const auto read = [&](const QString& name, QPoint at) {
            const QRgb colour = screen.pixel(origin_ + at) & 0xFFFFFF;
            lit[name] = colour == (Green & 0xFFFFFF);
            if (!lit[name] && colour != (White & 0xFFFFFF)) {
                lit[name + " misdrawn"] = true;
            }
        };
        for (int n = 0; n < 16; ++n) {
            read(QString("IN %1").arg(n), isoLamp(n));
        }
        for (int line = 0; line < 4; ++line) {
            read(QString("LVTTL %1").arg(line), lvttlLamp(line));
        }
        return lit;
    }

    static std::map<QString, bool> expectLit(const QStringList& names) {
        std::map<QString, bool> lit;
        for (int n = 0; n < 16; ++n) {
            lit[QString("IN %1").arg(n)] = names.contains(QString("IN %1").arg(n));
        }
        for (int line = 0; line < 4; ++line) {
            lit[QString("LVTTL %1").arg(line)] = names.contains(QString("LVTTL %1").arg(line));
        }
        return lit;
    }

    // A tick comes once a second: on a slow or busy machine allow several for the lamps to agree.
    bool lampsBecome(const QStringList& names) {
        const auto expected = expectLit(names);
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (lamps() == expected) {
                return true;
            }
            QTest::qWait(100);
        }
        for (const auto& [name, lit] : lamps()) {
            qWarning() << name << (lit ? "lit" : "dark");
        }
        return false;
    }

    bool boardShows(const QString& line) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (boardState().contains(line + "\n")) {
                return true;
            }
            QTest::qWait(100);
        }
        qWarning().noquote() << "board never showed" << line << "\n" << boardState();
        return false;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        env_.insert("ZELTIX_SIM_STATE", dir_.filePath("board.state"));
        env_.insert("ZELTIX_SIM_TRACE", dir_.filePath("calls.trace"));
        env_.insert("QT_QPA_PLATFORM", "xcb");
        QVERIFY(sim({"reset"}));

        panel_.setProcessEnvironment(env_);
        panel_.setProcessChannelMode(QProcess::ForwardedChannels);
        start(panel_, PanelCommand);
        QVERIFY(panel_.waitForStarted());
        window_ = visibleWindow(MainWindowTitle);
        QVERIFY2(!window_.isEmpty(), "the panel's window never appeared");
        const QString geometry =
            run(Xdotool, {"getwindowgeometry", "--shell", window_}).value_or(QString());
        const auto field = [&](const char* name) {
            return QRegularExpression(QString("%1=(\\d+)").arg(name))
                .match(geometry)
                .captured(1)
                .toInt();
        };
        origin_ = QPoint(field("X"), field("Y"));
        QCOMPARE(QSize(field("WIDTH"), field("HEIGHT")), QSize(346, 322));
    }

    void cleanupTestCase() {
        if (panel_.state() != QProcess::NotRunning) {
            panel_.kill();
            panel_.waitForFinished(5000);
        }
    }

    void lampsFollowTheBoard() {
        QVERIFY(lampsBecome({}));
        QVERIFY(sim({"inputs", "0x8002"}));
        QVERIFY(sim({"lvttl", "1", "on"}));
        QVERIFY(lampsBecome({"IN 1", "IN 15", "LVTTL 1"}));
        QVERIFY(sim({"input", "15", "off"}));
        QVERIFY(sim({"input", "4", "on"}));
        QVERIFY(lampsBecome({"IN 1", "IN 4", "LVTTL 1"}));

        const QString shot = qEnvironmentVariable("E2E_SCREENSHOT");
        if (!shot.isEmpty()) {
            QGuiApplication::primaryScreen()
                ->grabWindow(0, origin_.x(), origin_.y(), 346, 322)
                .save(shot);
        }
    }

    // Every expectation here holds wherever the once-a-second tick falls between two clicks.
    void clicksDriveTheBoard() {
        // The panel last read 0x02: LVTTL 1 high from outside, group 0 an input.
        click(setButton(0));
        QVERIFY(boardShows("LVTTL data written: 0x03"));

        // As an output, group 0 reads back what was written, so a tick between two clicks
        // reads what the first click wrote and the second builds on it either way.
        click(outputToggle(0));
        QVERIFY(boardShows("LVTTL direction written: 0x01"));
        QVERIFY(boardShows("  LVTTL 0: 1 (group 0 output, outside 0, written 1)"));
        QVERIFY(lampsBecome({"IN 1", "IN 4", "LVTTL 0", "LVTTL 1"}));
        click(clearButton(1));
        click(clearButton(0));
        QVERIFY(boardShows("LVTTL data written: 0x00"));
        QVERIFY(lampsBecome({"IN 1", "IN 4"}));
        click(setButton(1));
        click(setButton(0));
        QVERIFY(boardShows("LVTTL data written: 0x03"));
        click(clearButton(1));
        QVERIFY(boardShows("LVTTL data written: 0x01"));
        QVERIFY(lampsBecome({"IN 1", "IN 4", "LVTTL 0"}));

        click(outputToggle(1));
        QVERIFY(boardShows("LVTTL direction written: 0x03"));
        click(setButton(2));
        QVERIFY(boardShows("LVTTL data written: 0x11"));
        QVERIFY(lampsBecome({"IN 1", "IN 4", "LVTTL 0", "LVTTL 2"}));

        click(inputToggle(0));
        QVERIFY(boardShows("LVTTL direction written: 0x02"));
        // Group 0 reads the outside levels again: LVTTL 1 high.
        QVERIFY(lampsBecome({"IN 1", "IN 4", "LVTTL 1", "LVTTL 2"}));
    }

    // Last: the panel ran the whole test without failing, then closed cleanly.
    void panelClosesCleanly() {
        QCOMPARE(panel_.state(), QProcess::Running);
        // The trace works: the panel has been reading the board once a second.
        QVERIFY(driverCalls().contains("RelInPortB(0, 16)"));
        closeAndExpectACleanEnd(panel_, window_);
    }

    // Without exactly one board a message comes first, alone: the window opens once it is
    // acknowledged, and closing the window still ends the program cleanly.
    void startUpMessageWithoutOneBoard_data() {
        QTest::addColumn<QString>("boards");
        QTest::newRow("no board") << "0";
        QTest::newRow("two boards") << "2";
    }
    void startUpMessageWithoutOneBoard() {
        QFETCH(QString, boards);
        QVERIFY(sim({"reset"}));
        QVERIFY(sim({"boards", boards}));
        QProcess panel;
        panel.setProcessEnvironment(env_);
        panel.setProcessChannelMode(QProcess::ForwardedChannels);
        start(panel, PanelCommand);
        QVERIFY(panel.waitForStarted());

        // The box bears the application's name.
        const QString box = visibleWindow("^tarvel-panel$");
        QVERIFY2(!box.isEmpty(), "no start-up message appeared");
        QTRY_VERIFY_WITH_TIMEOUT(windowGone(MainWindowTitle), 5000);
        QVERIFY(driverCalls().endsWith(QString("GetNumCards() = %1\n").arg(boards)));
        QVERIFY(run(Xdotool, {"windowfocus", "--sync", box, "key", "Return"}));

        const QString window = visibleWindow(MainWindowTitle);
        QVERIFY2(!window.isEmpty(), "the window did not open after the message");
        closeAndExpectACleanEnd(panel, window);
    }
};

QTEST_MAIN(tst_EndToEnd)
#include "tst_end_to_end.moc"
