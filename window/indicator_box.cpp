#include "indicator_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

namespace {

class IndicatorBoxAccessible : public QAccessibleWidget {
public:
    explicit IndicatorBoxAccessible(IndicatorBox* box)
        : QAccessibleWidget(box, QAccessible::Indicator) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return static_cast<const IndicatorBox*>(widget())->accessibleValue();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* indicatorBoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("IndicatorBox") && object->isWidgetType()) {
        return new IndicatorBoxAccessible(static_cast<IndicatorBox*>(object));
    }
    return nullptr;
}

} // namespace

IndicatorBox::IndicatorBox(QWidget* parent)
    : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(indicatorBoxAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

void IndicatorBox::setAccessibleValue(const QString& value) {
    if (value == accessibleValue_) {
        return;
    }
    accessibleValue_ = value;
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
}

void IndicatorBox::paintEvent(QPaintEvent* event) {
    QPainter canvas(this);
    canvas.setFont(font());
    canvas.setBrush(palette().color(QPalette::Window));
    canvas.setClipRect(event->rect());
    emit paint(canvas, event->rect());
}
