// Preloaded into a program that the benchmark starts (LD_PRELOAD): ends the process as soon as
// its first top-level window has been exposed and painted, so that the program's own cost to
// its first frame can be counted (instructions, peak memory, wall time) without touching the
// program. The paint of an exposed window is done and flushed while Qt handles the expose
// event; the exit is queued behind it.
//
// With FIRST_FRAME_EXIT_REPAINTS=N it ends the process at the N-th repaint of that window after
// the first frame instead, so that the cost of N ticks can be told from the start-up's. A
// repaint is done and flushed while Qt handles the update request it posts to the top-level
// widget, a widget without a parent.
#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

class FirstFrameExit : public QObject {
public:
    explicit FirstFrameExit(QObject* parent)
        : QObject(parent) {
        if (const char* repaints = std::getenv("FIRST_FRAME_EXIT_REPAINTS")) {
            repaintsLeft_ = std::atoi(repaints);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (exitQueued_) {
            return QObject::eventFilter(watched, event);
        }
        const auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && !exposed_ && window != nullptr &&
            window->isTopLevel() && window->isExposed()) {
            exposed_ = true;
            if (repaintsLeft_ == 0) {
                queueExit();
            }
        } else if (event->type() == QEvent::UpdateRequest && exposed_ && watched->isWidgetType() &&
                   watched->parent() == nullptr && --repaintsLeft_ == 0) {
            queueExit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void queueExit() {
        exitQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [] {
                std::fflush(nullptr);
                ::_exit(0);
            },
            Qt::QueuedConnection);
    }

    int repaintsLeft_ = 0;
    bool exposed_ = false;
    bool exitQueued_ = false;
};

void installFirstFrameExit() {
    QCoreApplication::instance()->installEventFilter(
        new FirstFrameExit(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameExit)
