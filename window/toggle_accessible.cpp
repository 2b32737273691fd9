/*
 * A factory answers for checkable tool buttons and returns null for other objects. The interface
 * it makes reads the button afresh on each query and puts its own toggle action ahead of those
 * inherited from QAccessibleWidget.
 */
#include "toggle_accessible.h"

#include "accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QToolButton>

namespace {

class ToggleAccessible : public QAccessibleWidget {
public:
    explicit ToggleAccessible(QToolButton* toggle)
        : QAccessibleWidget(toggle, QAccessible::CheckBox) {}

    QString text(QAccessible::Text kind) const override {
        QString text = QAccessibleWidget::text(kind);
        // A name the base class finds wins; the button's caption only fills an empty one.
        if (kind == QAccessible::Name && text.isEmpty()) {
            return toggle()->text();
        }
        return text;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = toggle()->isChecked();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (toggle()->isEnabled()) {
            names << toggleAction();
        }
        return names << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        // Handled here even when disabled, so the request never falls through to the base class.
        if (action == toggleAction()) {
            if (toggle()->isEnabled()) {
                toggle()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QToolButton* toggle() const { return static_cast<QToolButton*>(widget()); }
};

QAccessibleInterface* toggleAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("QToolButton")) {
        return nullptr;
    }
    // The class name check makes this cast valid. Checkability is read only when the interface is
    // created, so set it before then.
    auto* button = static_cast<QToolButton*>(object);
    return button->isCheckable() ? new ToggleAccessible(button) : nullptr;
}

} // namespace

void installToggleAccessible() {
    installAccessibleFactory<toggleAccessible>();
}
