#include "indicator_box.h"

#include "lamp_accessible.h"

#include <QPaintEvent>
#include <QPainter>

IndicatorBox::IndicatorBox(QWidget* parent)
    : QWidget(parent) {
    installLampAccessible();
}

void IndicatorBox::paintEvent(QPaintEvent* event) {
    QPainter canvas(this);
    canvas.setFont(font());
    // The box's colour is its panel's, the button face.
    canvas.setBrush(palette().color(QPalette::Button));
    canvas.setClipRect(event->rect());
    emit paint(canvas);
}
