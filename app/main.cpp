// The program's entry: the application, the one window, the event loop.
#include "main_window.h"
#include "window_icon.h"
#include "zeltix_driver.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The picture the desktop entry's theme icon installs, taken straight from the program:
    // searching the icon theme for it would cost a quarter of the start-up.
    QApplication::setWindowIcon(tarvel::windowIcon());
    tarvel::openMainWindow(tarvel::zeltixDriver());
    return QApplication::exec();
}
