// A windowless drawing area whose owner paints it: before each paint the canvas carries the
// box's font, the box's colour as its fill and the repainted part as its clip, and the box
// hands it to whoever handles its paint signal.
//
// To assistive technology a box is a read-only meter named after its line, whose value is
// the text its lamp shows, "1" or "0", on a range from 0 to 1; the owner keeps that value
// current.
#pragma once

#include <QWidget>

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
    QString accessibleValue_ = QStringLiteral("0");
};
