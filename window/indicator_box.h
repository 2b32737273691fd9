// A windowless drawing area whose owner paints it: before each paint the canvas carries the
// box's font, the box's colour as its fill and the repainted part as its clip, and the box
// hands it to whoever handles its paint signal.
//
// The owner paints a box from what the box itself carries: its value, which the owner keeps
// current before the box is next painted, its size, pixel ratio, font and palette. So a box
// keeps what was painted for each value and, while none of those change, a repaint copies it;
// what lies under the box shows through where the lamp leaves it unpainted. Where the copy could
// not come out as the painting would (on anything but pixels, or at a place between two device
// pixels), the owner paints it again.
//
// To assistive technology a box is its line's lamp (lamp_accessible.h), reading the value the
// owner keeps current, "1" or "0".
#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <array>

class QPainter;

class IndicatorBox : public QWidget {
    Q_OBJECT
public:
    explicit IndicatorBox(QWidget* parent = nullptr);

    QString accessibleValue() const { return accessibleValue_; }
    // Tells assistive technology when the value changes, and only then.
    void setAccessibleValue(const QString& value);

signals:
    // clip is the repainted part of the box, in the box's own coordinates.
    void paint(QPainter& canvas, const QRect& clip);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The pixels kept for the box as it is now, drawn first if need be; null where the
    // owner's painting cannot be kept.
    const QImage* keptPixels(qreal ratio);

    QString accessibleValue_ = QStringLiteral("0");

    // Everything the kept pixels depend on.
    struct Look {
        QString value;
        QSize size;
        qreal ratio = 0;
        QFont font;
        int dpi = 0;
        QPalette palette;
        QPalette::ColorGroup group = QPalette::Active;
        bool operator==(const Look&) const = default;
    };
    // The pixels last drawn for each value, "0" and "1", and what they were drawn from. A
    // null image whose look is set: the owner's painting cannot be kept.
    struct Kept {
        Look look;
        QImage pixels;
    };
    std::array<Kept, 2> kept_;
};
