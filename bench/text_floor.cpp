// The second floor: a window of the panel's size with one label and one push button in the
// panel's two fonts. Whatever a Qt window that shows text must pay (fontconfig, the font
// files, glyph rendering) it pays, and nothing more.
#include "floor_fonts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Text floor");
    window.setFont(floors::windowFont());
    auto* label = new QLabel("LVTTL I/O Group 0", &window);
    label->move(4, 1);
    auto* button = new QPushButton("1", &window);
    button->setFont(floors::segoeFont(true));
    button->setGeometry(8, 16, 17, 17);
    window.resize(346, 322);
    window.show();
    return QApplication::exec();
}
