#include "indicator_box.h"

#include <QPaintEvent>
#include <QPainter>

IndicatorBox::IndicatorBox(QWidget* parent)
    : QWidget(parent) {}

void IndicatorBox::paintEvent(QPaintEvent* event) {
    QPainter canvas(this);
    canvas.setFont(font());
    canvas.setBrush(palette().color(QPalette::Window));
    canvas.setClipRect(event->rect());
    emit paint(canvas, event->rect());
}
