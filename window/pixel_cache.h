// The pixels a windowless control last drew, kept so that a repaint copies them rather than
// drawing the same again: for controls that every tick repaints but whose look rarely changes.
//
// The cache watches its control's events. When the control is to be painted, it copies the
// pixels it keeps for the control's key, the control's own state that its drawing depends on,
// drawn at the same size and pixel ratio. Otherwise the control draws itself, and once that
// paint is over the cache has the toolkit render the control into an image, so what it copies
// is what the control draws. It keeps the pixels of the last two keys, so that a lamp going on
// and off copies both looks.
//
// A control that paints each pixel either whole or not at all is kept with what it leaves
// alone transparent, and copies over whatever lies under it. One that blends pixels into what
// lies under it, as text does at the edges of its glyphs, is kept drawn on its background: the
// one plain colour that lies under the whole control, where that is all that does. Where none
// does, or where a copy could not come out as drawing straight would, the control draws itself
// every time.
//
// Everything else the drawing depends on reaches the control as a change event: palette, font,
// style, screen, enabled and active state, layout direction and contents margins, whether they
// change on the control, on its parents or for the whole application, and each step of a
// style's animation between two looks. The cache drops what it keeps on each of them.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QWidget;

class PixelCache : public QObject {
    Q_OBJECT
public:
    // An invalid key: the control's look is not to be kept as it is.
    using Key = QVariant;

    // Keeps control's pixels for the key that keyOf gives; a child of control, deleted with it.
    PixelCache(QWidget* control, std::function<Key()> keyOf);

    // The one plain colour that lies under the whole control, if that is all that does: the
    // control's own fill or the first fill among the widgets it sits in, with nothing between
    // that paints there. A widget that fills its background is taken to paint nothing more
    // under its children.
    static std::optional<QColor> background(const QWidget& control);

    // Whether pixels copied through this painter come out as drawing straight would. Only on
    // pixels: a printer, a PDF or anything else that records shapes and text keeps them. And
    // only where they line up with the device's: drawing places glyphs and shapes on whole
    // device pixels from the control's corner, and where that corner is not on a whole pixel
    // (a control at an odd position at a ratio of 1.5) the two can round apart.
    static bool copiesExactly(const QPainter& painter, qreal ratio);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Kept {
        Key key;
        // What they were drawn on; none where the control paints each pixel whole or not at all.
        std::optional<QColor> background;
        QSize size;
        qreal ratio = 0;
        QImage pixels;
    };

    const Kept* find(const Key& key, const std::optional<QColor>& background, qreal ratio) const;
    bool paintKept();
    void keep();

    QWidget* control_;
    std::function<Key()> keyOf_;
    std::vector<Kept> kept_; // the newest first
    // Whether the control blends some pixels into what lies under it, as text does at the edges
    // of its glyphs.
    bool blends_ = false;
    bool rendering_ = false;
    bool keepQueued_ = false;
};
