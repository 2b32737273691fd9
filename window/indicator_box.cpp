#include "indicator_box.h"

#include "lamp_accessible.h"
#include "pixel_cache.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>

IndicatorBox::IndicatorBox(QWidget* parent)
    : QWidget(parent) {
    installLampAccessible();
    new PixelCache(this, [this] { return PixelCache::Key{{}, lit_ ? 1U : 0U}; });
}

void IndicatorBox::setLit(bool lit) {
    if (lit == lit_) {
        return;
    }
    lit_ = lit;
    // A number, as the range is numeric: on Windows the bridge then reports the RangeValue
    // pattern's value as changed.
    QAccessibleValueChangeEvent event(this, int(lit));
    QAccessible::updateAccessibility(&event);
}

void IndicatorBox::paintEvent(QPaintEvent* event) {
    QPainter canvas(this);
    canvas.setFont(font());
    // The box's colour is its panel's, the button face.
    canvas.setBrush(palette().color(QPalette::Button));
    canvas.setClipRect(event->rect());
    emit paint(canvas, event->rect());
}
