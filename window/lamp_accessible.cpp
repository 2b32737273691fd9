/*
 * Answers assistive technology's questions about an indicator box from the window's panel state.
 * The installed factory wraps an IndicatorBox in an object with text and value interfaces beside
 * the widget's own, and their answers come through shown(), which asks the form at each call. No
 * copy of the lamp's state is kept here that could fall behind it.
 */
#include "lamp_accessible.h"

#include "accessible_factory.h"

#include "Unit1.h"
#include "indicator_box.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class LampAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleValueInterface {
public:
    explicit LampAccessible(IndicatorBox* box)
        : QAccessibleWidget(box, QAccessible::Paragraph) {}

    // Each interface is a separate base with its own address within the object, and the caller
    // gets a bare void*, so the cast must pick the right base before the type is lost.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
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
            return shown();
        }
        return QAccessibleWidget::text(kind);
    }

    // The text: one character, drawn over the whole lamp, that no one selects or edits.
    QString text(int startOffset, int endOffset) const override {
        // The end offset is exclusive: 0 to 1 gives the one character, 0 to 0 gives nothing.
        return shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int offset) const override {
        // Offset 0 has the whole box as its place; offset 1, just past the character, gives an
        // empty rectangle.
        return offset >= 0 && offset < characterCount() ? rect() : QRect();
    }
    int offsetAtPoint(const QPoint& point) const override {
        return rect().contains(point) ? 0 : -1;
    }
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    // One run without attributes covers the whole text, 0 to 1, whichever offset is asked about.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // A number, as in the change event that TForm1::announceLampChanges sends, so that the two
    // agree.
    QVariant currentValue() const override { return shown().toInt(); }
    // The lamp shows the board; nobody sets it from outside.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 1; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // What the lamp shows, "1" or "0", read from its window's state as its paint reads it:
    // everything above is read from this alone. A box outside the panel's window shows nothing
    // of the board.
    QString shown() const {
        const auto* form = qobject_cast<const TForm1*>(widget()->window());
        return form != nullptr && form->lampShowsOne(*widget()) ? QStringLiteral("1")
                                                                : QStringLiteral("0");
    }
};

QAccessibleInterface* lampAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("IndicatorBox") && object->isWidgetType()) {
        return new LampAccessible(static_cast<IndicatorBox*>(object));
    }
    // Null leaves the object to the other factories, so that other widgets keep their usual
    // interfaces.
    return nullptr;
}

} // namespace

void installLampAccessible() {
    installAccessibleFactory<lampAccessible>();
}
