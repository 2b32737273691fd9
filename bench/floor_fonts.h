// The panel's two fonts, made the way the panel makes them, for the floors it is measured
// against: the same families, substitutes, pixel size and no fallback fonts.
#pragma once

#include <QFont>

namespace floors {

inline void substituteLikeThePanel() {
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Segoe UI", "Cantarell");
}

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
