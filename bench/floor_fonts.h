// The panel's two fonts, made the way the panel makes them, for the floors it is measured
// against: the same families, pixel size and no fallback fonts, and the panel's own choice of
// substitutes (layout_fonts.cpp, built into each floor).
#pragma once

#include "layout_fonts.h"

#include <QFont>

namespace floors {

inline QFont layoutFont(const QString& family, bool bold) {
    QFont font(family);
    font.setPixelSize(11);
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

inline QFont windowFont() {
    return layoutFont("MS Sans Serif", false);
}

inline QFont segoeFont(bool bold) {
    return layoutFont("Segoe UI", bold);
}

} // namespace floors
