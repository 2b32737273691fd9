// The baseline: an empty Qt Widgets window of the panel's client size. Whatever it costs is
// the floor the toolkit sets.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Empty window");
    window.resize(346, 322);
    window.show();
    return QApplication::exec();
}
