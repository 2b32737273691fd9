/*
 * The window owns itself: closing deletes it, and its destroyed signal then clears the global
 * Form1.
 */
#include "open_main_window.h"

namespace tarvel {

TForm1* openMainWindow(const Driver& driver) {
    auto* window = new TForm1(driver);
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, [] { Form1 = nullptr; });
    Form1 = window;
    window->show();
    return window;
}

} // namespace tarvel
