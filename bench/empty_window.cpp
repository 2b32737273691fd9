// The baseline: an empty Qt Widgets window of the panel's client size. Whatever it costs is
// the floor the toolkit sets. With --wake-every-second, a timer wakes it once a second and
// does nothing: the floor of a program that ticks.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Empty window");
    window.resize(346, 322);
    window.show();
    QTimer wake;
    if (QCoreApplication::arguments().contains("--wake-every-second")) {
        QObject::connect(&wake, &QTimer::timeout, [] {});
        wake.start(1000);
    }
    return QApplication::exec();
}
