#include "indicator_box.h"

#include "pixel_cache.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Qt's bridges map the Indicator role to nothing a screen reader announces (AT-SPI "unknown",
// UI Automation "custom"). A progress bar with a value is what both map to a read-only meter:
// AT-SPI's progress bar with its Value interface, UI Automation's progress bar with its
// RangeValue and Value patterns.
class IndicatorBoxAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit IndicatorBoxAccessible(IndicatorBox* box)
        : QAccessibleWidget(box, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return box()->isLit() ? QStringLiteral("1") : QStringLiteral("0");
        }
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return int(box()->isLit()); }
    // The lamp shows the board; nobody sets it from outside.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 1; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    const IndicatorBox* box() const { return static_cast<const IndicatorBox*>(widget()); }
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
