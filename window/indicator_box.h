// A windowless drawing area whose owner paints it: before each paint the canvas carries the
// box's font, the box's colour as its fill and the repainted part as its clip, and the box
// hands it to whoever handles its paint signal. The box remembers nothing of what it shows;
// every paint is drawn afresh from its owner's state.
//
// To assistive technology a box is its line's lamp (lamp_accessible.h), reading what its
// owner's state shows through the box's Tag.
#pragma once

#include <QWidget>

class QPainter;

class IndicatorBox : public QWidget {
    Q_OBJECT
public:
    explicit IndicatorBox(QWidget* parent = nullptr);

signals:
    // clip is the repainted part of the box, in the box's own coordinates.
    void paint(QPainter& canvas, const QRect& clip);

protected:
    void paintEvent(QPaintEvent* event) override;
};
