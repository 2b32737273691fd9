// The finished lamps kept in Qt's pixmap cache, so that a repaint copies each lamp in place of
// laying out its text again: the key a lamp is kept under, and when a copy may stand in for a
// drawing.
#pragma once

#include <QtGlobal>

#include <functional>

class QColor;
class QFont;
class QPainter;
class QPalette;
class QSize;
class QString;
class QTransform;
class QWidget;

namespace tarvel {

// Puts on canvas the lamp of box that draw draws showing text, in the canvas's font and fill:
// a copy of it from the cache, drawn into a pixmap of its own the first time it is needed; or,
// where a copy would not land as the drawing does, drawn on canvas straight.
void drawThroughLampCache(QPainter& canvas, const QWidget& box, const QString& text,
                          const std::function<void(QPainter& lamp)>& draw);

// The key of a finished lamp: everything its pixels depend on, its text, its fill, the outline
// and text colours of the box's palette, the box's size, pixel ratio and font. A lamp found
// under it was drawn for exactly what is to be shown now; whatever changes, the key changes
// with it and simply misses, so nothing has to be thrown away. The repainted part is no part
// of it: the lamp is always drawn whole and the canvas clips it.
QString lampPixmapKey(const QString& text, const QColor& fill, const QPalette& colours,
                      const QSize& boxSize, qreal ratio, const QFont& font);

// Whether a copy of a lamp lands on the same device pixels as its drawing: the canvas maps the
// box onto whole device pixels at a whole pixel ratio. At some fractional ratios it does not.
bool lampCopyLandsAsDrawn(const QTransform& toDevice, qreal ratio);

} // namespace tarvel
