// The program's entry: the application, the one window, the event loop.
#include "open_main_window.h"
#include "window_icon.h"
#include "zeltix_driver.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The picture the desktop entry's theme icon installs, taken straight from the program
    // rather than searched for in the icon theme, whose folders a search reads at every start.
    QApplication::setWindowIcon(tarvel::windowIcon());
    tarvel::openMainWindow(tarvel::zeltixDriver());
    return QApplication::exec();
}
