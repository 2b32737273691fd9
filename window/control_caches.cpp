#include "control_caches.h"

#include "pixel_cache.h"

#include <QLabel>
#include <QTextDocument>
#include <QToolButton>

void cacheLabel(QLabel& label) {
    new PixelCache(&label, [&label]() -> PixelCache::Key {
        const bool plain =
            label.textFormat() == Qt::PlainText ||
            (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
        const bool selectable = (label.textInteractionFlags() &
                                 (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) != 0;
        if (label.text().isEmpty() || !plain || selectable || label.buddy() != nullptr) {
            return {};
        }
        return QVariantList{label.text(),      int(label.alignment()), label.indent(),
                            label.margin(),    label.wordWrap(),       label.frameStyle(),
                            label.lineWidth(), label.midLineWidth()};
    });
}

void cacheToggle(QToolButton& toggle) {
    new PixelCache(&toggle, [&toggle]() -> PixelCache::Key {
        if (!toggle.icon().isNull() || toggle.arrowType() != Qt::NoArrow ||
            toggle.menu() != nullptr || toggle.popupMode() != QToolButton::DelayedPopup) {
            return {};
        }
        return QVariantList{toggle.text(),
                            toggle.isDown(),
                            toggle.isChecked(),
                            toggle.underMouse(),
                            toggle.hasFocus(),
                            toggle.autoRaise(),
                            int(toggle.toolButtonStyle())};
    });
}
