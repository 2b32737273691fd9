// The pixels a windowless control last drew, kept so that a repaint copies them rather than
// drawing the same again: for controls that every tick repaints but whose look rarely changes.
//
// The cache watches its control's events. When the control is to be painted, it copies the
// pixels kept for the control's key, the control's own state that its drawing depends on, at
// the same size and pixel ratio. Otherwise the control draws itself, and once that paint is
// over the cache has the toolkit render the control into an image: what it copies is what the
// control draws. It keeps the last two keys' pixels, so a lamp going on and off copies both.
//
// A control that paints each pixel whole or not at all is kept transparent where it paints
// nothing, and copies over whatever lies under it. One that blends pixels into what lies
// under it, as text does at the edges of its glyphs, is kept drawn on its background: the one
// plain colour that lies under the whole control, where that is all that does. Where none
// does, or where a copy could not come out as drawing straight would, it draws itself.
//
// Everything else its drawing depends on reaches the control as an event: a change of palette,
// font, style, screen, enabled or active state, layout direction or contents margins, on the
// control, its parents or the whole application, and each step of a style's animation. The
// cache drops what it keeps on each of them.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

class PixelCache : public QObject {
    Q_OBJECT
public:
    // An invalid key: the control's look is not to be kept as it is.
    using Key = QVariant;

    // Keeps control's pixels for the key that keyOf gives; a child of control, deleted with it.
    PixelCache(QWidget* control, std::function<Key()> keyOf);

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

    const Kept* find(const Key& key, const std::optional<QColor>& ground, qreal ratio) const;
    bool paintKept();
    void keep();

    QWidget* control_;
    std::function<Key()> keyOf_;
    std::vector<Kept> kept_; // the newest first
    // Whether the control blends pixels into what lies under it.
    bool blends_ = false;
    bool rendering_ = false;
    bool keepQueued_ = false;
};
