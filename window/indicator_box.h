// A windowless drawing area whose owner paints it: before each paint the canvas carries the
// box's font, the box's colour as its fill and the repainted part as its clip, and the box
// hands it to whoever handles its paint signal.
//
// A box carries the state of its lamp, lit or not, which the owner keeps current and paints
// from, together with the box's size, pixel ratio, font and palette. So the box keeps its
// pixels in a PixelCache keyed on that state, and a repaint copies them.
//
// To assistive technology a box is its line's lamp (lamp_accessible.h), reading "1" while it
// is lit and "0" otherwise.
#pragma once

#include <QWidget>

class QPainter;

class IndicatorBox : public QWidget {
    Q_OBJECT
public:
    explicit IndicatorBox(QWidget* parent = nullptr);

    bool isLit() const { return lit_; }
    // Tells assistive technology when the state changes, and only then. The box is drawn in
    // its new state at its next repaint.
    void setLit(bool lit);

signals:
    // clip is the repainted part of the box, in the box's own coordinates.
    void paint(QPainter& canvas, const QRect& clip);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool lit_ = false;
};
