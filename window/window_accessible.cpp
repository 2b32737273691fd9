#include "window_accessible.h"

#include "accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>

namespace {

QAccessibleInterface* windowAccessible(const QString& className, QObject* object) {
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    // The window's title is its name: QAccessibleWidget names a window by its title already.
    if (className == QLatin1String("TForm1")) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    // A frame given a name gathers the controls under its caption.
    if (className == QLatin1String("QFrame") && !widget->accessibleName().isEmpty()) {
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    }
    return nullptr;
}

} // namespace

void installWindowAccessible() {
    installAccessibleFactory<windowAccessible>();
}
