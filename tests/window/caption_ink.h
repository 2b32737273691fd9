// Whether every caption of a window is drawn whole: each visible character must leave ink of
// its own. A font can list a glyph in its character map and still draw it blank at one size,
// so measuring text says nothing about this; only the drawn pixels do.
#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace tarvel::testing {

// One run of text as a control drew it: where its baseline starts, in the window's
// device-independent pixels, and the font it was drawn in.
struct DrawnText {
    QString control;
    QString text;
    QFont font;
    QPointF origin;
};

// Every run of text that the window's labels and buttons draw, found by painting each of
// them through a device that records text instead of drawing it.
std::vector<DrawnText> captionsOf(QWidget& window);

// The characters of those runs that left no ink of their own in an image of the window's
// client area (at any pixel ratio), each described for a failure message.
QStringList charactersWithoutInk(const QImage& window, const std::vector<DrawnText>& captions);

} // namespace tarvel::testing
