// The pixels a windowless control last drew, kept so that a repaint copies them rather than
// drawing the same again: for controls that every tick repaints but whose look rarely changes.
//
// When the control is to be painted, the cache copies what it keeps for the control's key,
// the control's own state that its drawing depends on, at the same size and pixel ratio. Else
// the control draws itself, and once that paint is over the cache has the toolkit render the
// control into an image: what it copies is what the control draws. It keeps the last two keys'
// pixels, so that a lamp going on and off copies both looks.
//
// A control that paints each pixel whole or not at all is kept transparent where it paints
// nothing, and copies over whatever lies under it. One that blends pixels into what lies under
// it, as text does at the edges of its glyphs, is kept drawn on its background, the one plain
// colour under the whole control; where there is none, or where a copy could not come out as
// drawing straight would, it draws itself.
//
// Everything else its drawing depends on reaches the control as an event: a change of palette,
// font, style, screen, enabled or active state, layout direction or contents margins, on the
// control, its parents or the whole application, and each step of a style's animation. The
// cache drops what it keeps on each of them.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

class PixelCache : public QObject {
    Q_OBJECT
public:
    // The control's own state that its drawing depends on: the text it shows, and what it
    // shows it as, in bits of the control's choosing.
    struct Key {
        QString text;
        unsigned state = 0;
        bool operator==(const Key&) const = default;
    };
    using KeyOf = std::function<std::optional<Key>()>;

    // Keeps control's pixels for the key that keyOf gives, where it gives one; a child of
    // control, deleted with it.
    PixelCache(QWidget* control, KeyOf keyOf);

    // The key the control's look is kept under as it is now; none where it is drawn every time.
    std::optional<Key> key() const { return keyOf_(); }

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
    KeyOf keyOf_;
    std::vector<Kept> kept_; // the newest first
    bool blends_ = false;    // into what lies under it
    bool rendering_ = false;
    bool keepQueued_ = false;
};
