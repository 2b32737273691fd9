// The program's entry: the application, the one window, the event loop.
#include "Unit1.h"
#include "zeltix_driver.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TForm1 window(tarvel::zeltixDriver());
    Form1 = &window;
    window.show();
    return QApplication::exec();
}
