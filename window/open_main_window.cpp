#include "open_main_window.h"

#include <QEvent>
#include <QTimer>

namespace tarvel {

namespace {

// Stops the window's poll timer when its close begins. The hiding that follows may run the
// event loop for longer than a tick: Wine, with the window managed and no window manager
// running, waits for one to withdraw the window. The window has no close handler of its own.
class StopPollingOnClose : public QObject {
public:
    StopPollingOnClose(QWidget& window, QTimer& timer)
        : QObject(&window)
        , timer_(timer) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            timer_.stop();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer& timer_;
};

} // namespace

TForm1* openMainWindow(const Driver& driver) {
    auto* window = new TForm1(driver);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, [] { Form1 = nullptr; });
    // The timer is the layout's InputReadTimer; without it, nothing polls.
    if (auto* timer = window->findChild<QTimer*>("InputReadTimer", Qt::FindDirectChildrenOnly)) {
        new StopPollingOnClose(*window, *timer);
    }
    Form1 = window;
    window->show();
    return window;
}

} // namespace tarvel
