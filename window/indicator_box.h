// A windowless drawing area whose owner paints it: before each paint the canvas carries the
// box's font, the box's colour as its fill and the repainted part as its clip, and the box
// hands it to whoever handles its paint signal. The box itself keeps nothing of what it shows,
// and its owner answers every paint from its state as it is then. What the owner does keep
// between paints is each lamp's finished picture, in Qt's pixmap cache (lamp_pixmap.h), keyed
// on everything its pixels depend on: a picture kept for another text or look has another key,
// and so is never shown for this one.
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
    void paint(QPainter& canvas);

protected:
    void paintEvent(QPaintEvent* event) override;
};
