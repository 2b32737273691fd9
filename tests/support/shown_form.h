// The window under test: the real TForm1 on a fake board, shown and exposed at the device
// pixel ratio the run asks for (QT_SCALE_FACTOR). Start-up
// messages are ignored unless the test takes them; the window is made as the test says, as
// the program's entry makes it for instance, and freed with the fixture unless closing it
// has freed it already.
#pragma once

#include "Unit1.h"

#include "fake_board.h"
#include "find_control.h"
#include "registers.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cstdint>
#include <functional>

namespace tarvel::testing {

class ShownForm {
public:
    using Open = std::function<TForm1*(const Driver& driver)>;

    explicit ShownForm(
        std::uint32_t boardCount = 1, const TForm1::MessageBox& showMessage = [](const QString&) {})
        : ShownForm(
              [&showMessage](const Driver& driver) { return new TForm1(driver, showMessage); },
              boardCount) {}

    ShownForm(const Open& open, std::uint32_t boardCount) {
        board.boardCount = boardCount;
        form_ = open(board.driver());
        form_->show();
        // Most platforms expose a window as soon as it has been shown; waiting would sleep.
        QCoreApplication::processEvents();
        if (!form_->windowHandle()->isExposed() && !QTest::qWaitForWindowExposed(form_)) {
            QTest::qFail("the window was never exposed", __FILE__, __LINE__);
        }
        // A run at a ratio of 2 must not pass as one at 1 where the setting gets lost.
        if (form_->devicePixelRatioF() != askedRatio()) {
            QTest::qFail("the window is not at the device pixel ratio the run asks for", __FILE__,
                         __LINE__);
        }
    }

    ~ShownForm() { delete form_.data(); }
    ShownForm(const ShownForm&) = delete;
    ShownForm& operator=(const ShownForm&) = delete;

    FakeBoard board;

    // Null once the window has been closed and freed.
    TForm1* form() const { return form_.data(); }

    // The window's state itself, to change what the lamps show without a tick or a click. The
    // next paint shows it.
    PanelState& panelState() { return form_->state_; }

    template <typename T> T* control(const QString& name) const {
        return findControl<T>(form_, name);
    }

    // What the window shows now: the toolkit's picture of it, which only a repaint changes,
    // not a fresh rendering.
    QImage onScreen() const { return form_->screen()->grabWindow(form_->winId()).toImage(); }

    // One tick, with the board's registers reading isoInputs and lvttl, and the repaint that
    // it asks for.
    void tick(std::uint32_t isoInputs, std::uint32_t lvttl = 0) {
        board.registers = {{IsoInputReg, isoInputs}, {LvttlDataReg, lvttl}};
        tick();
    }
    // One tick on the board as it is, and its repaint.
    void tick() {
        form_->InputReadTimerTimer();
        settle();
    }

    // Lets the toolkit carry out every repaint asked for so far, and what the repaint leaves
    // for later.
    static void settle() {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
        }
    }

    // The device pixel ratio the test run asks for.
    static qreal askedRatio() {
        const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
        return factor.isEmpty() ? 1.0 : factor.toDouble();
    }

private:
    QPointer<TForm1> form_;
};

} // namespace tarvel::testing
