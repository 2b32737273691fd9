/*
 * Attaches a PixelCache to a label or a toggle, with a function that reads the control afresh at
 * each call and gives a key for its present look, or none where the look depends on more than the
 * key holds.
 */
#include "control_caches.h"

#include "pixel_cache.h"

#include <QLabel>
#include <QTextDocument>
#include <QToolButton>

void cacheLabel(QLabel& label) {
    // The function holds the label by reference, not a copy of its settings, so it must not be
    // called once the label is gone.
    new PixelCache(&label, [&label]() -> std::optional<PixelCache::Key> {
        const bool plain =
            label.textFormat() == Qt::PlainText ||
            (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
        const bool selectable = (label.textInteractionFlags() &
                                 (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) != 0;
        const bool laidOutAsMade = label.alignment() == (Qt::AlignLeft | Qt::AlignVCenter) &&
                                   label.indent() < 0 && label.margin() == 0 && !label.wordWrap() &&
                                   label.frameShape() == QFrame::NoFrame;
        if (label.text().isEmpty() || !plain || selectable || label.buddy() != nullptr ||
            !laidOutAsMade) {
            return std::nullopt;
        }
        return PixelCache::Key{label.text()};
    });
}

void cacheToggle(QToolButton& toggle) {
    new PixelCache(&toggle, [&toggle]() -> std::optional<PixelCache::Key> {
        if (!toggle.icon().isNull() || toggle.arrowType() != Qt::NoArrow ||
            toggle.menu() != nullptr || toggle.popupMode() != QToolButton::DelayedPopup ||
            toggle.autoRaise() || toggle.toolButtonStyle() != Qt::ToolButtonIconOnly) {
            return std::nullopt;
        }
        // One bit for each state, so that no two combinations share a key: checked and under the
        // mouse is 2 + 4 = 6.
        const unsigned state = (toggle.isDown() ? 1U : 0U) | (toggle.isChecked() ? 2U : 0U) |
                               (toggle.underMouse() ? 4U : 0U) | (toggle.hasFocus() ? 8U : 0U);
        return PixelCache::Key{toggle.text(), state};
    });
}
