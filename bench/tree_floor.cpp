// The third floor: the panel's widget tree built in code, with no logic behind it. Three
// raised panels, 23 labels, 20 painted boxes, 8 push buttons and 4 toggles, in the panel's
// fonts and places. What it costs, any program showing this window with Qt Widgets pays. With
// --repaint-every-second it repaints its three panels once a second, as the panel's tick does.
#include "floor_fonts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

namespace {

// A box that draws a dark lamp with its text, the way a plain Qt program would.
class PaintedBox : public QWidget {
public:
    explicit PaintedBox(QWidget* parent)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRect(1, 1, width() - 3, height() - 3), 4, 4);
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("0"));
    }
};

QFrame* panel(QWidget* window, const QRect& geometry) {
    auto* frame = new QFrame(window);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    frame->setGeometry(geometry);
    return frame;
}

void label(QWidget* parent, const QString& text, const QPoint& at, const QFont& font) {
    auto* caption = new QLabel(text, parent);
    caption->setFont(font);
    caption->move(at);
    caption->resize(caption->sizeHint().width(), 13);
}

void box(QWidget* parent, const QPoint& at) {
    auto* painted = new PaintedBox(parent);
    painted->setFont(floors::segoeFont(false));
    painted->setGeometry(QRect(at, QSize(17, 17)));
}

void lvttlPanel(QWidget* window, int group, int top) {
    QFrame* frame = panel(window, QRect(168, top, 169, 92));
    label(frame, QString("LVTTL I/O Group %1").arg(group), {4, 1}, floors::windowFont());
    static constexpr int Pins[] = {10, 11, 28, 29};
    for (int row = 0; row < 2; ++row) {
        const int line = group * 2 + row;
        const int y = 16 + 16 * row;
        for (const auto& [x, text] : {std::pair{8, "1"}, std::pair{64, "0"}}) {
            auto* button = new QPushButton(text, frame);
            button->setFont(floors::segoeFont(true));
            button->setGeometry(x, y, 17, 17);
        }
        box(frame, {37, y});
        label(frame, QString("LVTTL %1 / Pin %2").arg(line).arg(Pins[line]), {88, y},
              floors::segoeFont(false));
    }
    auto* toggles = new QButtonGroup(frame);
    for (const auto& [x, text] : {std::pair{8, "Set as Output"}, std::pair{88, "Set As Input"}}) {
        auto* toggle = new QToolButton(frame);
        toggle->setText(text);
        toggle->setFocusPolicy(Qt::NoFocus);
        toggle->setCheckable(true);
        toggle->setGeometry(x, 56, 75, 25);
        toggles->addButton(toggle);
    }
    toggles->buttons().back()->setChecked(true);
}

void isolatedInputPanel(QWidget* window) {
    QFrame* frame = panel(window, QRect(8, 10, 153, 303));
    label(frame, "Isolated Inputs", {4, 1}, floors::windowFont());
    for (int n = 0; n < 16; ++n) {
        const int y = n < 8 ? 16 + 16 * n : 160 + 16 * (n - 8);
        box(frame, {8, y});
        const int pinA = n < 8 ? 8 - n : 27 - n;
        const int pinB = n < 8 ? 27 - n : 45 - n;
        label(frame, QString("IN %1 [pins %2 & %3]").arg(n).arg(pinA).arg(pinB), {40, y},
              floors::segoeFont(false));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Tree floor");
    window.setFont(floors::windowFont());
    lvttlPanel(&window, 0, 10);
    lvttlPanel(&window, 1, 106);
    isolatedInputPanel(&window);
    window.resize(346, 322);
    window.show();
    QTimer tick;
    if (QCoreApplication::arguments().contains("--repaint-every-second")) {
        QObject::connect(&tick, &QTimer::timeout, [&window] {
            for (QFrame* frame : window.findChildren<QFrame*>(Qt::FindDirectChildrenOnly)) {
                frame->update();
            }
        });
        tick.start(1000);
    }
    return QApplication::exec();
}
