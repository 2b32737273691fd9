// Preloaded into a program that the benchmark starts (LD_PRELOAD): ends the process as soon as
// its first top-level window has been exposed and painted, so that the program's own cost to
// its first frame can be counted (instructions, peak memory, wall time) without touching the
// program. The paint of an exposed window is done and flushed while Qt handles the expose
// event; the exit is queued behind it.
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {

class FirstFrameExit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && !queued_) {
            const auto* window = qobject_cast<QWindow*>(watched);
            if (window != nullptr && window->isTopLevel() && window->isExposed()) {
                queued_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [] {
                        std::fflush(nullptr);
                        ::_exit(0);
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool queued_ = false;
};

void installFirstFrameExit() {
    QCoreApplication::instance()->installEventFilter(
        new FirstFrameExit(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameExit)
